/*
 * Adds up the weights first, then runs the steps in order and maps each one's progress onto its
 * slice of the bar, passing on only shares that do not fall back.
 */
#include "run/LoadSteps.h"

#include <algorithm>

namespace brv {

bool RunLoadSteps(const std::vector<LoadStep>& steps, const std::function<void(float)>& show, std::string* failedStep) {
    float total = 0.0f;
    for (const LoadStep& step : steps) total += std::max(0.0f, step.weight);
    float done = 0.0f, shown = 0.0f;
    auto report = [&](float share) {
        share = std::clamp(share, 0.0f, 1.0f);
        if (share < shown) return;
        shown = share;
        if (show) show(share);
    };
    report(0.0f);
    for (const LoadStep& step : steps) {
        const float part = total > 0.0f ? std::max(0.0f, step.weight) / total : 0.0f;
        // With weights 1 and 3, the second step at half way reports 0.25 + 0.75 * 0.5, which is
        // 0.625.
        const bool ok = !step.run || step.run([&](float p) { report(done + part * std::clamp(p, 0.0f, 1.0f)); });
        if (!ok) {
            if (failedStep) *failedStep = step.name;
            return false;
        }
        done += part;
        report(done);
    }
    report(1.0f);
    return true;
}

}  // namespace brv
