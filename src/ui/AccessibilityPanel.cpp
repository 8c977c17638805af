/*
 * Ties the controls of an options panel to two stores: the access options, kept in the settings,
 * and the swipe sensitivity, kept by the progress manager. Configure takes the child paths, Awake
 * turns them into handles and hangs the change callbacks on the controls, and an "Initialize"
 * message later copies the stored values back into them. Data therefore flows from control to
 * store through the callbacks, and from store to control only through Initialize.
 */
#include "ui/AccessibilityPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiSlider.h"
#include "progression/ProgressManager.h"
#include "services/AccessOptions.h"
#include "services/AudioManager.h"
#include "ui/ControlsScreen.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool AccessibilityPanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("SubtitlesCheck", paths.subtitles, "an object path");
    r.String("ReducedMotionCheck", paths.reducedMotion, "an object path");
    r.String("HighContrastCheck", paths.highContrast, "an object path");
    r.String("ShapeCuesCheck", paths.shapeCues, "an object path");
    r.String("SensitivitySlider", paths.sensitivity, "an object path");
    r.String("InterfaceScaleSlider", paths.interfaceScale, "an object path");
    r.String("ControlsButton", paths.controlsButton, "an object path");
    return r.Ok();
}

// A path that finds no child, or a child without the wanted component, leaves its handle as it
// was. Each control is tested before use, so a layout may leave some out.
void AccessibilityPanel::Awake() {
    GameObject& self = Object();
    auto find = [&]<class T>(const std::string& path, Handle<T>& out) {
        if (GameObject* o = self.FindChild(path)) out = o->GetComponent<T>();
    };
    find(paths.subtitles, SubtitlesCheck);
    find(paths.reducedMotion, ReducedMotionCheck);
    find(paths.highContrast, HighContrastCheck);
    find(paths.shapeCues, ShapeCuesCheck);
    find(paths.sensitivity, SensitivitySlider);
    find(paths.interfaceScale, InterfaceScaleSlider);
    // Edits a copy of the current options and hands the whole set to Set, so changing one switch
    // keeps the other values. The callbacks hold this helper by value because they run long after
    // Awake has returned.
    auto change = [this](auto edit) {
        AccessOptions o = AccessOptions::Current();
        edit(o);
        AccessOptions::Set(GetScene().Services().settings, o);
    };
    if (UiCheckbox* c = SubtitlesCheck.Get())
        c->onChanged = [change](bool on) { change([on](AccessOptions& o) { o.Subtitles = on; }); };
    if (UiCheckbox* c = ReducedMotionCheck.Get())
        c->onChanged = [change](bool on) { change([on](AccessOptions& o) { o.ReducedMotion = on; }); };
    if (UiCheckbox* c = HighContrastCheck.Get())
        c->onChanged = [change](bool on) { change([on](AccessOptions& o) { o.HighContrast = on; }); };
    if (UiCheckbox* c = ShapeCuesCheck.Get())
        c->onChanged = [change](bool on) { change([on](AccessOptions& o) { o.ShapeCues = on; }); };
    if (UiSlider* s = InterfaceScaleSlider.Get()) {
        s->minValue = float(AccessOptions::kMinScalePercent);
        s->maxValue = float(AccessOptions::kMaxScalePercent);
        // One step for every 5 percent: a range 50 percent wide would get 10 steps.
        s->steps = (AccessOptions::kMaxScalePercent - AccessOptions::kMinScalePercent) / 5;
        // The slider gives a float, so it is rounded to the nearest percent: 99.6 is stored as
        // 100, where a plain cast would give 99.
        s->onChanged = [change](float v) { change([v](AccessOptions& o) { o.InterfaceScalePercent = int(std::lround(v)); }); };
    }
    if (UiSlider* s = SensitivitySlider.Get()) {
        s->minValue = 0.0f;
        s->maxValue = ProgressManager::kMaxSensitivity;
        s->steps = 18;
        // Sensitivity goes straight to the progress manager, past the change helper, and a move
        // made while there is no manager is dropped.
        s->onChanged = [](float v) {
            if (ProgressManager* pm = ProgressManager::SharedInstance) pm->SetSensitivity(v);
        };
    }
    if (GameObject* o = self.FindChild(paths.controlsButton))
        if (auto* b = o->GetComponent<UiButton>())
            b->onClick = [] {
                AudioManager::Play("general_button_tap");
                if (ControlsScreen* controls = ControlsScreen::SharedInstance) controls->Enter();
            };
}

void AccessibilityPanel::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

// Sets the values without notifying, otherwise filling the controls would fire the callbacks and
// write the same options again. It relies on Awake having found the controls and set the slider
// ranges.
void AccessibilityPanel::Initialize() {
    const AccessOptions& o = AccessOptions::Current();
    if (UiCheckbox* c = SubtitlesCheck.Get()) c->SetValueWithoutNotify(o.Subtitles);
    if (UiCheckbox* c = ReducedMotionCheck.Get()) c->SetValueWithoutNotify(o.ReducedMotion);
    if (UiCheckbox* c = HighContrastCheck.Get()) c->SetValueWithoutNotify(o.HighContrast);
    if (UiCheckbox* c = ShapeCuesCheck.Get()) c->SetValueWithoutNotify(o.ShapeCues);
    if (UiSlider* s = InterfaceScaleSlider.Get()) s->SetValueWithoutNotify(float(o.InterfaceScalePercent));
    if (UiSlider* s = SensitivitySlider.Get())
        if (const ProgressManager* pm = ProgressManager::SharedInstance) s->SetValueWithoutNotify(pm->GetSensitivity());
}

}  // namespace brv
