#pragma once
// Was a death of the autopilot's passable at all? The seed is played again with the same
// autopilot to a moment just before the death; from there a small search tries lane changes,
// jumps and slides at a range of timings, each in a copy of the game of its own (a forked
// process), and one that is still running past the death proves the way through: the death was
// the autopilot's limit. When none passes from any of the moments tried, the pattern is unfair.
#include "app/CommandLine.h"
#include "run/KnightForecast.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brv {

class SoundBank;

struct ProbePattern {
    int laneSteps = 0;        // lane presses, right positive, a tenth of a second apart
    float laneAt = 0.0f;      // seconds after the probe's start
    VerticalMove vertical = VerticalMove::None;
    float verticalAt = 0.0f;  // seconds after the probe's start
    std::string Text() const;
    // Reads Text()'s form back; false for anything else.
    static bool Parse(const std::string& text, ProbePattern& out);
};

struct ProbeResult {
    bool passable = false;
    double from = 0.0;  // game time the passing pattern starts at
    ProbePattern pattern;
    int tried = 0;
    std::string error;  // the game could not be built, or the seed never reached the moment
};

struct ProbeOptions {
    std::vector<double> leads = {0.8, 1.3, 2.0};  // seconds before the death the search starts at
    double pastDeath = 0.8;  // the knight must still run this long after the death's moment
    int jobs = 4;            // candidates played at once
};

// The search for one death: `deathTime` is game seconds since start-up, as the report gives it.
ProbeResult ProbeDeath(uint64_t seed, double deathTime, const CommandLine& cl, const SoundBank& bank,
                       const ProbeOptions& options = {});
// Whether `pattern` from `from` passes the death at `deathTime` (the regression cases' check).
bool PatternPasses(uint64_t seed, double from, const ProbePattern& pattern, double deathTime, const CommandLine& cl,
                   const SoundBank& bank, std::string* error = nullptr);

// --probe-death SEED:T
int RunDeathProbe(const CommandLine& cl);

}  // namespace brv
