#pragma once
// What the pick-ups ask of parts of the game they do not own: the store's upgrade values, the
// potions and trinkets worn, the progress record's collectibles and the collectible fanfare.
// While the store, potions, trinkets and fanfare are absent the answers come from StandIns:
// the store at level 0, nothing worn or drunk. Tests set them to play those parts.
#include "progression/ProgressEnums.h"

#include <string>

namespace brv::PickUpLinks {

struct StandIns {
    // The store's values at upgrade level 0.
    int shieldBlocks = 1;
    int swordSwings = 1;
    int shieldVisLevel = 0;
    int swordVisLevel = 0;
    float manaFactor = 0.0f;
    // Potions.
    bool powerPotionEquipped = false;
    float powerPotionFactor = 0.25f;
    bool extortionPotionEquipped = false;
    // Trinkets.
    bool trinketFeatureEnabled = true;
    bool crystalBallerEquipped = false;
};
StandIns& Absent();

// Store.
int GetShieldBlocks();
int GetSwordSwings();
int GetShieldVisLevel();
int GetSwordVisLevel();
float GetManaFactor();

// Potions.
bool PowerPotionEquipped();
float PowerPotionFactor();
bool ExtortionPotionEquipped();

// Trinkets.
bool TrinketFeatureEnabled();
bool CrystalBallerEquipped();

// Progress record: each collectible is kept at most once.
bool HasCollectible(CollectibleType type);
void CollectCollectible(CollectibleType type, bool doSave);

// The collectible fanfare of the feats screens. Until it exists the latest request is kept.
struct FanfareRequest {
    std::string phrase;
    CollectibleType type = CollectibleType::Max;
    int count = 0;  // requests so far
};
void ShowCollectibleFanfare(const std::string& phrase, CollectibleType type);
FanfareRequest& LastFanfare();

}  // namespace brv::PickUpLinks
