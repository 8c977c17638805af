/*
 * Holds the scroll offset in virtual units, while pointer positions and rectangles arrive in
 * screen pixels, so crossing between them means dividing by the placement's unitPixels. The wheel
 * and the drag both end in ScrollTo, which clamps against the content extent and rectangle of the
 * last layout.
 */
#include "engine/ui/UiScrollPanel.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFields.h"

namespace brv {

glm::vec2 UiScrollPanel::MaxScroll() const {
    const float u = placement.unitPixels > 0 ? placement.unitPixels : 1.0f;
    // Content 900 pixels tall in a 600 pixel window at 2 pixels per unit can scroll 150 units.
    // Content smaller than the window gives 0, never a negative limit, which would turn ScrollTo's
    // clamp range upside down.
    return glm::max((contentPixels - placement.rect.size) / u, glm::vec2(0.0f));
}

void UiScrollPanel::ScrollTo(glm::vec2 value) {
    const glm::vec2 limit = MaxScroll();
    scroll = {horizontal ? glm::clamp(value.x, 0.0f, limit.x) : 0.0f, vertical ? glm::clamp(value.y, 0.0f, limit.y) : 0.0f};
}

void UiScrollPanel::Wheel(int notches) {
    const float step = -float(notches) * wheelStep;
    // With both axes on, the wheel moves only the vertical one; one notch up is -60 units.
    ScrollTo(scroll + glm::vec2(horizontal && !vertical ? step : 0.0f, vertical ? step : 0.0f));
}

void UiScrollPanel::Draw(UiBatcher& b) const {
    if (!sprite.empty()) b.Sprite(sprite, placement.rect, DrawColor(), placement.unitPixels);
}

void UiScrollPanel::PointerDown(glm::vec2 p) {
    pressed = true;
    dragStart = p;
    scrollAtStart = scroll;
}

void UiScrollPanel::PointerMove(glm::vec2 p) {
    if (!pressed) return;
    const float u = placement.unitPixels > 0 ? placement.unitPixels : 1.0f;
    // Dragging up pulls the content up, showing what lies further down.
    const glm::vec2 moved = (p - dragStart) / u;
    // Counted from the offset at the press, not from the last move, so clamped moves do not add
    // up.
    ScrollTo(scrollAtStart + glm::vec2(-moved.x, moved.y));
}

void UiScrollPanel::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"vertical", "horizontal", "scroll", "sprite"});
    r.Bool("vertical", vertical);
    r.Bool("horizontal", horizontal);
    ReadVec2(r, "scroll", scroll);
    r.String("sprite", sprite, "a sprite name");
    r.Require(sprite.empty() || SpriteAtlas::Default().Find(sprite), "unknown sprite '" + sprite + "'");
}

}  // namespace brv
