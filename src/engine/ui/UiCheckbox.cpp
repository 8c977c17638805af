/*
 * Flips a boolean when a press is released over the box, and draws it as a frame, an outline and,
 * when ticked, a check mark. A click goes through SetValue, which notifies; ReadFields writes the
 * field directly, so loading tells nobody.
 */
#include "engine/ui/UiCheckbox.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFields.h"

namespace brv {

UiCheckbox::UiCheckbox() { size = glm::vec2(44.0f); }

void UiCheckbox::SetValue(bool v) {
    // Setting the value it already has stops here, so a listener may set it again without starting
    // a loop.
    if (v == value) return;
    value = v;
    Object().SendMessage("OnValueChanged", value);
    if (onChanged) onChanged(value);
}

void UiCheckbox::PointerUp(glm::vec2, bool over) {
    pressed = false;
    if (over) SetValue(!value);
}

void UiCheckbox::Draw(UiBatcher& b) const {
    const UiRect& r = placement.rect;
    glm::vec4 box = boxColor;
    // Only the colour brightens, 0.15 to 0.21 for instance; alpha is kept.
    if (hovered || pressed) box = glm::vec4(glm::vec3(box) * 1.4f, box.a);
    if (!interactable) box.a *= 0.5f;
    b.Sprite("frame", r, DrawColor(box), 0.5f * placement.unitPixels);
    b.Sprite("frame_outline", r, DrawColor(checkColor * glm::vec4(1, 1, 1, 0.6f)), 0.5f * placement.unitPixels);
    if (value) {
        // 12% comes off each side: a box 100 pixels wide gets a mark 76 wide.
        const glm::vec2 inset = r.size * 0.12f;
        b.Sprite("check", {r.min + inset, r.size - inset * 2.0f}, DrawColor(checkColor), 1.0f);
    }
}

void UiCheckbox::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"value", "boxColor", "checkColor"});
    r.Bool("value", value);
    ReadColor(r, "boxColor", boxColor);
    ReadColor(r, "checkColor", checkColor);
}

}  // namespace brv
