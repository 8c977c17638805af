#include "progression/ManagedLoadout.h"

namespace brv {

// Until the potion manager answers, the default loadout's.
bool ManagedLoadout::PotionEquipped(PotionTypes kind) const { return DefaultLoadout::PotionEquipped(kind); }
void ManagedLoadout::UnequipPotion(PotionTypes kind) { DefaultLoadout::UnequipPotion(kind); }
void ManagedLoadout::UnequipAllPotions() { DefaultLoadout::UnequipAllPotions(); }
int ManagedLoadout::ValorPotionMult() const { return DefaultLoadout::ValorPotionMult(); }
float ManagedLoadout::PowerPotionFactor() const { return DefaultLoadout::PowerPotionFactor(); }
int ManagedLoadout::ExtortionMultiplier() const { return DefaultLoadout::ExtortionMultiplier(); }
float ManagedLoadout::InsaneSpeedMaxTime() const { return DefaultLoadout::InsaneSpeedMaxTime(); }
std::string ManagedLoadout::ThunderclapEffectPrefab() const { return DefaultLoadout::ThunderclapEffectPrefab(); }
std::string ManagedLoadout::ThunderclapExplosion() const { return DefaultLoadout::ThunderclapExplosion(); }
void ManagedLoadout::DischargeThunderclap(GameObject* thunderclap) { DefaultLoadout::DischargeThunderclap(thunderclap); }

}  // namespace brv
