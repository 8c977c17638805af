/*
 * Edits a line of UTF-8 text from key presses and draws it, with a caret while focused. TakeKeys
 * consumes the keys it handles, reports changes by message, and returns whether the typing goes
 * on. Typing adds and removes only at the end of the text, so there is no caret position to keep.
 */
#include "engine/ui/UiTextInput.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiFont.h"

#include <string>

namespace brv {
namespace {
// Removes the last code point, not just its last byte.
void EraseLast(std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx. For a two byte letter such as C3 A9, the
    // loop steps over A9 and the resize then drops C3 too; an empty string stays empty.
    size_t n = s.size();
    while (n > 0 && (uint8_t(s[n - 1]) & 0xC0) == 0x80) --n;
    s.resize(n > 0 ? n - 1 : 0);
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that start a code point, so C3 A9 counts as 1.
    for (char c : s) n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}
}  // namespace

UiTextInput::UiTextInput() { size = {360.0f, 52.0f}; }

bool UiTextInput::TakeKeys(Input& input) {
    // Kept for one comparison at the end: several keys in a frame send one message, and a letter
    // typed and erased in the same frame sends none.
    const std::string before = text;
    const bool shift = input.GetKey("LeftShift") || input.GetKey("RightShift");
    auto typed = [&](const std::string& key, char c) {
        if (!input.GetKeyDown(key)) return;
        // Consumed before the length check, so a full field still keeps the key from the game.
        input.ConsumeKeyDown(key);
        if (int(CodePoints(text)) < maxLength) text += c;
    };
    for (char c = 'A'; c <= 'Z'; ++c) typed(std::string(1, c), shift ? c : char(c - 'A' + 'a'));
    for (char c = '0'; c <= '9'; ++c) typed(std::string(1, c), c);
    typed("Space", ' ');
    if (input.GetKeyDown("Backspace")) {
        input.ConsumeKeyDown("Backspace");
        EraseLast(text);
    }
    // Sent before the end keys are looked at, so listeners hear of the last change before
    // "OnSubmit".
    if (text != before) Object().SendMessage("OnValueChanged", text);
    for (const char* end : {"Return", "Escape"}) {
        if (!input.GetKeyDown(end)) continue;
        input.ConsumeKeyDown(end);
        // Cleared before the messages, so a submit handler already sees IsFocused() as false.
        // Escape ends here too and leaves the text as typed.
        focused = false;
        if (std::string(end) == "Return") {
            Object().SendMessage("OnSubmit", text);
            if (onSubmit) onSubmit(text);
        }
    }
    return focused;
}

void UiTextInput::Draw(UiBatcher& b) const {
    const UiRect& r = placement.rect;
    const float u = placement.unitPixels;
    glm::vec4 box{0.06f, 0.07f, 0.10f, 1.0f};
    if (focused) box = glm::vec4(0.09f, 0.11f, 0.16f, 1.0f);
    b.Sprite("frame", r, DrawColor(box), 0.5f * u);
    b.Sprite("frame_outline", r, DrawColor(focused ? glm::vec4(0.95f, 0.8f, 0.35f, 1.0f) : glm::vec4(0.4f, 0.42f, 0.5f, 1.0f)),
             0.5f * u);
    const float pad = 12.0f * u;
    const UiRect inner{{r.min.x + pad, r.min.y}, {std::max(r.size.x - 2.0f * pad, 0.0f), r.size.y}};
    const bool empty = text.empty();
    // Laid out in virtual units and scaled by `u` only when drawn, which is why the caret below
    // multiplies the printed width by `u`. With a placeholder showing, the caret stays at the
    // start.
    shownText = LayoutText(UiFont::Default(), empty ? placeholder : text, fontSize, 0.0f);
    const glm::vec4 color = empty ? glm::vec4(glm::vec3(textColor) * 0.55f, textColor.a) : textColor;
    b.Text(shownText, inner, HAlign::Left, VAlign::Middle, DrawColor(color), u);
    if (focused) {
        // The caret after the last letter.
        const float x = inner.min.x + (empty ? 0.0f : shownText.printedSize.x * u) + 2.0f * u;
        const float h = fontSize * u;
        b.Sprite("white", {{x, r.Centre().y - h * 0.5f}, {2.0f * u, h}}, DrawColor(textColor), 1.0f);
    }
}

void UiTextInput::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"text", "placeholder", "maxLength", "fontSize", "textColor"});
    r.String("text", text);
    r.String("placeholder", placeholder);
    r.Int("maxLength", maxLength);
    r.Float("fontSize", fontSize);
    ReadColor(r, "textColor", textColor);
    r.Require(maxLength > 0 && fontSize > 0.0f, "maxLength and fontSize must be positive");
}

}  // namespace brv
