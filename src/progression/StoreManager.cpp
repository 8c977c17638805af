#include "progression/StoreManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "engine/templates/FieldReader.h"
#include "progression/Loadout.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "services/AudioManager.h"
#include "treasure/pickups/PickUpRuleManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool StoreManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    const nlohmann::json* list = r.Find("UpgradeChains");
    if (!list) return r.Ok();
    if (!list->is_array()) {
        r.Fail("UpgradeChains", "a list of upgrade chains");
        return false;
    }
    std::vector<UpgradeChain> chains;
    for (size_t i = 0; i < list->size() && r.Ok(); ++i) {
        const std::string at = "UpgradeChains[" + std::to_string(i) + "]";
        if (!(*list)[i].is_object()) {
            r.Require(false, at + " must be an object");
            break;
        }
        std::string inner, why;
        FieldReader c((*list)[i], &inner);
        UpgradeChain chain;
        if (!chain.Read(c, &why)) {
            r.Require(false, at + ": " + (why.empty() ? inner : why));
            break;
        }
        const auto expected = UpgradeType(int32_t(i) + 1);
        r.Require(chain.upgradeType == expected, at + " must be the " + std::string(EnumName(expected)) +
                                                     " chain (the chains go Weapon, Shield, Mana, Rampage, Loot)");
        chains.push_back(std::move(chain));
    }
    r.Require(!r.Ok() || chains.size() == 5, "UpgradeChains must list the five chains Weapon to Loot");
    if (!r.Ok()) return false;
    UpgradeChains = std::move(chains);
    return true;
}

void StoreManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

const UpgradeChain* StoreManager::Chain(UpgradeType type) const {
    for (const UpgradeChain& c : UpgradeChains)
        if (c.upgradeType == type) return &c;
    return nullptr;
}

const UpgradeStep* StoreManager::GetNextUpgradeStep(UpgradeType type) const {
    const UpgradeChain* chain = Chain(type);
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!chain || !pm) return nullptr;
    const int level = pm->GetUpgradeLevelForChainType(type);
    if (level < 0 || level >= int(chain->UpgradeSteps.size())) return nullptr;
    return &chain->UpgradeSteps[size_t(level)];
}

bool StoreManager::IsFullyUpgraded() const {
    for (int t = int(UpgradeType::Weapon); t <= int(UpgradeType::Loot); ++t)
        if (GetNextUpgradeStep(UpgradeType(t))) return false;
    return true;
}

bool StoreManager::PurchaseUpgrade(UpgradeType type, std::string* why) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    const UpgradeStep* step = GetNextUpgradeStep(type);
    if (!pm || !step) {
        if (why) *why = "the " + std::string(EnumName(type)) + " chain is complete";
        return false;
    }
    if (!pm->PurchaseUpgradeForChainType(type, step->Cost, false)) {
        if (why)
            *why = "not enough loot for " + step->Name + ": it costs " + std::to_string(step->Cost) + ", there is " +
                   std::to_string(pm->GetCurrentLoot());
        return false;
    }
    const std::string stepName = step->Name;
    Log::Info("New upgrade level for type " + std::string(EnumName(type)) + ": " +
              std::to_string(pm->GetUpgradeLevelForChainType(type)));
    // Sword and shield pick-ups look as their levels say.
    if (PickUpRuleManager* rules = PickUpRuleManager::SharedInstance) rules->RebuildPickUpSpawnPool();
    ClearUpgradesCache();
    if (IsFullyUpgraded()) {
        if (OnAnalyticsEvent) OnAnalyticsEvent("Fully Upgraded", "", "");
        pm->AddProgressToAchievement("A-19", 1, true);
    }
    AudioManager::Play("Buystuff_02");
    if (OnAnalyticsEvent) OnAnalyticsEvent("Upgrade Purchased", "Upgrade", stepName);
    pm->Save();
    return true;
}

int StoreManager::NumberOfBuyables() const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return 0;
    int n = 0;
    for (int t = int(UpgradeType::Weapon); t <= int(UpgradeType::Loot); ++t)
        if (const UpgradeStep* step = GetNextUpgradeStep(UpgradeType(t)); step && step->Cost <= pm->GetCurrentLoot())
            ++n;
    // The outfits for sale (the default one is owned from the start).
    if (const SkinManager* skins = SkinManager::SharedInstance) {
        ProgressManager& progress = *ProgressManager::SharedInstance;
        for (int t = int(SkinTypes::MayorKnight); t <= int(SkinTypes::DreadKnight); ++t)
            if (!progress.IsSkinUnlocked(SkinTypes(t)) && skins->SkinPrice(SkinTypes(t)) <= progress.GetCurrentLoot())
                ++n;
    }
    return n;
}

void StoreManager::StoreNag() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    pm->SetStoreVisited(true);
    if (OnStoreNag) OnStoreNag("Did you know?", "You can spend all that hard-earned loot to make yourself more epic!");
}

void StoreManager::ClearUpgradesCache() {
    LootTier = ChestLoot = -1;
    ManaFactor = ManaDuration = -1.0f;
}

int StoreManager::GetSwordSwings() { return Loadout::Current().SwordSwings(); }
int StoreManager::GetSwordVisLevel() { return Loadout::Current().SwordVisLevel(); }
int StoreManager::GetSwordLoot() { return Loadout::Current().SwordLoot(); }
int StoreManager::GetSwordMultiplier() { return Loadout::Current().SwordMultiplier(); }
int StoreManager::GetShieldBlocks() { return Loadout::Current().ShieldBlocks(); }
int StoreManager::GetShieldVisLevel() { return Loadout::Current().ShieldVisLevel(); }
int StoreManager::GetShieldMultiplier() { return Loadout::Current().ShieldMultiplier(); }
float StoreManager::GetRampageDuration() { return Loadout::Current().RampageDuration(); }
int StoreManager::GetRampageMultiplier() { return Loadout::Current().RampageMultiplier(); }
int StoreManager::GetRampageLoot() { return Loadout::Current().RampageLoot(); }

float StoreManager::GetManaFactor() {
    if (ManaFactor < 0) ManaFactor = Loadout::Current().ManaFactor();
    return ManaFactor;
}
float StoreManager::GetManaDuration() {
    if (ManaDuration < 0) ManaDuration = Loadout::Current().ManaDuration();
    return ManaDuration;
}
int StoreManager::GetLootTier() {
    if (LootTier < 0) LootTier = Loadout::Current().LootTier();
    return LootTier;
}
int StoreManager::GetChestLoot() {
    if (ChestLoot < 0) ChestLoot = Loadout::Current().ChestLoot();
    return ChestLoot;
}

}  // namespace brv
