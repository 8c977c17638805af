#pragma once
// The performance record of one headless session: the game's own cost per frame and per
// fixed step (logic and physics; nothing is drawn headless), start-up to the end of the first
// frame, and memory after 1, 10 and 30 minutes of game time. Every time is also
// given as a share of the 1/60 s frame.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace brv {

class Engine;

// VmRSS of this process in kB (from /proc/self/status); -1 when unknown.
long ResidentKilobytes();
// What the allocator has handed out and not had back, in kB (RSS also counts freed pages
// it keeps).
long HeapInUseKilobytes();

// Costs in milliseconds, kept as a histogram of 1 µs bins (up to 50 ms; the rest share the
// last bin), so that a session of hours measures without growing.
class CostHistogram {
public:
    CostHistogram();
    void Add(double ms);
    nlohmann::json Report() const;  // count, and mean, p99 and max in ms and of the frame
    double Percentile(double fraction) const;

private:
    std::vector<uint32_t> bins;
    uint64_t count = 0;
    double sum = 0.0, max = 0.0;
};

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
    CostHistogram frames, runningFrames, fixedSteps;
    struct MemorySample {
        int minutes;
        long residentKb, heapKb;
    };
    std::vector<MemorySample> memory;
    size_t nextMemorySample = 0;
};

}  // namespace brv
