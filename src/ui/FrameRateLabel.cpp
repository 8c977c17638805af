/*
 * Averages the frame rate from unscaled frame time and writes it to the UiLabel on the same
 * object; the average keeps running while the label is hidden, so it is current when Shown turns
 * on.
 */
#include "ui/FrameRateLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"

#include <nlohmann/json.hpp>

namespace brv {

bool FrameRateLabel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Text("Suffix", Suffix);
    return r.Ok();
}

void FrameRateLabel::Update() {
    UiLabel* label = Object().GetComponent<UiLabel>();
    if (!label) return;
    label->alpha = Shown ? 1.0f : 0.0f;
    const float dt = GetScene().Time().UnscaledDeltaTime();
    // The first timed frame seeds the average and later ones move it a tenth of the way: from 60,
    // a frame of 0.05 (20 per second) gives 60 + (20 - 60) * 0.1 = 56. A zero frame time is
    // skipped because it would be a divisor.
    if (dt > 0.0f) smoothed = smoothed <= 0.0f ? 1.0f / dt : smoothed + (1.0f / dt - smoothed) * 0.1f;
    const int fps = int(smoothed + 0.5f);
    if (Shown && fps != lastShown) {
        lastShown = fps;
        label->SetText(std::to_string(fps) + Suffix);
    }
}

}  // namespace brv
