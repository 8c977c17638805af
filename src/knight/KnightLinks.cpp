#include "knight/KnightLinks.h"

#include "progression/ProgressManager.h"
#include "tutorial/TutorialManager.h"

namespace brv::KnightLinks {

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
void TutorialResetRun() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->Reset();
}

bool MenuShowing() { return false; }
bool MenuCameraActive() { return false; }

float MoonMultiplier() { return 1.0f; }
bool MoonRockSlippersEquipped() { return false; }
bool ChickenSuitWorn() { return false; }
bool NotDyingPotionEquipped() { return false; }
bool MonkeyPawOffersResurrection() { return false; }

void AddAchievementProgress(const std::string&, int) {}
void CheckLootAchievements(int) {}
void CheckRunDistanceAchievements(int) {}
void CheckScoreAchievements(int) {}
void CheckMaximumMultiplierAchievements(int) {}
int ValorPotionMultiplier() { return 1; }
void CheckObstacleAchievements(int) {}
int StoreShieldMultiplier() { return 1; }
int StoreRampageLoot() { return 0; }
bool CrystalBallerAndArmoryKeyEquipped() { return false; }

int RecordHighScore() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->HighScore() : 0;
}
int RecordHighestDistance() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->HighestDistance() : 0;
}

}  // namespace brv::KnightLinks
