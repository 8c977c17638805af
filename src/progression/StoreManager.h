#pragma once
// The store: owns the five upgrade chains, sells their steps for loot, counts what the player
// could buy now (the store button's badge), suggests the store once to a player who never
// opened it, and answers the run's values that follow the upgrade levels.
#include "engine/scene/Component.h"
#include "progression/ProgressEnums.h"
#include "progression/UpgradeChain.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class StoreManager : public Component {
public:
    static inline StoreManager* SharedInstance = nullptr;

    // One per type Weapon to Loot, in that order.
    std::vector<UpgradeChain> UpgradeChains;
    int LootTier = -1;  // caches; -1 until computed
    int ChestLoot = -1;
    float ManaFactor = -1.0f;
    float ManaDuration = -1.0f;

    // Hooks the game connects; each may stay empty. An analytics event with its parameter.
    std::function<void(std::string_view event, std::string_view key, std::string_view value)> OnAnalyticsEvent;
    // The store suggestion's texts: a title, a body, the dismiss button and the one to the store.
    std::string NagTitle = "Did you know?";
    std::string NagText = "You can spend all that hard-earned loot to make yourself more epic!";
    std::string NagDismiss = "Meh.", NagGo = "WHERE?";
    // Shows the suggestion's dialog (its texts are the fields above); the record notes the store
    // as suggested whether or not it is connected.
    std::function<void(const StoreManager& store)> OnStoreNag;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override;

    const UpgradeChain* Chain(UpgradeType type) const;
    // Null when the chain is complete (or unknown).
    const UpgradeStep* GetNextUpgradeStep(UpgradeType type) const;
    // False, and nothing changed, when the chain is complete or the loot is short; `why` says
    // which.
    bool PurchaseUpgrade(UpgradeType type, std::string* why = nullptr);
    // `quantity` potions of a kind for their price; false, and nothing changed, when the loot is
    // short (or the kind or quantity makes no sense), `why` saying which.
    bool PurchasePotion(PotionTypes kind, int quantity, std::string* why = nullptr);
    // Things the current loot could buy now: upgrade steps and potions; trinkets and outfits
    // join with their managers.
    int NumberOfBuyables() const;
    // Whether the game master should suggest the store now: never opened, and more than 1500 loot.
    static bool StoreNagDue();
    void StoreNag();
    void ClearUpgradesCache();

    static int GetSwordSwings();
    static int GetSwordVisLevel();
    static int GetSwordLoot();
    static int GetSwordMultiplier();
    static int GetShieldBlocks();
    static int GetShieldVisLevel();
    static int GetShieldMultiplier();
    static float GetRampageDuration();
    static int GetRampageMultiplier();
    static int GetRampageLoot();
    float GetManaFactor();
    float GetManaDuration();
    int GetLootTier();
    int GetChestLoot();

    // Every chain with no step left to buy.
    bool IsFullyUpgraded() const;
};

}  // namespace brv
