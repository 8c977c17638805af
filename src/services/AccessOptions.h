#pragma once
// The player's accessibility switches, kept in the device's settings: subtitles for the
// knight's voice and the spoken prompts, reduced motion (no camera shake or field-of-view kick,
// gentler flashes), a high-contrast look for hazards and the heads-up display, and the size of
// the interface, and shape cues over hazards and pick-ups (never colour alone). Read everywhere through
// Current(); the options screen changes them.
#include <string_view>

namespace brv {

class SettingsStore;

struct AccessOptions {
    static constexpr std::string_view kSubtitles = "Access.Subtitles";
    static constexpr std::string_view kReducedMotion = "Access.ReducedMotion";
    static constexpr std::string_view kHighContrast = "Access.HighContrast";
    static constexpr std::string_view kShapeCues = "Access.ShapeCues";
    static constexpr std::string_view kInterfaceScale = "Access.InterfaceScalePercent";
    // At most what lets the tallest panel (620 units) fit a 720-pixel-high screen.
    static constexpr int kMinScalePercent = 80, kMaxScalePercent = 115;

    bool Subtitles = false;
    bool ReducedMotion = false;
    bool HighContrast = false;
    bool ShapeCues = false;
    int InterfaceScalePercent = 100;

    static const AccessOptions& Current();
    // What the settings hold (the defaults without settings); applies the interface's size.
    static void Load(const SettingsStore* settings);
    // Changes one and writes it down at once (when there are settings).
    static void Set(SettingsStore* settings, const AccessOptions& options);
};

}  // namespace brv
