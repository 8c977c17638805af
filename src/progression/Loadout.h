#pragma once
// What the player brings into a run: the store's upgrades bought, the potions drunk, the
// trinkets and the outfit worn. Every part of the run asks here, through the loadout in force.
//
// The store's values follow a fixed ladder per upgrade chain; only the chain's level comes from
// the loadout. The game plays with the managed loadout (ManagedLoadout.h): the levels are the
// progress record's, and the potion, trinket and outfit managers answer for their parts. Tests
// put a loadout of their own in force to play them.
#include "progression/ProgressEnums.h"

#include <array>
#include <cstddef>
#include <string>

namespace brv {

class GameObject;
struct Material;

class Loadout {
public:
    virtual ~Loadout() = default;

    // The loadout the game reads: the one put in force last, else the default one.
    static Loadout& Current();
    // Puts `loadout` in force (not owned: it must outlive its time in force); nullptr puts the
    // default one back.
    static void Use(Loadout* loadout);

    // ---- Store: the upgrade chains' levels and what each level is worth.
    virtual int UpgradeLevel(UpgradeType type) const = 0;

    int SwordSwings() const;
    int SwordVisLevel() const;  // the sword's look, for the knight's model and the pick-up
    int SwordLoot() const;      // a critter's loot when smashed by the sword
    int SwordMultiplier() const;
    int ShieldBlocks() const;
    int ShieldVisLevel() const;
    int ShieldMultiplier() const;  // an obstacle's or trap's multiplier increment when shielded
    float RampageDuration() const;  // seconds
    int RampageMultiplier() const;
    int RampageLoot() const;  // an obstacle's or trap's loot when rampaged
    float ManaFactor() const;  // how much shorter the gaps between mana crystals are
    float ManaDuration() const;  // seconds
    int LootTier() const;  // 0 coins only, 1 green gems, 2 blue, 3 red
    int ChestLoot() const;

    // ---- Potions: equipped before the run, in force for all of it.
    virtual bool PotionEquipped(PotionTypes kind) const = 0;
    virtual void UnequipPotion(PotionTypes kind) = 0;
    virtual void UnequipAllPotions() = 0;
    virtual int ValorPotionMult() const = 0;
    virtual float PowerPotionFactor() const = 0;  // the share cut from the gaps between pick-ups
    virtual int ExtortionMultiplier() const = 0;
    virtual float InsaneSpeedMaxTime() const = 0;
    // Templates of the thunderclap companion and of its strike.
    virtual std::string ThunderclapEffectPrefab() const = 0;
    virtual std::string ThunderclapExplosion() const = 0;
    // The thunderclap companion lets its charge go (its recharge starts again).
    virtual void DischargeThunderclap(GameObject* thunderclap) = 0;
    // The look of the bottle the knight drinks from; null keeps the bottle's own.
    virtual const Material* PotionBottleMaterial() const = 0;

    // What a multiplier increment is multiplied by: 1 without the valor potion.
    int ValorMultiplier() const;
    // How many crystals fewer mana madness needs.
    int ManaMadMetabolismModifier() const;

    // ---- Trinkets.
    virtual bool TrinketFeatureEnabled() const = 0;
    // Worn, and trinkets enabled.
    virtual bool IsTrinketEquipped(TrinketType kind) const = 0;
    virtual float MoonMultiplier() const = 0;  // on the knight's way down; 1 without the slippers' lift
    virtual bool MonkeyPawOffersResurrection() const = 0;
    virtual void ConsumeMonkeyPawRez() = 0;  // a resurrection the paw paid for
    // The run starts: the paw's lives back, the pouch ready, the worn trinkets reported.
    virtual void ResetMonkeyPaw() = 0;
    virtual void CheckPotionPouchActive() = 0;
    virtual void ReportEquippedTrinkets() = 0;
    virtual void IncrementEquipOMatic() = 0;  // after every smash
    virtual float BoneAmuletExtendRampage() const = 0;  // seconds a rampage smash adds
    virtual void BoneAmuletReset() = 0;
    virtual void ClearTrinketPotionsUsed() = 0;
    // A potion drunk in this run, for the potion pouch's list of what it no longer gives.
    virtual void AddPotionToConsumedList(PotionTypes kind) = 0;

    // ---- Outfits.
    virtual SkinTypes CurrentSkin() const = 0;
};

// The answers without the potion, trinket and outfit managers: its fields stand in for them;
// tests set them.
class DefaultLoadout : public Loadout {
public:
    std::array<bool, size_t(PotionTypes::MAX)> potionsEquipped{};
    int valorPotionMult = 2;
    float powerPotionFactor = 0.25f;
    int extortionMultiplier = 3;
    float insaneSpeedMaxTime = 25.0f;
    bool trinketFeatureEnabled = true;
    std::array<bool, size_t(TrinketType::Max)> trinketsWorn{};
    SkinTypes skin = SkinTypes::Brevarion;

    // The progress record's level; 0 without a record or an entry (reading adds none).
    int UpgradeLevel(UpgradeType type) const override;

    bool PotionEquipped(PotionTypes kind) const override;
    void UnequipPotion(PotionTypes kind) override;
    void UnequipAllPotions() override;
    int ValorPotionMult() const override { return valorPotionMult; }
    float PowerPotionFactor() const override { return powerPotionFactor; }
    int ExtortionMultiplier() const override { return extortionMultiplier; }
    float InsaneSpeedMaxTime() const override { return insaneSpeedMaxTime; }
    std::string ThunderclapEffectPrefab() const override { return {}; }
    std::string ThunderclapExplosion() const override { return {}; }
    void DischargeThunderclap(GameObject*) override {}
    const Material* PotionBottleMaterial() const override { return nullptr; }

    bool TrinketFeatureEnabled() const override { return trinketFeatureEnabled; }
    bool IsTrinketEquipped(TrinketType kind) const override;
    float MoonMultiplier() const override { return 1.0f; }
    bool MonkeyPawOffersResurrection() const override { return false; }
    void ConsumeMonkeyPawRez() override {}
    void ResetMonkeyPaw() override {}
    void CheckPotionPouchActive() override {}
    void ReportEquippedTrinkets() override {}
    void IncrementEquipOMatic() override {}
    float BoneAmuletExtendRampage() const override { return 0.0f; }
    void BoneAmuletReset() override {}
    void ClearTrinketPotionsUsed() override {}
    void AddPotionToConsumedList(PotionTypes) override {}

    SkinTypes CurrentSkin() const override { return skin; }
};

}  // namespace brv
