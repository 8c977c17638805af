#include "hazards/traps/TrapComponents.h"

#include "engine/templates/ComponentRegistry.h"

namespace brv {

void RegisterTrapComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace brv
