/*
 * Fills the registry it is given with the critter classes, each under a string equal to its class
 * name; the string is separate from the type, so renaming a class leaves it unchanged.
 */
#include "hazards/critters/CritterComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "hazards/critters/AbstractCritter.h"
#include "hazards/critters/Gork.h"
#include "hazards/critters/JellyCube.h"
#include "hazards/critters/JellyCubeBits.h"
#include "hazards/critters/Mimic.h"

namespace brv {

void RegisterCritterComponents(ComponentRegistry& registry) {
    registry.Register<AbstractCritter>("AbstractCritter");
    registry.Register<Gork>("Gork");
    registry.Register<JellyCube>("JellyCube");
    registry.Register<JellyCubeBits>("JellyCubeBits");
    registry.Register<Mimic>("Mimic");
}

}  // namespace brv
