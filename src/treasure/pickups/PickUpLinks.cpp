/*
 * Gives pick-up code one place to ask about upgrades, potions, trinkets, collectibles and the
 * fanfare. Most answers read the one shared StandIns object, while collectibles are read from and
 * written to the ProgressManager's store.
 */
#include "treasure/pickups/PickUpLinks.h"

#include "progression/ProgressManager.h"

#include <algorithm>

namespace brv::PickUpLinks {

StandIns& Absent() {
    // Built on first use and handed out by reference, so a value set by one caller is seen by all
    // later queries.
    static StandIns standIns;
    return standIns;
}

int GetShieldBlocks() { return Absent().shieldBlocks; }
int GetSwordSwings() { return Absent().swordSwings; }
int GetShieldVisLevel() { return Absent().shieldVisLevel; }
int GetSwordVisLevel() { return Absent().swordVisLevel; }
float GetManaFactor() { return Absent().manaFactor; }

bool PowerPotionEquipped() { return Absent().powerPotionEquipped; }
float PowerPotionFactor() { return Absent().powerPotionFactor; }
bool ExtortionPotionEquipped() { return Absent().extortionPotionEquipped; }

bool TrinketFeatureEnabled() { return Absent().trinketFeatureEnabled; }
bool CrystalBallerEquipped() { return TrinketFeatureEnabled() && Absent().crystalBallerEquipped; }

bool HasCollectible(CollectibleType type) {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return false;
    const auto& owned = pm->ProgressStore.Collectibles;
    return std::find(owned.begin(), owned.end(), type) != owned.end();
}

void CollectCollectible(CollectibleType type, bool doSave) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    // A type already owned returns here, which avoids both a duplicate entry and a needless save.
    if (!pm || HasCollectible(type)) return;
    pm->ProgressStore.Collectibles.push_back(type);
    if (doSave) pm->Save();
}

FanfareRequest& LastFanfare() {
    static FanfareRequest request;
    return request;
}

void ShowCollectibleFanfare(const std::string& phrase, CollectibleType type) {
    FanfareRequest& r = LastFanfare();
    r.phrase = phrase;
    r.type = type;
    // The count tells two identical requests in a row apart, since phrase and type are
    // overwritten.
    ++r.count;
}

}  // namespace brv::PickUpLinks
