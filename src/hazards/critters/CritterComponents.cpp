#include "hazards/critters/CritterComponents.h"

#include "engine/templates/ComponentRegistry.h"

namespace brv {

void RegisterCritterComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace brv
