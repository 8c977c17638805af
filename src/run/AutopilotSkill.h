#pragma once
// How well the autopilot plays: how long it takes from seeing something to acting on it, and
// how often it fumbles an action (misses it, or makes it late).
#include <optional>
#include <string>
#include <string_view>

namespace brv {

struct AutopilotSkill {
    float reaction = 0.0f;   // seconds between seeing and the gesture
    float errorRate = 0.0f;  // chance, per action, of a miss or a late gesture

    // "poor", "good" or "perfect"; nullopt for anything else.
    static std::optional<AutopilotSkill> Named(std::string_view name);
    static AutopilotSkill Perfect() { return {}; }
    std::string Describe() const;
};

}  // namespace brv
