#pragma once
// The seven trinkets: their definitions, which the player owns and wears (kept in the progress
// record), and the run state of those that need one: the Monkey Paw's two extra lives and the
// Pouch O Potions' free potions.
#include "engine/scene/Component.h"
#include "progression/ProgressEnums.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

// One trinket's definition, scene data.
struct Trinket {
    std::string Name = "Name";
    std::string Description = "Description";
    int Price = 75000;  // loot
    TrinketType Type = TrinketType::Max;
    std::string IconName;

    std::string FullIconName() const { return "trinkets/" + IconName; }
};

class TrinketManager : public Component {
public:
    static inline TrinketManager* SharedInstance = nullptr;
    static constexpr int maxEquipped = 2;
    static constexpr float equipOMaticChance = 0.2f;
    static constexpr float moonMultiplier = 0.4f;

    // Listed in kind order from EquipOMatic; a kind past the end has no definition.
    std::vector<Trinket> Trinkets;
    bool TrinketFeatureEnabled = true;
    // Owned and worn, one entry per definition. Once LoadInfo has run these stand idle: the
    // record's lists are the ones read and changed (see Unlocked()/Equipped()).
    std::vector<bool> UnlockedTrinkets;
    std::vector<bool> EquippedTrinkets;
    std::map<TrinketType, const Trinket*> TrinketLookup;

    int PotionPouchInterval = 100;  // distance between the pouch's free potions
    std::vector<PotionTypes> PotionsUsed;  // drunk at the start or given by the pouch this run
    int MonkeyPawFirstDistance = 3000;
    int MonkeyPawSecondDistance = 10000;
    // What the run display announces when a trinket fires (authored through the text table).
    std::string MonkeyPawProc = "Monkey Paw!", ShieldProc = " +1 Shield!", WeaponProc = "+1 Weapon!";
    std::string ChuggedSuffix = " Chugged!";  // after the potion's name, when the pouch gives one
    bool MonkeyPawFirstRez = true;
    bool MonkeyPawSecondRez = true;
    bool PotionPouchActive = false;
    int PotionsChugged = 0;
    float RampageExtension = 1.0f;  // seconds

    // An analytics event with its parameter; may stay empty.
    std::function<void(std::string_view event, std::string_view key, std::string_view value)> OnAnalyticsEvent;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override { LoadInfo(); }
    void FixedUpdate() override;
    void OnDestroy() override;

    // Null when the kind has no definition.
    const Trinket* Definition(TrinketType kind) const;

    // Undefined kinds log "ERROR: Trinket not found." and answer false.
    bool IsTrinketEquipped(TrinketType kind) const;
    bool IsTrinketUnlocked(TrinketType kind) const;
    int NumberTrinketsEquipped() const;

    // Each is false, with nothing changed, when it cannot be done; `why` then says why.
    bool PurchaseTrinket(TrinketType kind, std::string* why = nullptr);
    void UnlockTrinket(TrinketType kind);
    // False when two are worn already (or the kind is undefined); the store screen explains.
    bool EquipTrinket(TrinketType kind, std::string* why = nullptr);
    void UnEquipTrinket(TrinketType kind);
    void ReportEquippedTrinkets() const;

    // Takes the record's lists, or gives it the manager's when it has none. Lists kept from a
    // game with fewer trinkets are padded: the new ones not owned, not worn.
    void LoadInfo();
    // After a progress reset: nothing owned or worn.
    void Reset();

    // The owned and worn lists in force: the record's once loaded.
    std::vector<bool>& Unlocked();
    std::vector<bool>& Equipped();
    const std::vector<bool>& Unlocked() const;
    const std::vector<bool>& Equipped() const;

    // ---- Monkey Paw
    bool CheckMonkeyPawRez() const;
    void ConsumeMonkeyPawRez();
    void ResetMonkeyPaw() { MonkeyPawFirstRez = MonkeyPawSecondRez = true; }

    // ---- Pouch O Potions
    void AddPotionToConsumedList(PotionTypes kind) { PotionsUsed.push_back(kind); }
    void ClearUsedPotions();
    void CheckPotionPouchActive();
    // After a resumed run, with the potion manager's pouch marks put back first: the pouch's
    // count is the potions it gave, not the ones drunk at the start, which share the used list.
    void LoadPouchOPotionsState();
    bool ChugRandomPotion();

    // The run state a run snapshot keeps, and puts back.
    struct RunState {
        bool MonkeyPawFirstRez = true;
        bool MonkeyPawSecondRez = true;
        std::vector<PotionTypes> PotionsUsed;
    };
    RunState GetRunState() const { return {MonkeyPawFirstRez, MonkeyPawSecondRez, PotionsUsed}; }
    // Restores the flags and the used list, then the pouch's count.
    void SetRunState(const RunState& state);

    // ---- Other effects
    void IncrementEquipOMatic();
    float GetMoonMultiplier() const;
    float BoneAmuletExtendRampage() const;
    void BoneAmuletReset() { RampageExtension = 1.0f; }

private:
    bool Worn(TrinketType kind) const;  // quietly false for undefined kinds
    void Save();
    void PadLists();
    bool infoLoaded = false;
};

}  // namespace brv
