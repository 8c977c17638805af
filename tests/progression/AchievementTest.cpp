// Achievements: progress toward their targets, single-run wiping, the start-up check of kept
// records, and objectives with their rewards.
#include "FeatsFixture.h"
#include "run/GameMaster.h"
#include "tutorial/TutorialManager.h"

namespace brv::test {
namespace {

using Achievements = FeatsFixture;

// The authored target of A-21 is 1, as the tutorial test shows by completing it with one step. The
// first call here therefore adds 0 and must leave the feat open, the second takes the count from 0
// to 1 and completes it, and the third must leave it at 1.
TEST_F(Achievements, AnExactTargetCompletesOnceAndStaysCompleteWhenSaved) {
    const int target = Target("A-21");
    progress->AddProgressToAchievement("A-21", target - 1, false);
    EXPECT_FALSE(Complete("A-21"));
    progress->AddProgressToAchievement("A-21", 1, false);
    EXPECT_TRUE(Complete("A-21"));
    // One over adds nothing to a completed feat.
    progress->AddProgressToAchievement("A-21", 1, false);
    EXPECT_EQ(Count("A-21"), target);
    // Earned without doSave (a run's report) and still kept by the next launch.
    Restart();
    EXPECT_TRUE(Complete("A-21"));
}

TEST_F(Achievements, ProgressDuringTheTutorialRunIsIgnored) {
    GameMaster gm;
    TutorialManager tutorial;
    // Both shared pointers refer to locals of this test, so they hold just until its closing
    // lines.
    GameMaster::SharedInstance = &gm;
    TutorialManager::SharedInstance = &tutorial;
    tutorial.TutorialMode = true;
    gm.CurrentGameMode = GameMode::Running;
    // Both amounts go far beyond a single step, so a count of 0 afterwards means the progress was
    // dropped whole, not that it fell short.
    progress->AddProgressToAchievement("A-21", 1000, true);
    progress->CheckRunDistanceAchievements(100000);
    EXPECT_EQ(Count("A-21"), 0);
    EXPECT_EQ(Count("A-1"), 0);
    // Once the tutorial is behind the player, the same run counts.
    progress->ProgressStore.CompletedTutorial = true;
    progress->AddProgressToAchievement("A-21", 1, false);
    EXPECT_TRUE(Complete("A-21"));
    // The fixture's TearDown() clears its own three shared instances but not these two. Left set,
    // they would point at destroyed objects in the next test.
    GameMaster::SharedInstance = nullptr;
    TutorialManager::SharedInstance = nullptr;
}

TEST_F(Achievements, SingleRunProgressIsWipedAtTheEndOfARunThatDidNotCompleteIt) {
    progress->CheckRunDistanceAchievements(Target("A-1"));  // A-1 done, A-2 on its way
    progress->CheckCritterAchievements(2);
    progress->AddProgressToAchievement("A-20", 7, false);  // over many runs
    // The reset spares two kinds of feat. A-1 is single-run but complete, so it keeps its full
    // count, and A-20 gathers over many runs, so its 7 stays. A-2 and A-13 are single-run and
    // unfinished, so they go back to 0.
    progress->ResetSingleRunAchievements();
    EXPECT_TRUE(Complete("A-1"));
    EXPECT_EQ(Count("A-1"), Target("A-1"));
    EXPECT_EQ(Count("A-2"), 0);
    EXPECT_EQ(Count("A-13"), 0);
    EXPECT_EQ(Count("A-20"), 7);
}

// The start-up check measures the kept records against the feats at each launch. If it left the
// distance behind as progress, A-2 would gain Target("A-1") + 10 per launch and could complete
// without the player running that far. Three launches would show such a build-up.
TEST_F(Achievements, ARestartDoesNotReAddTheRecordsItChecks) {
    progress->ProgressStore.HighestDistance = Target("A-1") + 10;  // past A-1, short of A-2
    progress->ProgressStore.HighestCritters = 3;
    // Restart() builds a new manager from the files, so records that were set but not saved would
    // be gone before the check could see them.
    ASSERT_TRUE(progress->Save());
    for (int launch = 0; launch < 3; ++launch) {
        Restart();
        EXPECT_TRUE(Complete("A-1"));
        EXPECT_FALSE(Complete("A-2")) << "launch " << launch;
        EXPECT_EQ(Count("A-2"), 0);
        EXPECT_EQ(Count("A-13"), 0);
    }
}

TEST_F(Achievements, TheStartUpCheckRunsOnceAfterTheTrinketsInformationIsLoaded) {
    // A second manager is needed because the fixture's own has already run its check inside
    // Restart().
    AchievementManager late;
    std::string error;
    ASSERT_TRUE(late.Configure(AuthoredFeats("AchievementManager"), &error)) << error;
    AchievementManager::SharedInstance = &late;
    int loads = 0;
    // The hook itself unlocks the seven trinkets, so A-41 can complete below if the check reads
    // the record after calling it, but not if it reads first.
    late.LoadTrinketInfo = [&] {
        ++loads;
        progress->ProgressStore.UnlockedTrinkets.assign(7, true);
    };
    late.CheckRetroactively();
    late.CheckRetroactively();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Complete("A-41"));
    // Hands the shared pointer back before the local manager goes out of scope.
    AchievementManager::SharedInstance = achievements.get();
}

TEST_F(Achievements, TheAuthoredRecordAchievementsAreSingleRunAndLadderedByPrerequisites) {
    ASSERT_EQ(achievements->Achievements.size(), 42u);
    for (int n = 1; n <= 18; ++n) EXPECT_TRUE(achievements->AchievementIsSingleRun("A-" + std::to_string(n))) << n;
    // A rung's target may equal the one below it but not be smaller, or the higher feat would
    // reach its target before the feat it waits for.
    for (const auto& [higher, lower] : {std::pair{"A-2", "A-1"}, {"A-4", "A-3"}, {"A-38", "A-37"}}) {
        const Achievement* a = achievements->GetAchievementWithIdentifier(higher);
        ASSERT_NE(a->GoalPrerequisite, nullptr);
        EXPECT_EQ(a->GoalPrerequisite->Identifier, lower);
        EXPECT_LE(a->GoalPrerequisite->NumberToComplete, a->NumberToComplete);
    }
}

// A multiplier of 49 is too low to count toward A-36 at all. One call with 120 then completes both
// A-36 and A-37, although A-37 waits for A-36, and still falls short of A-38.
TEST_F(Achievements, TheMultiplierRisesFeedTheirThresholds) {
    progress->CheckMaximumMultiplierAchievements(49);
    EXPECT_EQ(Count("A-36"), 0);
    progress->CheckMaximumMultiplierAchievements(120);
    EXPECT_TRUE(Complete("A-36"));
    EXPECT_TRUE(Complete("A-37"));
    EXPECT_FALSE(Complete("A-38"));
}

TEST_F(Achievements, ObjectiveRewardsFollowTheTierAndTiersOutsideOneToFivePayNothing) {
    const std::pair<int, int> table[] = {{0, 0}, {1, 100}, {2, 250}, {3, 500}, {4, 1000}, {5, 2000}, {6, 0}, {-1, 0}};
    for (const auto& [tier, loot] : table) {
        // The tier is the one field set, so the reward must come from it alone, with no identifier
        // or target needed.
        Achievement a;
        a.ChallengeTier = tier;
        EXPECT_EQ(ObjectiveManager::GetChallengeLootReward(a), loot) << "tier " << tier;
    }
}

TEST_F(Achievements, ASingleCandidateGivesNoObjectiveAndTwoGiveOneOfThem) {
    objectives.AchievementsToSuggest = {"A-21", "A-36"};
    const Achievement* next = objectives.GetNextObjective();
    ASSERT_NE(next, nullptr);
    // Both feats are open and either may be picked, so the test accepts both.
    EXPECT_TRUE(next->Identifier == "A-21" || next->Identifier == "A-36");
    progress->AddProgressToAchievement("A-21", 1, false);
    // If A-21 was picked, earning it has already cleared the challenge; if A-36 was, it is still
    // held. Clearing it by hand brings both cases to the same state, with A-36 as the one feat
    // left.
    objectives.ChallengeAchievement = nullptr;
    EXPECT_EQ(objectives.GetNextObjective(), nullptr);
    EXPECT_TRUE(objectives.Candidates().empty());
    // A-37 waits for A-36, so adding it gives no second candidate.
    objectives.AchievementsToSuggest = {"A-36", "A-37"};
    EXPECT_EQ(objectives.GetNextObjective(), nullptr);
}

TEST_F(Achievements, TheChallengePaysItsRewardIntoThePlayersLootWhenEarned) {
    objectives.AchievementsToSuggest = {"A-21", "A-22"};
    const Achievement* challenge = objectives.GetNextObjective();
    ASSERT_NE(challenge, nullptr);
    const int reward = ObjectiveManager::GetChallengeLootReward(*challenge);
    EXPECT_GT(reward, 0);
    // Adding the whole target in one call completes whichever feat was picked. A fresh record
    // starts without loot, so the balance must then equal the reward exactly.
    progress->AddProgressToAchievement(challenge->Identifier, challenge->NumberToComplete, false);
    EXPECT_EQ(progress->GetCurrentLoot(), reward);
    EXPECT_EQ(objectives.ChallengeAchievement, nullptr);
    Restart();
    // The same sum after a new launch shows that the payment was saved and that the start-up check
    // did not pay it again.
    EXPECT_EQ(progress->GetCurrentLoot(), reward);
}

// Counts are kept in the record by identifier, while completion needs a target from a definition.
// Without one, even a million has nothing to be measured against.
TEST_F(Achievements, AnIdentifierWithoutADefinitionIsStoredButNeverCompletes) {
    progress->AddProgressToAchievement("A-99", 1000000, true);
    EXPECT_EQ(Count("A-99"), 1000000);
    EXPECT_FALSE(Complete("A-99"));
}

}  // namespace
}  // namespace brv::test
