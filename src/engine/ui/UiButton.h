#pragma once
// A button: a sprite that shows hover, pressed and disabled states by colour. A press sends
// "OnPress" (true when it goes down, false when it comes up) and a release over the button
// sends "OnClick" to the button's object; `onClick` is the same for code. A `key` clicks it
// too while it is shown.
#include "engine/ui/Widget.h"

#include <functional>

namespace brv {

class UiButton : public Widget {
public:
    std::string sprite = "frame";
    float borderScale = 1.0f;
    glm::vec4 normalColor{0.22f, 0.36f, 0.62f, 1.0f};
    glm::vec4 hoverColor{0.30f, 0.46f, 0.76f, 1.0f};
    glm::vec4 pressedColor{0.16f, 0.26f, 0.46f, 1.0f};
    glm::vec4 disabledColor{0.35f, 0.35f, 0.38f, 0.8f};
    std::string key;
    std::function<void()> onClick;

    // What a release over it does: the message and the callback.
    void Click();
    glm::vec4 StateColor() const;

    std::string_view Kind() const override { return "button"; }
    std::string Text() const override;  // its caption: the first label under it
    bool TakesInput() const override { return true; }
    void Draw(UiBatcher& batcher) const override;
    void PointerDown(glm::vec2 pixel) override;
    void PointerUp(glm::vec2 pixel, bool over) override;
    void PointerCancel() override;
    std::string_view Shortcut() const override { return key; }
    void ShortcutPressed() override { Click(); }
    // Hidden buttons (drawn in no colour) are found by touch only.
    bool Navigable() const override { return normalColor.a > 0.01f; }
    void NavigateConfirm() override { Click(); }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

}  // namespace brv
