// The Pouch O Potions: free potions along the way, never one kind twice in a run.
#include "core/Log.h"
#include "core/Random.h"
#include "knight/Character.h"
#include "progression/Loadout.h"
#include "progression/PotionManager.h"
#include "progression/TrinketManager.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>
#include <utility>

namespace brv {

void TrinketManager::CheckPotionPouchActive() {
    bool anyPotion = false;
    for (int32_t k = 0; k < int32_t(PotionTypes::MAX); ++k) anyPotion |= Loadout::Current().PotionEquipped(PotionTypes(k));
    PotionPouchActive = Worn(TrinketType::PouchOPotions) && anyPotion;
}

void TrinketManager::LoadPouchOPotionsState() {
    const PotionManager* potions = PotionManager::SharedInstance;
    int given = 0;
    for (size_t i = 0; i < PotionsUsed.size(); ++i) {
        const PotionTypes kind = PotionsUsed[i];
        const size_t k = size_t(kind);
        const bool marked = potions && k < potions->TrinketEquippedPotions.size() && potions->TrinketEquippedPotions[k];
        // A not-dying potion spent on a resurrection has lost its mark. The start's drinks come
        // first, in kind order, and the pouch needs one of them: past the first entry it was the
        // pouch's.
        if (marked || (kind == PotionTypes::NotDying && i > 0)) ++given;
    }
    PotionsChugged = given;
}

bool TrinketManager::ChugRandomPotion() {
    PotionManager* potions = PotionManager::SharedInstance;
    if (!potions) return false;
    // Each kind still to give, with the weights summed up to it.
    std::vector<std::pair<PotionTypes, float>> left;
    float total = 0.0f;
    for (const Potion& p : potions->Potions) {
        if (std::find(PotionsUsed.begin(), PotionsUsed.end(), p.Type) != PotionsUsed.end()) continue;
        total += potions->CalcPotionWeight(p.Type);
        left.emplace_back(p.Type, total);
        Log::Info("POUCH O POTIONS Weight for " + PotionManager::PotionName(p.Type) + ": " + std::to_string(total));
    }
    if (left.empty()) return false;
    // The free potion shapes the run, so the run's stream draws it.
    const float r = GameRandom().Range(0.0f, total);
    Log::Info("POUCH O POTIONS Roll: " + std::to_string(r));
    // Past every total only when the weights are not numbers: the last kind left, never one
    // given already.
    PotionTypes kind = left.back().first;
    for (const auto& [k, upTo] : left)
        if (upTo >= r) {
            kind = k;
            break;
        }
    potions->TrinketEquipPotion(kind);
    PotionsUsed.push_back(kind);
    RunDisplayLinks::TriggerProc(PotionManager::PotionName(kind) + ChuggedSuffix);
    if (Character* knight = Character::SharedInstance) {
        if (kind == PotionTypes::Fireball) knight->SpawnFirePotion();
        if (kind == PotionTypes::Thunderclap) knight->SpawnThunderclap();
    }
    ++PotionsChugged;
    return true;
}

}  // namespace brv
