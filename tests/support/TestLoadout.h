#pragma once
// A loadout of the test's own, in force while it lives: the default answers until the test
// changes them, and nothing left over for the next test. Keep it alive until the game is gone.
#include "progression/Loadout.h"
#include "progression/ProgressManager.h"

namespace brv::testing {

class TestLoadout : public DefaultLoadout {
public:
    TestLoadout() { Loadout::Use(this); }
    ~TestLoadout() override { Loadout::Use(nullptr); }
    TestLoadout(const TestLoadout&) = delete;
    TestLoadout& operator=(const TestLoadout&) = delete;

    void SetPotion(PotionTypes kind, bool equipped) { potionsEquipped[size_t(kind)] = equipped; }
    void SetTrinket(TrinketType kind, bool worn) { trinketsWorn[size_t(kind)] = worn; }
};

// As if the player had bought the chain up to that level.
inline void SetUpgradeLevel(ProgressManager& pm, UpgradeType type, int level) {
    pm.GetUpgradeLevelForChainType(type);
    for (UpgradeProgress& u : pm.ProgressStore.UpgradeLevels)
        if (u.upgradeType == type) u.UpgradeLevel = level;
}

}  // namespace brv::testing
