#pragma once
// What the executable runs on the engine: builds its scene, reports its state, and hears about
// the application leaving and quitting. The game is one of these; so is the engine's test scene.
#include "engine/platform/Platform.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class Engine;

class GameModule {
public:
    virtual ~GameModule() = default;
    virtual bool Build(Engine& engine, std::string* error) = 0;
    // One object of plain values for --status.
    virtual nlohmann::json Status() const = 0;
    virtual std::vector<DeveloperOverlayLine> OverlayLines() const { return {}; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

}  // namespace brv
