#pragma once
// The autopilot and the attract mode as the command line asks for them.
#include "app/CommandLine.h"
#include "run/Autopilot.h"

#include <memory>
#include <string>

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
    // Beside a run's snapshot, what the autopilot had in mind (kept when the session leaves
    // during a run, taken back and removed by the next autopiloted session on the folder).
    static constexpr const char* StateFileName = "autopilot-state.json";
    void KeepState(const std::string& dataDir, double now) const;
    // False (and why) when a kept state cannot be used; the file goes either way.
    bool TakeState(const std::string& dataDir, std::string* error);

private:
    Engine& engine;
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<AttractMode> attract;
};

}  // namespace brv
