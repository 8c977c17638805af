/*
 * Turns a skill name into numbers and a skill into a line of text.
 */
#include "run/AutopilotSkill.h"

#include <cstdio>

namespace brv {

std::optional<AutopilotSkill> AutopilotSkill::Named(std::string_view name) {
    if (name == "perfect") return AutopilotSkill{0.0f, 0.0f};
    if (name == "good") return AutopilotSkill{0.18f, 0.02f};
    if (name == "poor") return AutopilotSkill{0.35f, 0.08f};
    return std::nullopt;
}

std::string AutopilotSkill::Describe() const {
    char text[64];
    // errorRate is a fraction, so 0.08 prints as "8%"; %% gives the percent sign.
    std::snprintf(text, sizeof text, "reaction %.2f s, errors %.0f%%", reaction, errorRate * 100.0f);
    return text;
}

}  // namespace brv
