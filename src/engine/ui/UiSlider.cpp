/*
 * Converts between a value and a knob position along the laid out rectangle. Presses and drags go
 * through SetFromPixel, which turns x into a fraction of the range, and on to SetValue, which
 * clamps, snaps and notifies. Draw goes the other way, from Fraction to the knob's left edge.
 */
#include "engine/ui/UiSlider.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFields.h"

#include <cmath>
#include <cstdio>

namespace brv {

UiSlider::UiSlider() { size = {300.0f, 40.0f}; }

float UiSlider::Fraction() const {
    // An empty or reversed range gives 0 instead of a division by zero.
    return maxValue > minValue ? glm::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void UiSlider::SetValueWithoutNotify(float v) {
    // The limits are public fields that code can set in either order, while clamp needs the lower
    // one first.
    value = glm::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void UiSlider::SetValue(float v) {
    v = glm::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (steps > 0 && maxValue > minValue) {
        const float step = (maxValue - minValue) / float(steps);
        // With a range of 0 to 1 and 4 steps, step is 0.25, so 0.6 becomes round(2.4) * 0.25 =
        // 0.5.
        v = minValue + std::round((v - minValue) / step) * step;
    }
    // Compared after snapping, so a drag that stays within one step tells nobody.
    if (v == value) return;
    value = v;
    Object().SendMessage("OnValueChanged", value);
    if (onChanged) onChanged(value);
}

std::string UiSlider::Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

float UiSlider::KnobSize() const { return placement.rect.size.y; }

void UiSlider::SetFromPixel(float x) {
    const UiRect& r = placement.rect;
    const float knob = KnobSize();
    const float travel = std::max(r.size.x - knob, 1.0f);
    // The knob's centre stays half a knob inside each end. At width 300 and height 40 the travel
    // is 260, so a press 150 pixels from the left gives (150 - 20) / 260 = 0.5.
    SetValue(minValue + (maxValue - minValue) * glm::clamp((x - r.min.x - knob * 0.5f) / travel, 0.0f, 1.0f));
}

void UiSlider::PointerDown(glm::vec2 p) {
    pressed = true;
    SetFromPixel(p.x);
}

void UiSlider::PointerMove(glm::vec2 p) {
    if (pressed) SetFromPixel(p.x);
}

void UiSlider::Draw(UiBatcher& b) const {
    const UiRect& r = placement.rect;
    const float knob = KnobSize();
    const float trackHeight = r.size.y * 0.36f;
    const UiRect track{{r.min.x + knob * 0.25f, r.Centre().y - trackHeight * 0.5f}, {r.size.x - knob * 0.5f, trackHeight}};
    const float border = trackHeight / 16.0f;  // the bar sprite's ends stay round
    b.Sprite("bar", track, DrawColor(trackColor), border);
    const float knobX = r.min.x + (r.size.x - knob) * Fraction();
    UiRect filled = track;
    // The filled part ends at the knob's centre, so the knob covers its end.
    filled.size.x = knobX + knob * 0.5f - track.min.x;
    glm::vec4 fill = interactable ? fillColor : glm::vec4(0.5f, 0.5f, 0.55f, 1.0f);
    b.Sprite("bar", filled, DrawColor(fill), border);
    glm::vec4 k = knobColor;
    if (hovered || pressed) k = glm::vec4(glm::vec3(k) * 0.88f, k.a);
    b.Sprite("knob", {{knobX, r.min.y}, {knob, knob}}, DrawColor(k), 1.0f);
}

void UiSlider::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"value", "minValue", "maxValue", "steps", "trackColor", "fillColor", "knobColor"});
    r.Float("value", value);
    r.Float("minValue", minValue);
    r.Float("maxValue", maxValue);
    r.Int("steps", steps);
    ReadColor(r, "trackColor", trackColor);
    ReadColor(r, "fillColor", fillColor);
    ReadColor(r, "knobColor", knobColor);
    // Checked once both are read, so a lone minValue of 2 fails against the default maxValue of 1.
    r.Require(maxValue > minValue, "maxValue must be above minValue");
}

}  // namespace brv
