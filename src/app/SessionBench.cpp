#include "app/SessionBench.h"

#include "engine/app/Engine.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>

namespace brv {
namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMemoryMinutes[] = {1, 10, 30};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Round(double v, double unit) { return std::round(v / unit) * unit; }

nlohmann::json Figure(double ms) {
    return {{"ms", Round(ms, 1e-4)}, {"of_frame", Round(ms / kFrameMs, 1e-5)}};
}

nlohmann::json Spread(std::vector<float> ms) {
    if (ms.empty()) return {{"count", 0}};
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    const size_t p99 = std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99));
    return {{"count", ms.size()}, {"mean", Figure(mean)}, {"p99", Figure(ms[p99])}, {"max", Figure(ms.back())}};
}
}  // namespace

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void SessionBench::AfterFrame(Engine& engine, bool running) {
    const FrameCost& cost = engine.LastFrameCost();
    if (startup < 0) {
        startup = Now() - processStart;
        return;  // the first frame lays the starting path; it is start-up, not play
    }
    const float game = float((cost.fixed + cost.update) * 1000.0);
    frames.push_back(game);
    if (running) runningFrames.push_back(game);
    for (const double step : cost.fixedSteps) fixedSteps.push_back(float(step * 1000.0));

    const double minutes = engine.GetScene().Time().PreciseTime() / 60.0;
    constexpr size_t samples = sizeof kMemoryMinutes / sizeof kMemoryMinutes[0];
    while (nextMemorySample < samples && minutes >= kMemoryMinutes[nextMemorySample] - 1e-9) {
        memory.emplace_back(kMemoryMinutes[nextMemorySample], ResidentKilobytes());
        ++nextMemorySample;
    }
}

nlohmann::json SessionBench::Report() const {
    nlohmann::json report;
    report["startup_to_first_frame"] = Figure(startup * 1000.0);
    report["frame"] = Spread(frames);
    report["frame_while_running"] = Spread(runningFrames);
    report["fixed_step"] = Spread(fixedSteps);
    nlohmann::json rss = nlohmann::json::object();
    for (const auto& [minutes, kb] : memory) rss[std::to_string(minutes) + "_min"] = kb;
    report["rss_kb"] = rss;
    if (memory.size() >= 2) report["rss_growth_kb"] = memory.back().second - memory.front().second;
    return report;
}

}  // namespace brv
