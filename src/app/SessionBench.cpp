/*
 * Measures a session frame by frame and turns the figures into a JSON report. AfterFrame reads the
 * engine's cost for the frame just played, feeds the histograms, follows the starts and ends of
 * runs, and samples memory at set minutes of game time. Consider keeps the worst frame of a
 * stretch together with what the game was doing then. Costs arrive in seconds and are kept in
 * milliseconds. Figures for drawing exist only when the platform has a window. Report can be
 * called at any point and changes nothing.
 */
#include "app/SessionBench.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <time.h>
#include <nlohmann/json.hpp>
#include <string>

namespace brv {
namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
// Must stay in ascending order, because AfterFrame walks it with a single index and never looks
// back.
constexpr int kMemoryMinutes[] = {1, 10, 30, 60, 120};
constexpr double kBinsPerMs = 1000.0;
constexpr size_t kBins = 50'000;

// The steady clock does not jump when the system time is set. The process start passed to
// SessionBench must come from the same clock.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Fixed decimals keep the record readable; dividing last gives the shortest printed form.
double Round(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

// Gives a cost both ways: 4 ms becomes 4.0 and 0.24 of a frame.
nlohmann::json Figure(double ms) {
    return {{"ms", Round(ms, 1e4)}, {"of_frame", Round(ms / kFrameMs, 1e5)}};
}

}  // namespace

CostHistogram::CostHistogram() : bins(kBins, 0) {}

// A cost of 0.0125 ms lands in bin 12, since the fraction is cut off. Negative costs go to bin 0
// and those of 50 ms or more to the last bin, while sum and max take the value as it came.
void CostHistogram::Add(double ms) {
    const double bin = std::max(0.0, ms) * kBinsPerMs;
    ++bins[std::min(kBins - 1, size_t(bin))];
    ++count;
    sum += ms;
    max = std::max(max, ms);
}

double CostHistogram::Percentile(double fraction) const {
    if (count == 0) return 0.0;
    const uint64_t wanted = std::max<uint64_t>(1, uint64_t(std::ceil(double(count) * fraction)));
    uint64_t seen = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
        seen += bins[i];
        // The cap keeps a percentile from exceeding the largest cost seen, which the bin's edge
        // alone could do.
        if (seen >= wanted) return std::min(max, double(i + 1) / kBinsPerMs);  // the bin's upper edge
    }
    return max;
}

// The mean and the maximum come from the running figures, so the width of the bins does not blur
// them; only p99 is read from the bins.
nlohmann::json CostHistogram::Report() const {
    if (count == 0) return {{"count", 0}};
    return {{"count", count},
            {"mean", Figure(sum / double(count))},
            {"p99", Figure(Percentile(0.99))},
            {"max", Figure(max)}};
}

long HeapInUseKilobytes() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks the allocator maps directly are counted apart from those in its arenas, so both are
    // added.
    return long(info.uordblks / 1024 + info.hblkhd / 1024);
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label is six characters long; strtol skips the blanks after it and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void SessionBench::AfterFrame(Engine& engine, bool running) {
    const FrameCost& cost = engine.LastFrameCost();
    // A negative start-up time marks that no frame has been seen yet, so this branch is taken
    // once.
    if (startup < 0) {
        startup = Now() - processStart;
        return;  // the first frame lays the starting path; it is start-up, not play
    }
    // Rendering is left out, so that this figure means the same with and without a window.
    const double game = (cost.fixed + cost.update) * 1000.0;
    frames.Add(game);
    if (Platform& platform = engine.GetPlatform(); platform.HasWindow()) {
        if (!window) window = std::make_unique<WindowFigures>();
        WindowFigures& w = *window;
        const double clock = Now(), cpu = ProcessCpuSeconds();
        if (w.firstSeconds < 0.0) {
            // The clocks start at the end of the first measured frame: rates count whole frames after it.
            w.firstSeconds = clock;
            w.firstCpu = cpu;
        } else {
            ++w.frames;
        }
        w.lastSeconds = clock;
        w.lastCpu = cpu;
        w.whole.Add(cost.total * 1000.0);
        if (running) w.wholeRunning.Add(cost.total * 1000.0);
        w.render.Add(cost.render * 1000.0);
        const RenderStats stats = platform.LastRenderStats();
        w.draws += stats.draws;
        w.triangles += double(stats.triangles);
        w.maxDraws = std::max(w.maxDraws, stats.draws);
        w.maxTriangles = std::max(w.maxTriangles, stats.triangles);
        const std::string quality(QualityName(platform.GetRenderQuality()));
        // The first level seen is not a change, so an empty previous name is not counted.
        if (!w.quality.empty() && quality != w.quality) ++w.qualityChanges;
        w.quality = quality;
        w.sceneWidth = stats.sceneWidth;
        w.sceneHeight = stats.sceneHeight;
    }
    if (running) runningFrames.Add(game);
    for (const double step : cost.fixedSteps) fixedSteps.Add(step * 1000.0);

    const double now = engine.GetScene().Time().PreciseTime();
    // The edges of a run are found by comparing with the previous frame, so wasRunning may be
    // updated only after both tests.
    if (running && !wasRunning) ++runsBegun;
    if (!running && wasRunning) lastRunEnd = now;
    wasRunning = running;
    // Frames of the first run only: the counter goes to 2 when another run begins, and this
    // stretch closes for good.
    if (running && runsBegun == 1) Consider(firstRun, engine, game);
    // The window opens on the first frame after a run. A run that ends at 95 s is followed until
    // 101 s, even if a new run has begun by then.
    if (lastRunEnd >= 0.0 && now - lastRunEnd <= kRunEndSeconds) Consider(runEnd, engine, game);

    const double minutes = now / 60.0;
    constexpr size_t samples = sizeof kMemoryMinutes / sizeof kMemoryMinutes[0];
    // A loop rather than a single test, so that a frame that passes two marks at once fills both
    // samples. The tolerance lets a mark count when rounding leaves the time just below it.
    while (nextMemorySample < samples && minutes >= kMemoryMinutes[nextMemorySample] - 1e-9) {
        memory.push_back({kMemoryMinutes[nextMemorySample], ResidentKilobytes(), HeapInUseKilobytes()});
        ++nextMemorySample;
    }
}

void SessionBench::Consider(LongestFrame& longest, Engine& engine, double ms) {
    // Counted before the early return, so this is the number of frames in the stretch and not the
    // number of records set.
    ++longest.count;
    // The maximum starts at -1, so even a first frame of 0 ms is recorded. On a tie the earlier
    // frame stays.
    if (ms <= longest.ms) return;
    const FrameCost& cost = engine.LastFrameCost();
    longest.ms = ms;
    longest.fixedMs = cost.fixed * 1000.0;
    longest.updateMs = cost.update * 1000.0;
    longest.fixedSteps = cost.fixedSteps.size();
    longest.frame = engine.FrameNumber();
    longest.gameTime = engine.GetScene().Time().PreciseTime();
    // The description is asked for only when a new maximum is set, which keeps its cost out of
    // ordinary frames.
    longest.during = describe ? describe() : nlohmann::json();
}

nlohmann::json SessionBench::LongestFrame::Report() const {
    // Without frames the starting -1 must not appear as a cost.
    if (count == 0) return {{"count", 0}};
    nlohmann::json longest = Figure(ms);
    longest["frame"] = frame;
    longest["game_time"] = Round(gameTime, 1e3);
    longest["fixed_steps"] = Figure(fixedMs);
    longest["fixed_steps"]["count"] = fixedSteps;
    longest["updates"] = Figure(updateMs);
    if (!during.is_null()) longest["game"] = during;
    return {{"count", count}, {"max", longest}};
}

nlohmann::json SessionBench::WindowFigures::Report() const {
    // Two counts are in play. With 601 measured frames there are 600 whole frames after the clocks
    // started, so a span of 10 s gives 60 frames per second, while draws and triangles are divided
    // by 601.
    const uint64_t measured = whole.Report()["count"].get<uint64_t>();
    const double seconds = lastSeconds - firstSeconds;
    nlohmann::json report;
    report["quality"] = quality;
    report["quality_changes"] = qualityChanges;
    report["scene_size"] = {sceneWidth, sceneHeight};
    // A single measured frame spans no time, so the rates are reported as 0 rather than divided by
    // zero.
    report["fps"] = frames > 0 && seconds > 0.0 ? Round(double(frames) / seconds, 1e2) : 0.0;
    report["cpu_ms_per_frame"] = frames > 0 ? Round((lastCpu - firstCpu) * 1000.0 / double(frames), 1e2) : 0.0;
    report["frame"] = whole.Report();
    report["frame_while_running"] = wholeRunning.Report();
    report["render"] = render.Report();
    report["draws_per_frame"] = {{"mean", measured ? Round(draws / double(measured), 10.0) : 0.0}, {"max", maxDraws}};
    report["triangles_per_frame"] = {{"mean", measured ? Round(triangles / double(measured), 1.0) : 0.0},
                                     {"max", maxTriangles}};
    return report;
}

nlohmann::json SessionBench::Report() const {
    nlohmann::json report;
    if (window) report["window"] = window->Report();
    report["startup_to_first_frame"] = Figure(startup * 1000.0);
    report["frame"] = frames.Report();
    report["frame_while_running"] = runningFrames.Report();
    report["first_run"] = firstRun.Report();
    report["run_end"] = runEnd.Report();
    // Added after the assignment above, which replaces the whole entry and would wipe it.
    report["run_end"]["seconds_after_end"] = kRunEndSeconds;
    report["fixed_step"] = fixedSteps.Report();
    nlohmann::json rss = nlohmann::json::object(), heap = nlohmann::json::object();
    for (const MemorySample& m : memory) {
        rss[std::to_string(m.minutes) + "_min"] = m.residentKb;
        heap[std::to_string(m.minutes) + "_min"] = m.heapKb;
    }
    report["rss_kb"] = rss;
    report["heap_in_use_kb"] = heap;
    // The last sample less the first, so it needs two; it is negative when memory shrank.
    if (memory.size() >= 2) report["rss_growth_kb"] = memory.back().residentKb - memory.front().residentKb;
    return report;
}

}  // namespace brv
