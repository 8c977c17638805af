#include "treasure/TreasureChest.h"

#include "treasure/LootLinks.h"

namespace brv {

void TreasureChest::OnSpawned() {
    Loot::OnSpawned();
    lootValue = LootLinks::StoreChestLoot();
}

}  // namespace brv
