/*
 * Measures text and draws it in the label's rectangle. Layout, LayoutSize and Draw share one
 * cached text layout, so measuring and printing agree on the line breaks. The wrap width may come
 * from `placement`, so the layout pass must fill in its width and unitPixels before asking a
 * stretched label for its height.
 */
#include "engine/ui/UiLabel.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiFont.h"

#include <algorithm>

namespace brv {

UiLabel::UiLabel() { size = glm::vec2(0.0f); }

float UiLabel::WrapWidth() const {
    if (lineWidth > 0.0f) return lineWidth;
    // A stretched label wraps at the width the anchors give it.
    if (anchorMin.x != anchorMax.x && placement.unitPixels > 0.0f)
        return std::max(placement.rect.size.x / placement.unitPixels, 1.0f);
    return size.x;
}

// The reference points into the cache, so a later call after a change overwrites what it shows.
const TextLayout& UiLabel::Layout() const {
    const float width = WrapWidth();
    if (text != cachedText || fontSize != cachedSize || width != cachedWidth) {
        cached = LayoutText(UiFont::Default(), text, fontSize, width);
        cachedText = text;
        cachedSize = fontSize;
        cachedWidth = width;
    }
    return cached;
}

// Only an unstretched axis takes the text's size; on a stretched one `size` is added to the
// anchors' span, so it is left alone.
glm::vec2 UiLabel::LayoutSize() const {
    glm::vec2 s = size;
    if (s.x <= 0.0f && anchorMin.x == anchorMax.x) s.x = PrintedSize().x;
    if (s.y <= 0.0f && anchorMin.y == anchorMax.y) s.y = PrintedSize().y;
    return s;
}

void UiLabel::Draw(UiBatcher& b) const {
    if (backing.a > 0.0f && !text.empty()) {
        // A plate just behind the printed text, placed as the text is aligned.
        const UiRect& r = placement.rect;
        const glm::vec2 printed = Layout().printedSize * placement.unitPixels;
        const float pad = 6.0f * placement.unitPixels;
        glm::vec2 at = r.min;
        // With y up, left and bottom need no shift. Text 80 wide in a rectangle of 200 moves by 60
        // when centred, by 120 when right-aligned.
        if (hAlign == HAlign::Center) at.x += (r.size.x - printed.x) * 0.5f;
        else if (hAlign == HAlign::Right) at.x += r.size.x - printed.x;
        if (vAlign == VAlign::Middle) at.y += (r.size.y - printed.y) * 0.5f;
        else if (vAlign == VAlign::Top) at.y += r.size.y - printed.y;
        b.Sprite("white", {at - glm::vec2(pad), printed + glm::vec2(2.0f * pad)}, DrawColor(backing), 1.0f);
    }
    b.Text(Layout(), placement.rect, hAlign, vAlign, DrawColor(), placement.unitPixels);
}

void UiLabel::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"text", "textKey", "fontSize", "lineWidth", "align", "vAlign"});
    r.Text("text", text);
    r.String("textKey", textKey);
    r.Float("fontSize", fontSize);
    r.Float("lineWidth", lineWidth);
    // Seeded with the current values, so an absent key changes nothing.
    int h = int(hAlign), v = int(vAlign);
    ReadChoice(r, "align", h, {"left", "center", "right"});
    ReadChoice(r, "vAlign", v, {"top", "middle", "bottom"});
    hAlign = HAlign(h);
    vAlign = VAlign(v);
    r.Require(fontSize > 0.0f, "fontSize must be positive");
}

}  // namespace brv
