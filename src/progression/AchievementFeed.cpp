/*
 * Passes achievement reports from the game to whichever feed is in force. Current picks the
 * replacement set by Use or falls back on a built-in feed, whose methods each forward to the
 * same-named method of the progress manager through ToProgress.
 */
#include "progression/AchievementFeed.h"

#include "progression/ProgressManager.h"

namespace brv {
namespace {
// Null means that the built-in feed answers.
AchievementFeed* inForce = nullptr;

// The default feed hands every report to the progress manager, when there is one.
template <class Call>
void ToProgress(Call call) {
    // The manager is looked up anew at each report, so it may appear or go between two reports; a
    // report made without one is dropped.
    if (ProgressManager* pm = ProgressManager::SharedInstance) call(*pm);
}
}  // namespace

AchievementFeed& AchievementFeed::Current() {
    static AchievementFeed progress;
    // The choice is made at each call, so a reference kept across a call to Use may name the feed
    // no longer in force.
    return inForce ? *inForce : progress;
}

void AchievementFeed::Use(AchievementFeed* feed) { inForce = feed; }

void AchievementFeed::AddProgressToAchievement(const std::string& id, int amount, bool doSave) {
    // Capturing by reference is enough, because ToProgress runs the lambda before it returns.
    ToProgress([&](ProgressManager& pm) { pm.AddProgressToAchievement(id, amount, doSave); });
}
void AchievementFeed::CheckLootAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckLootAchievements(n); });
}
void AchievementFeed::CheckRunDistanceAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckRunDistanceAchievements(n); });
}
void AchievementFeed::CheckScoreAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckScoreAchievements(n); });
}
void AchievementFeed::CheckMaximumMultiplierAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckMaximumMultiplierAchievements(n); });
}
void AchievementFeed::CheckCritterAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckCritterAchievements(n); });
}
void AchievementFeed::CheckObstacleAchievements(int n) {
    ToProgress([&](ProgressManager& pm) { pm.CheckObstacleAchievements(n); });
}
void AchievementFeed::ReportAchievements() {
    ToProgress([&](ProgressManager& pm) { pm.ReportAchievements(); });
}
void AchievementFeed::ResetSingleRunAchievements() {
    ToProgress([&](ProgressManager& pm) { pm.ResetSingleRunAchievements(); });
}

}  // namespace brv
