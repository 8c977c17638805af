/*
 * Turns upgrade levels into the values a run plays with. Each store getter asks the virtual
 * UpgradeLevel and looks the result up in its own seven-step ladder, so a loadout supplies levels
 * and never the values. Current picks which loadout answers, and DefaultLoadout takes levels from
 * the progress record and the rest from plain flags.
 */
#include "progression/Loadout.h"

#include "progression/ManagedLoadout.h"
#include "progression/ProgressManager.h"

namespace brv {
namespace {

// Not owned; null means the managed loadout answers.
Loadout* inForce = nullptr;

// A value of an upgrade ladder: levels 0 to 6, and the value for any other level.
template <class T>
T Ladder(int level, const std::array<T, 7>& levels, T outside) {
    // With the ShieldBlocks ladder, level 3 gives 2, while -1 or 7 gives the outside value instead
    // of reading past the array.
    return level >= 0 && level < int(levels.size()) ? levels[size_t(level)] : outside;
}

// Potion and trinket kinds index their flags; Max and anything outside are never set.
template <class Kind, size_t N>
bool IsSet(const std::array<bool, N>& flags, Kind kind) {
    const auto i = int32_t(kind);
    return i >= 0 && size_t(i) < N && flags[size_t(i)];
}

}  // namespace

using U = UpgradeType;

// The managed loadout is built on the first call, even when another is in force, and lives until
// the program exits.
Loadout& Loadout::Current() {
    static ManagedLoadout managed;
    return inForce ? *inForce : managed;
}

void Loadout::Use(Loadout* loadout) { inForce = loadout; }

// Outside the ladder the knight still has one swing, as at level 0. RampageMultiplier likewise
// falls back to 1; the other ladders fall back to 0.
int Loadout::SwordSwings() const { return Ladder<int>(UpgradeLevel(U::Weapon), {1, 2, 2, 2, 3, 3, 3}, 1); }
int Loadout::SwordVisLevel() const { return Ladder<int>(UpgradeLevel(U::Weapon), {0, 0, 1, 1, 2, 3, 4}, 0); }
int Loadout::SwordLoot() const { return Ladder<int>(UpgradeLevel(U::Weapon), {10, 10, 10, 20, 20, 20, 30}, 0); }
int Loadout::SwordMultiplier() const { return Ladder<int>(UpgradeLevel(U::Weapon), {1, 1, 2, 2, 2, 3, 3}, 0); }
int Loadout::ShieldBlocks() const { return Ladder<int>(UpgradeLevel(U::Shield), {1, 1, 1, 2, 2, 2, 3}, 0); }
int Loadout::ShieldVisLevel() const { return Ladder<int>(UpgradeLevel(U::Shield), {0, 0, 1, 1, 2, 3, 4}, 0); }
int Loadout::ShieldMultiplier() const { return Ladder<int>(UpgradeLevel(U::Shield), {1, 2, 3, 3, 4, 5, 5}, 0); }
float Loadout::RampageDuration() const {
    return Ladder<float>(UpgradeLevel(U::Rampage), {10, 10, 12, 12, 12, 15, 15}, 0);
}
int Loadout::RampageMultiplier() const { return Ladder<int>(UpgradeLevel(U::Rampage), {1, 2, 2, 2, 3, 3, 4}, 1); }
int Loadout::RampageLoot() const { return Ladder<int>(UpgradeLevel(U::Rampage), {0, 0, 0, 10, 10, 10, 10}, 0); }
float Loadout::ManaFactor() const {
    return Ladder<float>(UpgradeLevel(U::Mana), {0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}, 0);
}
float Loadout::ManaDuration() const { return Ladder<float>(UpgradeLevel(U::Mana), {8, 8, 10, 10, 12, 12, 14}, 0); }
int Loadout::LootTier() const { return Ladder<int>(UpgradeLevel(U::Loot), {0, 0, 1, 1, 2, 2, 3}, 0); }
int Loadout::ChestLoot() const { return Ladder<int>(UpgradeLevel(U::Loot), {25, 50, 50, 75, 75, 100, 100}, 0); }

int Loadout::ValorMultiplier() const { return PotionEquipped(PotionTypes::Valor) ? ValorPotionMult() : 1; }
int Loadout::ManaMadMetabolismModifier() const { return PotionEquipped(PotionTypes::ManaMetabolism) ? 1 : 0; }

// The first entry of the type wins, and its level is returned unclamped because Ladder deals with
// levels out of range.
int DefaultLoadout::UpgradeLevel(UpgradeType type) const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return 0;
    for (const UpgradeProgress& u : pm->ProgressStore.UpgradeLevels)
        if (u.upgradeType == type) return u.UpgradeLevel;
    return 0;
}

bool DefaultLoadout::PotionEquipped(PotionTypes kind) const { return IsSet(potionsEquipped, kind); }

void DefaultLoadout::UnequipPotion(PotionTypes kind) {
    // IsSet doubles as the bounds check, so MAX or a stray kind writes nothing.
    if (IsSet(potionsEquipped, kind)) potionsEquipped[size_t(kind)] = false;
}

void DefaultLoadout::UnequipAllPotions() { potionsEquipped.fill(false); }

// Switching the feature off hides the worn flags without clearing them, so they count again once
// it is back on.
bool DefaultLoadout::IsTrinketEquipped(TrinketType kind) const {
    return trinketFeatureEnabled && IsSet(trinketsWorn, kind);
}

}  // namespace brv
