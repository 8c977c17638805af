#pragma once
// The loadout the game plays with: the potion, trinket and outfit managers answer when the scene
// has them; without one, its part falls back to the default answers (nothing drunk or worn, the
// default outfit). Each manager's part lives in its own file.
#include "progression/Loadout.h"

namespace brv {

class ManagedLoadout : public DefaultLoadout {
public:
    // ---- Potions (ManagedLoadoutPotions.cpp).
    bool PotionEquipped(PotionTypes kind) const override;
    void UnequipPotion(PotionTypes kind) override;
    void UnequipAllPotions() override;
    int ValorPotionMult() const override;
    float PowerPotionFactor() const override;
    int ExtortionMultiplier() const override;
    float InsaneSpeedMaxTime() const override;
    std::string ThunderclapEffectPrefab() const override;
    std::string ThunderclapExplosion() const override;
    void DischargeThunderclap(GameObject* thunderclap) override;
    const Material* PotionBottleMaterial() const override;
    // The trinket manager keeps the list; until it answers, a no-op (ManagedLoadoutPotions.cpp).
    void AddPotionToConsumedList(PotionTypes kind) override;

    // ---- Trinkets (ManagedLoadoutTrinkets.cpp).
    bool TrinketFeatureEnabled() const override;
    bool IsTrinketEquipped(TrinketType kind) const override;
    float MoonMultiplier() const override;
    bool MonkeyPawOffersResurrection() const override;
    void ConsumeMonkeyPawRez() override;
    void ResetMonkeyPaw() override;
    void CheckPotionPouchActive() override;
    void ReportEquippedTrinkets() override;
    void IncrementEquipOMatic() override;
    float BoneAmuletExtendRampage() const override;
    void BoneAmuletReset() override;
    void ClearTrinketPotionsUsed() override;

    // ---- Outfits (ManagedLoadoutSkin.cpp).
    SkinTypes CurrentSkin() const override;
};

}  // namespace brv
