#pragma once
// A horizontal slider: a track, its filled part and a knob. Pressing or dragging along it
// sets the value between `minValue` and `maxValue` (in `steps` when above 0); each change
// sends "OnValueChanged" with the value (a float) to its object and calls `onChanged`.
#include "engine/ui/Widget.h"

#include <functional>

namespace brv {

class UiSlider : public Widget {
public:
    UiSlider();
    float value = 0.5f;
    float minValue = 0.0f, maxValue = 1.0f;
    int steps = 0;
    glm::vec4 trackColor{0.12f, 0.13f, 0.18f, 1.0f};
    glm::vec4 fillColor{0.35f, 0.62f, 0.95f, 1.0f};
    glm::vec4 knobColor{0.96f, 0.96f, 0.98f, 1.0f};
    std::function<void(float)> onChanged;

    void SetValue(float v);
    // Shows a value the screen already holds: nobody is told.
    void SetValueWithoutNotify(float v);
    float Fraction() const;

    std::string_view Kind() const override { return "slider"; }
    std::string Text() const override;
    bool TakesInput() const override { return true; }
    void Draw(UiBatcher& batcher) const override;
    void PointerDown(glm::vec2 pixel) override;
    void PointerMove(glm::vec2 pixel) override;
    void PointerUp(glm::vec2, bool) override { pressed = false; }
    void PointerCancel() override { pressed = false; }
    bool Navigable() const override { return true; }
    // A tenth of the range, or one step of a stepped slider.
    bool NavigateSideways(int direction) override {
        const float step = steps > 0 ? (maxValue - minValue) / float(steps) : (maxValue - minValue) / 10.0f;
        SetValue(value + float(direction) * step);
        return true;
    }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;

private:
    void SetFromPixel(float x);
    float KnobSize() const;
};

}  // namespace brv
