#include "knight/KnightLinks.h"

#include "progression/ProgressManager.h"
#include "tutorial/TutorialManager.h"

#include <array>

namespace brv::KnightLinks {
namespace {
// The level of an upgrade chain in the record, 0 when it has none (reading adds no entry).
int UpgradeLevel(UpgradeType type) {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return 0;
    for (const UpgradeProgress& u : pm->ProgressStore.UpgradeLevels)
        if (u.upgradeType == type) return u.UpgradeLevel;
    return 0;
}
// A value of an upgrade ladder: levels 0 to 6, and the value for any other level.
template <class T>
T Ladder(UpgradeType type, const std::array<T, 7>& levels, T outside) {
    const int level = UpgradeLevel(type);
    return level >= 0 && level < int(levels.size()) ? levels[size_t(level)] : outside;
}
}  // namespace

bool TutorialMode() {
    const TutorialManager* t = TutorialManager::SharedInstance;
    return t && t->TutorialMode;
}
bool TutorialJumpAhead() {
    const TutorialManager* t = TutorialManager::SharedInstance;
    return t && t->TutorialJumpAhead;
}
void TutorialApproachingTile(PathTile* tile) {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->UpdateForTutorialID(tile);
}
void TutorialHideSwipeHint() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->HideSwipeHint();
}
void TutorialStopLaneHighlight() {}
void TutorialResetRun() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->Reset();
}
void TutorialEndModes() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->TutorialMode = t->TutorialJumpAhead = false;
}

bool MenuShowing() { return false; }
bool MenuCameraActive() { return false; }

void FlashMultiplier() {}
void ShowHighScoreBanner() {}
void ShowBestDistanceBanner() {}

SkinTypes CurrentSkin() { return SkinTypes::Brevarion; }
bool ChickenSuitWorn() { return CurrentSkin() == SkinTypes::ChickenSuit; }

bool PotionEquipped(PotionTypes) { return false; }
void UnequipPotion(PotionTypes) {}
void UnequipAllPotions() {}
int ValorPotionMultiplier() { return PotionEquipped(PotionTypes::Valor) ? 2 : 1; }
int ManaMadMetabolismModifier() { return PotionEquipped(PotionTypes::ManaMetabolism) ? 1 : 0; }
float InsaneSpeedMaxTime() { return 25.0f; }
bool NotDyingPotionEquipped() { return PotionEquipped(PotionTypes::NotDying); }
std::string ThunderclapEffectPrefab() { return {}; }
std::string ThunderclapExplosion() { return {}; }
void DischargeThunderclap(GameObject*) {}

float MoonMultiplier() { return 1.0f; }
bool MoonRockSlippersEquipped() { return false; }
bool MonkeyPawOffersResurrection() { return false; }
void IncrementEquipOMatic() {}
float BoneAmuletExtendRampage() { return 0.0f; }
void BoneAmuletReset() {}
void ClearTrinketPotionsUsed() {}
bool CrystalBallerAndArmoryKeyEquipped() { return false; }

void AddAchievementProgress(const std::string&, int) {}
void CheckLootAchievements(int) {}
void CheckRunDistanceAchievements(int) {}
void CheckScoreAchievements(int) {}
void CheckMaximumMultiplierAchievements(int) {}
void CheckObstacleAchievements(int) {}
void ReportAchievements() {}
void ResetSingleRunAchievements() {}

int StoreShieldMultiplier() { return Ladder<int>(UpgradeType::Shield, {1, 2, 3, 3, 4, 5, 5}, 0); }
int StoreRampageLoot() { return Ladder<int>(UpgradeType::Rampage, {0, 0, 0, 10, 10, 10, 10}, 0); }
int SwordPrefabIndex() { return Ladder<int>(UpgradeType::Weapon, {0, 0, 1, 1, 2, 3, 4}, 0); }
int ShieldPrefabIndex() { return Ladder<int>(UpgradeType::Shield, {0, 0, 1, 1, 2, 3, 4}, 0); }
float GetManaDuration() { return Ladder<float>(UpgradeType::Mana, {8, 8, 10, 10, 12, 12, 14}, 0); }
float GetRampageDuration() { return Ladder<float>(UpgradeType::Rampage, {10, 10, 12, 12, 12, 15, 15}, 0); }
int GetRampageMultiplier() { return Ladder<int>(UpgradeType::Rampage, {1, 2, 2, 2, 3, 3, 4}, 1); }

int RecordHighScore() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->HighScore() : 0;
}
int RecordHighestDistance() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->HighestDistance() : 0;
}

}  // namespace brv::KnightLinks
