#pragma once
// A box that a click ticks or clears; each change sends "OnValueChanged" with the new value
// (a bool) to its object and calls `onChanged`.
#include "engine/ui/Widget.h"

#include <functional>

namespace brv {

class UiCheckbox : public Widget {
public:
    UiCheckbox();
    bool value = false;
    glm::vec4 boxColor{0.15f, 0.17f, 0.22f, 1.0f};
    glm::vec4 checkColor{0.95f, 0.80f, 0.35f, 1.0f};
    std::function<void(bool)> onChanged;

    void SetValue(bool v);
    // Shows a value the screen already holds: nobody is told.
    void SetValueWithoutNotify(bool v) { value = v; }

    std::string_view Kind() const override { return "checkbox"; }
    std::string Text() const override { return value ? "on" : "off"; }
    bool TakesInput() const override { return true; }
    void Draw(UiBatcher& batcher) const override;
    void PointerDown(glm::vec2) override { pressed = true; }
    void PointerUp(glm::vec2 pixel, bool over) override;
    void PointerCancel() override { pressed = false; }
    bool Navigable() const override { return true; }
    void NavigateConfirm() override { SetValue(!value); }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

}  // namespace brv
