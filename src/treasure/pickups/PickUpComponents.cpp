#include "treasure/pickups/PickUpComponents.h"

#include "engine/templates/ComponentRegistry.h"

namespace brv {

void RegisterPickUpComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace brv
