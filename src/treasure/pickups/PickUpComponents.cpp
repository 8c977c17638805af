/*
 * Ties each concrete pick-up, rule manager and effect class to the string by which a component is
 * looked up.
 */
#include "treasure/pickups/PickUpComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "treasure/pickups/PowerPickups.h"
#include "treasure/pickups/PowerVisuals.h"

namespace brv {

// The strings are matched against data, so renaming a class must leave its string alone.
// AbstractPickupable is not listed, being only the base of concrete kinds.
void RegisterPickUpComponents(ComponentRegistry& registry) {
    registry.Register<PickUpRuleManager>("PickUpRuleManager");
    registry.Register<Rampage>("Rampage");
    registry.Register<Shield>("Shield");
    registry.Register<Sword>("Sword");
    registry.Register<ManaCrystal>("ManaCrystal");
    registry.Register<Collectible>("Collectible");
    registry.Register<ManaVis>("ManaVis");
    registry.Register<RampageVis>("RampageVis");
    registry.Register<SwordCoinBurst>("SwordCoinBurst");
    registry.Register<LootSparkle>("LootSparkle");
    registry.Register<ManaSparkle>("ManaSparkle");
    registry.Register<GodParticle>("GodParticle");
}

}  // namespace brv
