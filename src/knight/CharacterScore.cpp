// The run's figures: score for distance, smashing and loot, each times the multiplier of the
// moment; the multiplier that rises with smashing and decays without; the last run's figures.
#include "core/MathUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "progression/AchievementFeed.h"
#include "progression/DateTime.h"
#include "progression/Loadout.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "ui/RunDisplayLinks.h"

#include <climits>
#include <cmath>

namespace brv {

void Character::SetScoreFloat(float value) {
    ScoreFloat = value;
    // Truncated towards zero; an infinite score reads as the smallest whole number.
    // Values past the 32-bit range (and NaN) read the same way.
    Score = ScoreFloat > -2147483648.0f && ScoreFloat < 2147483648.0f ? int(ScoreFloat) : INT_MIN;
}

void Character::AddDistanceScore(float distance) {
    SetScoreFloat(ScoreFloat + distance * 2.5f * float(ScoreMultiplier));
}

void Character::AddDestructionScore(int baseScore) {
    SetScoreFloat(ScoreFloat + float(baseScore) * float(ScoreMultiplier));
}

void Character::AddLootScore(int lootAmount) {
    // Formed in whole numbers before it is added.
    SetScoreFloat(ScoreFloat + float(2 * lootAmount * ScoreMultiplier));
}

void Character::AddLoot(int amount) {
    lootCollected += amount;
    AddLootScore(amount);
}

void Character::AddScoreMultiplier(int multi) {
    const int potionFactor = Loadout::Current().ValorMultiplier();
    const int rampageFactor = Rampaging ? RampageMultiplier : 1;
    ScoreMultiplier += multi * potionFactor * rampageFactor;
    if (ScoreMultiplier > MaximumScoreMultiplier) {
        MaximumScoreMultiplier = ScoreMultiplier;
        AchievementFeed::Current().CheckMaximumMultiplierAchievements(MaximumScoreMultiplier);
    }
    MultiplierDecay = 0.0f;
    RunDisplayLinks::FlashMultiplier();
}

float Character::ScaledMultiplierDecayTime() const {
    return MultiplierDecayTime * std::pow(1.035f, float(2 - ScoreMultiplier)) + 0.1f;
}

void Character::DecayMultiplier() {
    MultiplierDecay += GetScene().Time().DeltaTime();
    if (MultiplierDecay >= ScaledMultiplierDecayTime()) {
        ScoreMultiplier = std::max(ScoreMultiplier - 1, 1);
        MultiplierDecay = 0.0f;
    }
}

void Character::CheckLootScoreDistAchievements() {
    const int lootGain = lootCollected - PrevLoot;
    const int distanceGain = MathUtils::RoundToEven(distanceTraveled - PrevDistance);
    const int scoreGain = Score - PrevScore;
    PrevLoot = lootCollected;
    PrevDistance = distanceTraveled;
    PrevScore = Score;
    AchievementFeed::Current().CheckLootAchievements(lootGain);
    AchievementFeed::Current().CheckRunDistanceAchievements(distanceGain);
    AchievementFeed::Current().CheckScoreAchievements(scoreGain);
    if (KnightLinks::TutorialMode()) return;
    // Modest records are no occasion for a banner.
    if (!HighScoreBeaten && myhighscore > 1500 && Score > myhighscore) {
        RunDisplayLinks::ShowHighScoreBanner();
        HighScoreBeaten = true;
    }
    if (!BestDistanceBeaten && mybestdistance > 200 && distanceTraveled > float(mybestdistance)) {
        RunDisplayLinks::ShowBestDistanceBanner();
        BestDistanceBeaten = true;
    }
}

void Character::ProcessEndGame() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    // A demonstration run of the attract mode is not the player's.
    if (const GameMaster* gm = GameMaster::SharedInstance; gm && gm->DemoRun) return;
    Loadout::Current().ClearTrinketPotionsUsed();
    // The loot booster: every run's loot gains half again.
    const int boost = lootCollected / 2;
    pm->AddLoot(boost, true, false);  // saved once, with everything else, below
    pm->UpdateRecords(Score, int(distanceTraveled), lootCollected, CrittersKilled, ObstaclesSmashed);
    AchievementFeed::Current().ReportAchievements();
    JustFinishedARun = true;
    Progress& record = pm->GetProgressStore();
    const DateTime now = DateTime::Now();
    if (!record.LastRunDate || now.LocalDay() > record.LastRunDate->LocalDay()) FirstRunOfDay = true;
    record.LastRunDate = now;
    if (deathType == DeathType::Mimic) AchievementFeed::Current().AddProgressToAchievement("A-20", lootCollected, false);
    AchievementFeed::Current().ResetSingleRunAchievements();
    pm->Save();
}

void Character::PopulateLastRun() {
    LastRunLoot = lootCollected;
    LastRunBoost = lootCollected / 2;
    LastRunDistance = int(distanceTraveled);
    LastRunScore = Score;
}

}  // namespace brv
