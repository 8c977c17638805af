// The end of a run in the game scene: the feats it earned stay, the single-run counts it did not
// complete start again.
#include "knight/PowerFixture.h"
#include "progression/AchievementFeed.h"
#include "progression/ProgressManager.h"

namespace brv::testing {
namespace {

class RunEndFeatsTest : public PowerFixture {};

TEST_F(RunEndFeatsTest, SingleRunCountsAreWipedUnlessCompletedAndTheEarnedAreListedForTheRun) {
    ProgressManager& pm = *ProgressManager::SharedInstance;
    Character& k = Knight();
    Run();
    AchievementFeed::Current().CheckRunDistanceAchievements(1500);  // A-1 is 1,000m, A-2 2,500m
    AchievementFeed::Current().AddProgressToAchievement("A-20", 3, false);  // counts over runs
    ASSERT_TRUE(pm.AchievementIsComplete("A-1"));
    ASSERT_EQ(pm.GetAchievementProgressForID("A-2")->numberCompleted, 1500);
    EXPECT_EQ(k.AchievementsThisRun, std::vector<std::string>{"A-1"});
    k.ProcessEndGame();
    EXPECT_TRUE(pm.AchievementIsComplete("A-1"));
    EXPECT_EQ(pm.GetAchievementProgressForID("A-2")->numberCompleted, 0);
    EXPECT_EQ(pm.GetAchievementProgressForID("A-20")->numberCompleted, 3);
}

}  // namespace
}  // namespace brv::testing
