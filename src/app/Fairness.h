#pragma once
// --fairness N: the perfect autopilot (or the skill the command line asks for) plays N seeds
// headless from --seed on, each for --seconds (300 by default), in several processes at once,
// and one report says where it died.
#include "app/CommandLine.h"

namespace brv {

int RunFairness(const CommandLine& cl);

}  // namespace brv
