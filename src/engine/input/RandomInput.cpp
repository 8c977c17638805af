#include "engine/input/RandomInput.h"

#include "core/Random.h"

#include <cstdio>

namespace brv {

std::string RandomSwipesText(uint64_t seed, double seconds) {
    // Its own generator: the game's draws must not depend on how long the input is.
    RandomGenerator rng(seed ^ 0x5717E5ull);
    static const char* const swipes[] = {"left", "right", "up", "down"};
    std::string text = "# random taps and swipes, seed " + std::to_string(seed) + "\n";
    char line[64];
    for (double t = 0.5; t < seconds; t += 0.6 + 0.8 * double(rng.Range(0.0f, 1.0f))) {
        // A tap comes with Enter, which clicks the menu's main button between runs.
        if (rng.Range(0, 4) == 0) std::snprintf(line, sizeof line, "%.3f tap 640 360\n%.3f key Return\n", t, t);
        else std::snprintf(line, sizeof line, "%.3f swipe %s\n", t, swipes[rng.Range(0, 4)]);
        text += line;
    }
    return text;
}

InputScript RandomSwipes(uint64_t seed, double seconds) {
    std::string ignored;
    return InputScript::Parse(RandomSwipesText(seed, seconds), &ignored).value_or(InputScript{});
}

}  // namespace brv
