#include "progression/AchievementFeed.h"

namespace brv {
namespace {
AchievementFeed* inForce = nullptr;
}  // namespace

AchievementFeed& AchievementFeed::Current() {
    static AchievementFeed none;
    return inForce ? *inForce : none;
}

void AchievementFeed::Use(AchievementFeed* feed) { inForce = feed; }

void AchievementFeed::AddProgressToAchievement(const std::string&, int, bool) {}
void AchievementFeed::CheckLootAchievements(int) {}
void AchievementFeed::CheckRunDistanceAchievements(int) {}
void AchievementFeed::CheckScoreAchievements(int) {}
void AchievementFeed::CheckMaximumMultiplierAchievements(int) {}
void AchievementFeed::CheckCritterAchievements(int) {}
void AchievementFeed::CheckObstacleAchievements(int) {}
void AchievementFeed::ReportAchievements() {}
void AchievementFeed::ResetSingleRunAchievements() {}

}  // namespace brv
