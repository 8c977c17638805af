/*
 * Ties the type names written in scene data to the treasure component classes, so a string changed
 * here no longer matches data that still uses the old name.
 */
#include "treasure/LootComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "treasure/Scatter.h"
#include "treasure/Spline.h"
#include "treasure/TreasureChest.h"

namespace brv {

void RegisterLootComponents(ComponentRegistry& registry) {
    registry.Register<Loot>("Loot");
    registry.Register<TreasureChest>("TreasureChest");
    registry.Register<TreasureTrail>("TreasureTrail");
    registry.Register<LootRuleManager>("LootRuleManager");
    registry.Register<Scatter>("Scatter");
    registry.Register<Spline>("Spline");
    registry.Register<SplineNode>("SplineNode");
}

}  // namespace brv
