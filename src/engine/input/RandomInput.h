#pragma once
// Random taps and swipes from a seed, for soak runs and benchmarks: now and then a tap (it
// starts a run from staging), swipes in every direction in between. The same seed and length
// give the same input.
#include "engine/input/InputScript.h"

#include <cstdint>

namespace brv {

// The script's text: one event every 0.6 to 1.4 seconds from 0.5 s to `seconds`.
std::string RandomSwipesText(uint64_t seed, double seconds);
InputScript RandomSwipes(uint64_t seed, double seconds);

}  // namespace brv
