#pragma once
// The options screen's accessibility switches and the way to the controls screen: subtitles,
// reduced motion, high contrast, shape cues, the swipe sensitivity (the swipe length a gesture needs) and
// the interface's size. Each change is remembered at once.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class UiCheckbox;
class UiSlider;

class AccessibilityPanel : public Component {
public:
    Handle<UiCheckbox> SubtitlesCheck, ReducedMotionCheck, HighContrastCheck, ShapeCuesCheck;
    Handle<UiSlider> SensitivitySlider, InterfaceScaleSlider;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    // Shows what the settings hold; tells nobody.
    void Initialize();

private:
    struct Paths {
        std::string subtitles = "SubtitlesCheck", reducedMotion = "ReducedMotionCheck",
                    highContrast = "HighContrastCheck", shapeCues = "ShapeCuesCheck", sensitivity = "SensitivitySlider",
                    interfaceScale = "InterfaceScaleSlider", controlsButton = "Controls";
    } paths;
};

}  // namespace brv
