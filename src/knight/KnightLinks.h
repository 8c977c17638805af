#pragma once
// What the knight asks of the game around it that it does not own: the tutorial, the menu
// camera, the run display, the store, potions, trinkets, outfits, achievements. Each answer
// here is what holds while that part of the game is absent or idle (no tutorial running,
// nothing bought, nothing equipped, the default outfit); the parts fill them in as they join.
#include "progression/ProgressEnums.h"

#include <string>

namespace brv {

class GameObject;
class PathTile;

namespace KnightLinks {

// Tutorial.
bool TutorialMode();
bool TutorialJumpAhead();
void TutorialApproachingTile(PathTile* tile);
void TutorialHideSwipeHint();
void TutorialStopLaneHighlight();
void TutorialResetRun();
// The tutorial is over: neither its mode nor its jump-ahead start stays on.
void TutorialEndModes();

// Menu camera.
bool MenuShowing();
bool MenuCameraActive();

// Run display: the multiplier's flash and the mid-run record banners.
void FlashMultiplier();
void ShowHighScoreBanner();
void ShowBestDistanceBanner();

// Outfits.
SkinTypes CurrentSkin();
bool ChickenSuitWorn();

// Potions.
bool PotionEquipped(PotionTypes kind);
void UnequipPotion(PotionTypes kind);
void UnequipAllPotions();
int ValorPotionMultiplier();  // 1 unless the valor potion is equipped
int ManaMadMetabolismModifier();  // crystals fewer needed for mana madness
float InsaneSpeedMaxTime();
bool NotDyingPotionEquipped();
// Templates of the thunderclap companion and of its strike; empty while potions are absent.
std::string ThunderclapEffectPrefab();
std::string ThunderclapExplosion();
// The thunderclap companion lets its charge go (its recharge starts again).
void DischargeThunderclap(GameObject* thunderclap);

// Trinkets.
float MoonMultiplier();
bool MoonRockSlippersEquipped();
bool MonkeyPawOffersResurrection();
void IncrementEquipOMatic();
float BoneAmuletExtendRampage();  // seconds a rampage smash adds
void BoneAmuletReset();
void ClearTrinketPotionsUsed();
bool CrystalBallerAndArmoryKeyEquipped();

// Achievements.
void AddAchievementProgress(const std::string& id, int amount);
void CheckLootAchievements(int lootGain);
void CheckRunDistanceAchievements(int distanceGain);
void CheckScoreAchievements(int scoreGain);
void CheckMaximumMultiplierAchievements(int multiplier);
void CheckObstacleAchievements(int count);
void ReportAchievements();
void ResetSingleRunAchievements();

// The store's upgrade values, by the levels in the progress record (level 0 until bought).
int StoreShieldMultiplier();
int StoreRampageLoot();
int SwordPrefabIndex();   // the sword's look level
int ShieldPrefabIndex();  // the shield's look level
float GetManaDuration();
float GetRampageDuration();
int GetRampageMultiplier();

// Progress record: the player's records copied at the start of a run.
int RecordHighScore();
int RecordHighestDistance();

}  // namespace KnightLinks
}  // namespace brv
