/*
 * Keeps one shared Answers object that the getters read and RestoreDefaults overwrites in place,
 * so a reference from Current stays valid while its contents change.
 */
#include "treasure/LootLinks.h"

namespace brv::LootLinks {

Answers& Current() {
    static Answers answers;
    return answers;
}

void RestoreDefaults() { Current() = Answers{}; }

int StoreLootTier() { return Current().lootTier; }
int StoreChestLoot() { return Current().chestLoot; }
bool ArmoryKeyEquipped() { return Current().armoryKey; }
const std::string& CurrentSwordPickUp() { return Current().swordPickUp; }
const std::string& CurrentShieldPickUp() { return Current().shieldPickUp; }

}  // namespace brv::LootLinks
