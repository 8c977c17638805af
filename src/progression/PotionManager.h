#pragma once
// The potions: their definitions (names, texts, prices), the stock kept in the progress record,
// what is equipped for the next run, the drinking at the run's start, the daily free potion and
// the tuning the run reads while a potion is in force.
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "progression/Progress.h"
#include "progression/ProgressEnums.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

// One kind's definition, authored in the potion manager's list.
struct Potion {
    PotionTypes Type = PotionTypes::NotDying;
    std::string PotionName;
    std::string PotionDescription;
    int Cost = 0;  // loot
};

class PotionManager : public Component {
public:
    using PotionTypes = brv::PotionTypes;

    static inline PotionManager* SharedInstance = nullptr;

    std::vector<Potion> Potions;  // in kind order; every draw walks it in this order
    std::map<PotionTypes, const Potion*> PotionLookup;
    std::vector<bool> EquippedPotions;         // index = kind
    std::vector<bool> TrinketEquippedPotions;  // equipped for free by the potion pouch
    std::vector<PotionInventory> PotionQuantities;  // the record's stock, re-read after each change
    Material PotionMaterial;  // the bottle's look
    Material mypotionmat;     // its copy, tinted per kind
    float InsaneSpeedMaxTime = 25.0f;
    int ValorPotionMult = 2;
    float PowerPotionFactor = 0.25f;
    int ExtortionMultiplier = 3;
    float FireballRechargeTime = 7.0f;
    float ThunderclapRechargeTime = 10.0f;
    std::string ThunderclapEffectPrefab;
    std::string ThunderclapExplosion;
    std::string ThunderclapRefresh;
    // The daily gift's box; {0} in the text stands for the potion's name.
    std::string FreePotionHeader = "First run of the day!";
    std::string FreePotionText = "Have a free {0}! On the house.";
    std::string FreePotionButton = "Woohoo!";

    // Shows the promotion service's advertisement; empty until that service connects it.
    std::function<void()> ShowAd;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    int GetPotionCost(PotionTypes kind) const;
    // Texts of the kind's definition; empty without a manager or a definition.
    static std::string PotionName(PotionTypes kind);
    static std::string PotionDescription(PotionTypes kind);
    const Potion* GetPotionByType(PotionTypes kind) const;
    bool IsPotionEquipped(PotionTypes kind) const;
    bool IsTrinketEquipped(PotionTypes kind) const;
    int GetPotionQuantity(PotionTypes kind) const;
    void AddPotionToInventory(PotionTypes kind, int n);
    // Takes one from the stock, unless the pouch gave it.
    void ConsumePotion(PotionTypes kind);
    void EquipPotion(PotionTypes kind);
    void UnequipPotion(PotionTypes kind);
    // Equipped for free: no stock used, no drinking shown.
    void TrinketEquipPotion(PotionTypes kind);
    void ConsumeAndUnequipPotion(PotionTypes kind);
    void UnequipAllPotions();
    // The run's start: one of each equipped kind is drunk; they stay equipped for the run.
    void ConsumeEquippedPotions();
    void RebuildPotionQuantitiesCache();
    int ManaMadMetabolismModifier() const;
    // Cheaper potions weigh more: 1 / (cost / 1000)^1.5.
    float CalcPotionWeight(PotionTypes kind) const;
    PotionTypes WeightedRandomPotion() const;
    // The first run of the day's present.
    void FirstRunFreePotionPopup();
    void SetPotionColor(PotionTypes kind);
    static glm::vec4 PotionColor(PotionTypes kind);

private:
    void BuildLookup();
    static bool IsKind(PotionTypes kind) { return int32_t(kind) >= 0 && int32_t(kind) < int32_t(PotionTypes::MAX); }
};

}  // namespace brv
