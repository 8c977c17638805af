#include "treasure/LootComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "treasure/Loot.h"

namespace brv {

void RegisterLootComponents(ComponentRegistry& registry) {
    registry.Register<Loot>("Loot");
    registry.Register<TreasureTrail>("TreasureTrail");
}

}  // namespace brv
