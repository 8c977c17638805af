/*
 * Builds the default action map and gives access to the live one, which the input manager owns and
 * this code looks up afresh on each call. Reading works with or without a manager, while changing
 * and saving need one.
 */
#include "knight/GameControls.h"

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "knight/InputManager.h"

namespace brv::GameControls {

ActionMap Defaults() {
    ActionMap map;
    map.Define(std::string(Left), {"Left", "A", "PadDpadLeft", ""}, {"PadStickLeft"});
    map.Define(std::string(Right), {"Right", "D", "PadDpadRight", ""}, {"PadStickRight"});
    map.Define(std::string(Jump), {"Up", "W", "PadA", "PadDpadUp"}, {"PadStickUp"});
    map.Define(std::string(Slide), {"Down", "S", "PadB", "PadDpadDown"}, {"PadStickDown"});
    map.Define(std::string(Pause), {"P", "", "PadStart", ""});
    return map;
}

const ActionMap& Current() {
    // Built once, at the first call, so the returned reference stays valid when no manager exists.
    // Otherwise the reference points into the manager and must not outlive it.
    static const ActionMap defaults = Defaults();
    const InputManager* manager = InputManager::SharedInstance;
    return manager ? manager->Controls : defaults;
}

ActionMap* Editable() {
    InputManager* manager = InputManager::SharedInstance;
    return manager ? &manager->Controls : nullptr;
}

void Save(Scene& scene) {
    const InputManager* manager = InputManager::SharedInstance;
    // Does nothing unless both the settings store and the manager exist.
    if (SettingsStore* settings = scene.Services().settings; settings && manager) manager->Controls.Save(*settings);
}

}  // namespace brv::GameControls
