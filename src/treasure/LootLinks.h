#pragma once
// What the loot rules ask of parts of the game they do not own: the store's upgrade levels,
// the trinkets, and the pick-up rules' current sword and shield. Each answer here is what
// holds while that part is absent (store at level 0, nothing equipped, no pick-up rules);
// the parts set the answers as they join, and tests set them to try the other cases.
#include <string>

namespace brv::LootLinks {

struct Answers {
    int lootTier = 0;         // the store's loot tier: 0 coins only, 1 green gems, 2 blue, 3 red
    int chestLoot = 25;       // what a treasure chest is worth at store level 0
    bool armoryKey = false;   // the ArmoryKey trinket equipped, with trinkets enabled
    std::string swordPickUp;  // the pick-up rules' current sword template, empty while none
    std::string shieldPickUp;
};

// The answers in force; change them in place.
Answers& Current();
void RestoreDefaults();

int StoreLootTier();
int StoreChestLoot();
bool ArmoryKeyEquipped();
const std::string& CurrentSwordPickUp();
const std::string& CurrentShieldPickUp();

}  // namespace brv::LootLinks
