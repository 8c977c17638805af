#pragma once
// The game's preparation in steps, each with its share of the whole, so a loading bar can
// follow it: a step reports its own progress (0 to 1) and the runner turns that into the
// share done overall. A step that fails stops the rest.
#include <functional>
#include <string>
#include <vector>

namespace brv {

struct LoadStep {
    using Progress = std::function<void(float)>;
    std::string name;
    float weight = 1.0f;
    std::function<bool(const Progress& progress)> run;
};

// `show` hears the overall share after every report, never going back, and 1 at the end.
// False (and the name of the step in `failedStep`) when a step failed.
bool RunLoadSteps(const std::vector<LoadStep>& steps, const std::function<void(float)>& show,
                  std::string* failedStep = nullptr);

}  // namespace brv
