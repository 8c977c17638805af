/*
 * Sets lootValue after the base reset, which could otherwise overwrite it.
 */
#include "treasure/TreasureChest.h"

#include "progression/Loadout.h"

namespace brv {

void TreasureChest::OnSpawned() {
    Loot::OnSpawned();
    lootValue = Loadout::Current().ChestLoot();
}

}  // namespace brv
