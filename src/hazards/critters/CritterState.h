#pragma once
// The gork's state machine: it wanders its patrol loop, stops short when it notices the
// knight, then charges; None stands still.
#include "core/EnumNames.h"

#include <cstdint>

namespace brv {

enum class CritterState : int32_t { None = 0, Wandering = 1, TargetAlert = 2, Attacking = 3 };
BRV_ENUM_NAMES(CritterState, "None", "Wandering", "TargetAlert", "Attacking");

}  // namespace brv
