// The Pouch O Potions: free potions along the way, never one kind twice in a run.
#include "progression/Loadout.h"
#include "progression/TrinketManager.h"

namespace brv {

void TrinketManager::CheckPotionPouchActive() {
    bool anyPotion = false;
    for (int32_t k = 0; k < int32_t(PotionTypes::MAX); ++k) anyPotion |= Loadout::Current().PotionEquipped(PotionTypes(k));
    PotionPouchActive = Worn(TrinketType::PouchOPotions) && anyPotion;
}

bool TrinketManager::ChugRandomPotion() { return false; }

}  // namespace brv
