#pragma once
// The game on the engine: registers its components, builds the game scene from the scene
// data, and reports its state.
#include "engine/app/GameModule.h"
#include "run/LoadSteps.h"

#include <vector>

namespace brv {

class ComponentRegistry;

void RegisterGameComponents(ComponentRegistry& registry);

class BrevarionGame final : public GameModule {
public:
    bool Build(Engine& engine, std::string* error) override;
    // Build without registering the components again (tests swap some of them first).
    bool BuildScene(Engine& engine, std::string* error, const std::string& level = "Scenes/Game");
    // Build behind the loading screen: its bar follows `before` (the sounds, made by the
    // caller) and then the game scene. Headless the same steps run, undrawn.
    bool BuildWithLoader(Engine& engine, const std::vector<LoadStep>& before, std::string* error);
    nlohmann::json Status() const override;
    std::vector<DeveloperOverlayLine> OverlayLines() const override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Engine* engine = nullptr;
};

}  // namespace brv
