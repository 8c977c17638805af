#include "treasure/LootComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "treasure/Loot.h"
#include "treasure/Spline.h"

namespace brv {

void RegisterLootComponents(ComponentRegistry& registry) {
    registry.Register<Loot>("Loot");
    registry.Register<TreasureTrail>("TreasureTrail");
    registry.Register<Spline>("Spline");
    registry.Register<SplineNode>("SplineNode");
}

}  // namespace brv
