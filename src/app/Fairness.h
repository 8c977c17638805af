#pragma once
// --fairness N: the perfect autopilot plays seeds 1..N headless, each for --seconds (300 by
// default), in several processes at once, and one report says where it died.
#include "app/CommandLine.h"

namespace brv {

int RunFairness(const CommandLine& cl);

}  // namespace brv
