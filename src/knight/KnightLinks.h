#pragma once
// What the knight asks of the game around it that it does not own: the tutorial, the menu
// camera, potions, trinkets, outfits, achievements. Each answer here is what holds while that
// part of the game is absent or idle (no tutorial running, nothing equipped); the parts fill
// them in as they join.
#include <string>

namespace brv {

class PathTile;

namespace KnightLinks {

// Tutorial.
bool TutorialMode();
bool TutorialJumpAhead();
void TutorialApproachingTile(PathTile* tile);
void TutorialHideSwipeHint();
void TutorialResetRun();

// Menu camera.
bool MenuShowing();
bool MenuCameraActive();

// Trinkets, potions and outfits.
float MoonMultiplier();
bool MoonRockSlippersEquipped();
bool ChickenSuitWorn();
bool NotDyingPotionEquipped();
bool MonkeyPawOffersResurrection();

// Achievements.
void AddAchievementProgress(const std::string& id, int amount);
void CheckLootAchievements(int lootGain);
void CheckRunDistanceAchievements(int distanceGain);
void CheckScoreAchievements(int scoreGain);
void CheckMaximumMultiplierAchievements(int multiplier);
int ValorPotionMultiplier();  // 1 unless the valor potion is equipped
void CheckObstacleAchievements(int count);

// The store's upgrade values, at level 0 until the store exists.
int StoreShieldMultiplier();
int StoreRampageLoot();
bool CrystalBallerAndArmoryKeyEquipped();

// Progress record: the player's records copied at the start of a run.
int RecordHighScore();
int RecordHighestDistance();

}  // namespace KnightLinks
}  // namespace brv
