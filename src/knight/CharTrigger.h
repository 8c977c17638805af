#pragma once
// Marker on the knight's own trigger object: volumes on the path recognise the knight by it.
#include "engine/scene/Component.h"

namespace brv {

class CharTrigger : public Component {};

}  // namespace brv
