#pragma once
// The autopilot and the attract mode as the command line asks for them.
#include "app/CommandLine.h"
#include "run/Autopilot.h"

#include <memory>

namespace brv {

class AttractMode;
class Engine;

Autopilot::Options AutopilotOptionsFrom(const CommandLine& cl, uint64_t seed);

// Connects the autopilot (--autopilot) or, in a window, the attract mode to the engine's input.
class AutopilotSetup {
public:
    AutopilotSetup(Engine& engine, const CommandLine& cl, uint64_t seed);
    ~AutopilotSetup();
    // The autopilot's figures for --status; null without one.
    nlohmann::json Status() const;

private:
    Engine& engine;
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<AttractMode> attract;
};

}  // namespace brv
