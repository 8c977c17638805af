#pragma once
// The performance record of one headless session: the game's own cost per frame and per
// fixed step (logic and physics; nothing is drawn headless), start-up to the end of the first
// frame, the longest frame of the first run and of the seconds after each run's end, and
// memory after 1, 10 and 30 minutes of game time. Every time is also given as a share of
// the 1/60 s frame. In a window it also keeps what drawing cost: the frame rate and the
// process's CPU time per frame (the software rasterizer's threads included), whole frames
// and their render part (gathering, drawing, presenting; waits for the frame rate left out),
// draws and triangles per frame, and the quality level in use.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

    // What the game was doing, asked for when a frame becomes one of the longest reported.
    std::function<nlohmann::json()> describe;

    // After a run's end: the death count-down, the return to the menu and its progress save.
    static constexpr double kRunEndSeconds = 6.0;

private:
    // The longest frame of a stretch of the session, and where it was.
    struct LongestFrame {
        uint64_t count = 0;
        double ms = -1.0, fixedMs = 0.0, updateMs = 0.0, gameTime = 0.0;
        int64_t frame = 0;
        size_t fixedSteps = 0;
        nlohmann::json during;
        nlohmann::json Report() const;
    };
    void Consider(LongestFrame& longest, Engine& engine, double ms);

    double processStart;
    double startup = -1.0;
    CostHistogram frames, runningFrames, fixedSteps;
    LongestFrame firstRun, runEnd;
    // In a window only.
    struct WindowFigures {
        uint64_t frames = 0;
        double firstSeconds = -1.0, lastSeconds = 0.0;  // the steady clock at the first and last frame
        double firstCpu = 0.0, lastCpu = 0.0;           // the process's CPU time then
        CostHistogram whole, render, wholeRunning;
        double draws = 0.0, triangles = 0.0;
        int maxDraws = 0;
        int64_t maxTriangles = 0;
        int qualityChanges = 0;
        std::string quality;
        int sceneWidth = 0, sceneHeight = 0;
        nlohmann::json Report() const;
    };
    std::unique_ptr<WindowFigures> window;
    bool wasRunning = false;
    int runsBegun = 0;
    double lastRunEnd = -1.0;  // game time at which the latest run ended
    struct MemorySample {
        int minutes;
        long residentKb, heapKb;
    };
    std::vector<MemorySample> memory;
    size_t nextMemorySample = 0;
};

}  // namespace brv
