/*
 * Sells upgrades and potions, counts what the player can afford and answers what the upgrades are
 * worth. Configure loads the chains. GetNextUpgradeStep combines them with the level held by
 * ProgressManager, and the purchase, the count and the completeness test all build on it. The
 * effect getters read the current Loadout, and four of them keep their result until
 * ClearUpgradesCache. PurchaseUpgrade makes that call itself; any other change to those values has
 * to do so too.
 */
#include "progression/StoreManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "engine/templates/FieldReader.h"
#include "progression/Loadout.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/TrinketManager.h"
#include "progression/SkinManager.h"
#include "services/AudioManager.h"
#include "treasure/pickups/PickUpRuleManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool StoreManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Text("NagTitle", NagTitle);
    r.Text("NagText", NagText);
    r.Text("NagDismiss", NagDismiss);
    r.Text("NagGo", NagGo);
    const nlohmann::json* list = r.Find("UpgradeChains");
    // Without a list the chains stay as they are, and only the texts above decide the result.
    if (!list) return r.Ok();
    if (!list->is_array()) {
        r.Fail("UpgradeChains", "a list of upgrade chains");
        return false;
    }
    // Collected aside, so UpgradeChains is replaced only once all the chains have passed.
    std::vector<UpgradeChain> chains;
    for (size_t i = 0; i < list->size() && r.Ok(); ++i) {
        const std::string at = "UpgradeChains[" + std::to_string(i) + "]";
        if (!(*list)[i].is_object()) {
            r.Require(false, at + " must be an object");
            break;
        }
        // Two error texts, because a chain can fail through its reader or through its own checks.
        // The chain's own reason is preferred, and the reader's is used when that is empty.
        std::string inner, why;
        FieldReader c((*list)[i], &inner);
        UpgradeChain chain;
        if (!chain.Read(c, &why)) {
            r.Require(false, at + ": " + (why.empty() ? inner : why));
            break;
        }
        // The type is the index plus one: index 0 must be Weapon (1) and index 4 must be Loot (5).
        const auto expected = UpgradeType(int32_t(i) + 1);
        r.Require(chain.upgradeType == expected, at + " must be the " + std::string(EnumName(expected)) +
                                                     " chain (the chains go Weapon, Shield, Mana, Rampage, Loot)");
        chains.push_back(std::move(chain));
    }
    // The count is judged only if nothing failed before. Otherwise a chain that broke the loop
    // early would also be reported as a short list.
    r.Require(!r.Ok() || chains.size() == 5, "UpgradeChains must list the five chains Weapon to Loot");
    if (!r.Ok()) return false;
    UpgradeChains = std::move(chains);
    return true;
}

// Leaves the pointer alone if another instance has taken it over.
void StoreManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

const UpgradeChain* StoreManager::Chain(UpgradeType type) const {
    for (const UpgradeChain& c : UpgradeChains)
        if (c.upgradeType == type) return &c;
    return nullptr;
}

// The level counts the steps already bought, so it is also the index of the next one. With three
// steps, level 0 gives the first, level 2 the last and level 3 null. The pointer leads into
// UpgradeChains and is valid until that list is replaced.
const UpgradeStep* StoreManager::GetNextUpgradeStep(UpgradeType type) const {
    const UpgradeChain* chain = Chain(type);
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!chain || !pm) return nullptr;
    const int level = pm->GetUpgradeLevelForChainType(type);
    if (level < 0 || level >= int(chain->UpgradeSteps.size())) return nullptr;
    return &chain->UpgradeSteps[size_t(level)];
}

// Asks each chain from Weapon to Loot for a next step; a single one left is enough for false.
bool StoreManager::IsFullyUpgraded() const {
    for (int t = int(UpgradeType::Weapon); t <= int(UpgradeType::Loot); ++t)
        if (GetNextUpgradeStep(UpgradeType(t))) return false;
    return true;
}

// Buys the next step of one chain. The refusals come first and change nothing; after the level has
// gone up, everything that depends on it is refreshed before the events and the save.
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
    // The step fetched above is still the one bought. Asking GetNextUpgradeStep again here would
    // give the step after it, because the level has moved on.
    const std::string stepName = step->Name;
    Log::Info("New upgrade level for type " + std::string(EnumName(type)) + ": " +
              std::to_string(pm->GetUpgradeLevelForChainType(type)));
    // Sword and shield pick-ups look as their levels say.
    if (PickUpRuleManager* rules = PickUpRuleManager::SharedInstance) rules->RebuildPickUpSpawnPool();
    // The cached values were worked out from the old level and would otherwise go on being
    // returned.
    ClearUpgradesCache();
    // Tested after the level went up, so buying the last open step is what triggers it. A finished
    // chain is refused at the top, so it does not trigger again.
    if (IsFullyUpgraded()) {
        if (OnAnalyticsEvent) OnAnalyticsEvent("Fully Upgraded", "", "");
        pm->AddProgressToAchievement("A-19", 1, true);
    }
    AudioManager::Play("Buystuff_02");
    if (OnAnalyticsEvent) OnAnalyticsEvent("Upgrade Purchased", "Upgrade", stepName);
    // Saved at the end, so that the new level and any achievement progress go into the same save.
    pm->Save();
    return true;
}

bool StoreManager::PurchasePotion(PotionTypes kind, int quantity, std::string* why) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    PotionManager* potions = PotionManager::SharedInstance;
    const Potion* potion = potions ? potions->GetPotionByType(kind) : nullptr;
    if (!pm || !potion) {
        if (why) *why = "there is no " + std::string(EnumName(kind)) + " potion for sale";
        return false;
    }
    // A quantity of 0 or less would sell nothing, or pay the player for potions taken away.
    if (quantity <= 0) {
        if (why) *why = "a purchase is of one potion or more";
        return false;
    }
    // Multiplied in 64 bits, as the product can pass the range of int: 50000 potions at 50000 each
    // come to 2500000000, above 2147483647. A wrapped price could look affordable.
    const int64_t price = int64_t(potion->Cost) * quantity;
    if (price > pm->GetCurrentLoot()) {
        if (why)
            *why = "not enough loot for " + std::to_string(quantity) + " " + potion->PotionName + ": it costs " +
                   std::to_string(price) + ", there is " + std::to_string(pm->GetCurrentLoot());
        return false;
    }
    potions->AddPotionToInventory(kind, quantity);
    // Narrowing to int comes after the test above, so the price is no larger than the loot held.
    pm->SpendLoot(int(price), true);
    AudioManager::Play("Buystuff_02");
    if (OnAnalyticsEvent) OnAnalyticsEvent("Potion Purchased", "Potion", PotionManager::PotionName(kind));
    return true;
}

// Counts things that could be bought one at a time, each measured against the whole loot. With 100
// loot and two potions at 80 each the result is 2, although only one of them could be paid for.
int StoreManager::NumberOfBuyables() const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return 0;
    int n = 0;
    // A chain adds at most one, for its next step; later steps do not count even if the loot would
    // cover them.
    for (int t = int(UpgradeType::Weapon); t <= int(UpgradeType::Loot); ++t)
        if (const UpgradeStep* step = GetNextUpgradeStep(UpgradeType(t)); step && step->Cost <= pm->GetCurrentLoot())
            ++n;
    if (const PotionManager* potions = PotionManager::SharedInstance)
        for (const Potion& p : potions->Potions)
            if (p.Cost <= pm->GetCurrentLoot()) ++n;
    // The trinkets not owned yet, all but the Equip-O-Matic.
    if (const TrinketManager* trinkets = TrinketManager::SharedInstance)
        for (int32_t t = int32_t(TrinketType::PouchOPotions); t < int32_t(TrinketType::Max); ++t)
            if (const Trinket* trinket = trinkets->Definition(TrinketType(t));
                trinket && !trinkets->IsTrinketUnlocked(TrinketType(t)) && trinket->Price <= pm->GetCurrentLoot())
                ++n;
    // The outfits for sale (the default one is owned from the start).
    if (const SkinManager* skins = SkinManager::SharedInstance) {
        // The same manager as pm, which was found non-null above, but reached without const for
        // the IsSkinUnlocked call.
        ProgressManager& progress = *ProgressManager::SharedInstance;
        // Both ends are included, so an outfit type placed after DreadKnight is not counted until
        // this bound moves.
        for (int t = int(SkinTypes::MayorKnight); t <= int(SkinTypes::DreadKnight); ++t)
            if (!progress.IsSkinUnlocked(SkinTypes(t)) && skins->SkinPrice(SkinTypes(t)) <= progress.GetCurrentLoot())
                ++n;
    }
    return n;
}

bool StoreManager::StoreNagDue() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    // Strictly more than 1500: a player with exactly 1500 is not nagged yet.
    return pm && !pm->ProgressStore.StoreVisited && pm->ProgressStore.CurrentLoot > 1500;
}

// Marks the store as visited before calling the handler, so the nag counts as given even when no
// handler is set.
void StoreManager::StoreNag() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    pm->SetStoreVisited(true);
    if (OnStoreNag) OnStoreNag(*this);
}

// A negative number marks a value as not worked out yet, and the getters below test for it. This
// works as long as the real values are zero or more.
void StoreManager::ClearUpgradesCache() {
    LootTier = ChestLoot = -1;
    ManaFactor = ManaDuration = -1.0f;
}

// These getters keep nothing and ask the current Loadout on each call, so ClearUpgradesCache does
// not concern them.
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

// Worked out on the first call after a clear and then returned as stored, even if the Loadout
// changes in between.
float StoreManager::GetManaFactor() {
    if (ManaFactor < 0) ManaFactor = Loadout::Current().ManaFactor();
    return ManaFactor;
}
float StoreManager::GetManaDuration() {
    if (ManaDuration < 0) ManaDuration = Loadout::Current().ManaDuration();
    return ManaDuration;
}
// A tier of 0 counts as stored, since only negative values are worked out again.
int StoreManager::GetLootTier() {
    if (LootTier < 0) LootTier = Loadout::Current().LootTier();
    return LootTier;
}
int StoreManager::GetChestLoot() {
    if (ChestLoot < 0) ChestLoot = Loadout::Current().ChestLoot();
    return ChestLoot;
}

}  // namespace brv
