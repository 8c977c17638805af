/*
 * Holds the one shared set of accessibility options and moves it between memory and the settings
 * store. Load and Set both end by replacing the shared copy and applying the interface scale, so
 * Current and the canvas agree after either.
 */
#include "services/AccessOptions.h"

#include "engine/io/SettingsStore.h"
#include "engine/ui/UiCanvas.h"

#include <algorithm>

namespace brv {
namespace {
AccessOptions& SharedAccessOptions() {
    static AccessOptions options;
    return options;
}

// Percent to factor: 115 becomes 1.15. The other options need no push, as their readers ask
// Current.
void ApplyAccessOptions(const AccessOptions& o) { UiCanvas::InterfaceScale = float(o.InterfaceScalePercent) / 100.0f; }
}  // namespace

const AccessOptions& AccessOptions::Current() { return SharedAccessOptions(); }

// Starts from fresh defaults, so loading without settings also resets earlier choices. The scale
// is clamped in case the stored number is out of range: 200 loads as 115.
void AccessOptions::Load(const SettingsStore* settings) {
    AccessOptions o;
    if (settings) {
        o.Subtitles = settings->GetInt(kSubtitles, 0) != 0;
        o.ReducedMotion = settings->GetInt(kReducedMotion, 0) != 0;
        o.HighContrast = settings->GetInt(kHighContrast, 0) != 0;
        o.ShapeCues = settings->GetInt(kShapeCues, 0) != 0;
        o.InterfaceScalePercent = std::clamp(settings->GetInt(kInterfaceScale, 100), kMinScalePercent, kMaxScalePercent);
    }
    SharedAccessOptions() = o;
    ApplyAccessOptions(o);
}

void AccessOptions::Set(SettingsStore* settings, const AccessOptions& options) {
    AccessOptions o = options;
    o.InterfaceScalePercent = std::clamp(o.InterfaceScalePercent, kMinScalePercent, kMaxScalePercent);
    SharedAccessOptions() = o;
    ApplyAccessOptions(o);
    // Without a store the change still holds in memory until the next Load.
    if (!settings) return;
    settings->SetInt(kSubtitles, o.Subtitles ? 1 : 0);
    settings->SetInt(kReducedMotion, o.ReducedMotion ? 1 : 0);
    settings->SetInt(kHighContrast, o.HighContrast ? 1 : 0);
    settings->SetInt(kShapeCues, o.ShapeCues ? 1 : 0);
    settings->SetInt(kInterfaceScale, o.InterfaceScalePercent);
}

}  // namespace brv
