#pragma once
// The performance record of one headless session: the game's own cost per frame and per
// fixed step (logic and physics; nothing is drawn headless), start-up to the end of the first
// frame, and resident memory after 1, 10 and 30 minutes of game time. Every time is also
// given as a share of the 1/60 s frame.
#include <nlohmann/json.hpp>

#include <vector>

namespace brv {

class Engine;

// VmRSS of this process in kB (from /proc/self/status); -1 when unknown.
long ResidentKilobytes();

class SessionBench {
public:
    // `processStart`: the steady clock in seconds when main began.
    explicit SessionBench(double processStart) : processStart(processStart) {}

    // Once after every frame; `running`: a run was on in it.
    void AfterFrame(Engine& engine, bool running);
    nlohmann::json Report() const;

private:
    double processStart;
    double startup = -1.0;
    std::vector<float> frames, runningFrames, fixedSteps;
    std::vector<std::pair<int, long>> memory;  // (game minutes, kB)
    size_t nextMemorySample = 0;
};

}  // namespace brv
