#include "progression/ManagedLoadout.h"

namespace brv {

// Until the trinket manager answers, the default loadout's.
bool ManagedLoadout::TrinketFeatureEnabled() const { return DefaultLoadout::TrinketFeatureEnabled(); }
bool ManagedLoadout::IsTrinketEquipped(TrinketType kind) const { return DefaultLoadout::IsTrinketEquipped(kind); }
float ManagedLoadout::MoonMultiplier() const { return DefaultLoadout::MoonMultiplier(); }
bool ManagedLoadout::MonkeyPawOffersResurrection() const { return DefaultLoadout::MonkeyPawOffersResurrection(); }
void ManagedLoadout::IncrementEquipOMatic() { DefaultLoadout::IncrementEquipOMatic(); }
float ManagedLoadout::BoneAmuletExtendRampage() const { return DefaultLoadout::BoneAmuletExtendRampage(); }
void ManagedLoadout::BoneAmuletReset() { DefaultLoadout::BoneAmuletReset(); }
void ManagedLoadout::ClearTrinketPotionsUsed() { DefaultLoadout::ClearTrinketPotionsUsed(); }

}  // namespace brv
