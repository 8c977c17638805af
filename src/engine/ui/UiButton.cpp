/*
 * Turns pointer events into a pressed flag, messages to the button's object and a click, and picks
 * the single colour its sprite is drawn in. PointerDown and PointerUp each send "OnPress", and a
 * release over the button goes on to Click, which a shortcut key also reaches without any press. A
 * cancelled press sends the closing "OnPress" but never clicks.
 */
#include "engine/ui/UiButton.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLabel.h"

namespace brv {

void UiButton::Click() {
    Object().SendMessage("OnClick");
    // An empty std::function throws when called, so a button without a callback stops at the
    // message.
    if (onClick) onClick();
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered.
glm::vec4 UiButton::StateColor() const {
    if (!interactable) return disabledColor;
    if (pressed) return pressedColor;
    return hovered ? hoverColor : normalColor;
}

std::string UiButton::Text() const {
    const UiLabel* label = Object().GetComponentInChildren<UiLabel>();
    return label ? label->text : std::string();
}

void UiButton::Draw(UiBatcher& b) const {
    b.Sprite(sprite, placement.rect, DrawColor(StateColor()), borderScale * placement.unitPixels);
}

void UiButton::PointerDown(glm::vec2) {
    pressed = true;
    Object().SendMessage("OnPress", true);
}

void UiButton::PointerUp(glm::vec2, bool over) {
    pressed = false;
    Object().SendMessage("OnPress", false);
    if (over) Click();
}

void UiButton::PointerCancel() {
    // With no press under way nothing is sent, so listeners get no stray "OnPress" false.
    if (!pressed) return;
    pressed = false;
    Object().SendMessage("OnPress", false);
}

void UiButton::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"sprite", "borderScale", "normalColor", "hoverColor", "pressedColor", "disabledColor", "key"});
    r.String("sprite", sprite, "a sprite name");
    r.Require(SpriteAtlas::Default().Find(sprite), "unknown sprite '" + sprite + "'");
    r.Float("borderScale", borderScale);
    ReadColor(r, "normalColor", normalColor);
    ReadColor(r, "hoverColor", hoverColor);
    ReadColor(r, "pressedColor", pressedColor);
    ReadColor(r, "disabledColor", disabledColor);
    r.String("key", key, "a key name");
}

}  // namespace brv
