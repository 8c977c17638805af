/*
 * Checks how score, loot and the multiplier are counted, how the multiplier decays, when a record
 * raises a banner and which figures a finished run leaves behind. The sums are tested by calling
 * the scoring methods on a knight at rest, so that no running distance slips in. Decay and running
 * score need time, so those tests call Run and step frames. Expected decay times come from Limit,
 * a second statement of the formula that the knight's own result is compared with.
 */
#include "knight/PowerFixture.h"

#include <climits>
#include <cmath>
#include <limits>

namespace brv::testing {
namespace {

class ScoreTest : public PowerFixture {
protected:
    // Seconds the multiplier holds at its current value before it drops one step.
    double HoldSeconds() {
        // Steps single frames, so the result is exact to about one frame. The 60 s cap stops the
        // loop if the multiplier never drops; the time returned is then far above the limits
        // tested.
        Character& k = Knight();
        const int start = k.ScoreMultiplier;
        const double t0 = GetScene().Time().PreciseTime();
        while (k.ScoreMultiplier == start && GetScene().Time().PreciseTime() - t0 < 60.0) Frames(1);
        return GetScene().Time().PreciseTime() - t0;
    }
    // The pivot is x2, where the power is 1 and the limit 20 + 0.1 = 20.1 s. At x10 it is 20 /
    // 1.035^8 + 0.1, about 15.29 s, and at x1 it is 20.8 s.
    static double Limit(int multiplier) { return 20.0 * std::pow(1.035, 2.0 - multiplier) + 0.1; }
};

struct ScoreCase {
    int multiplier;
    float distance;
    int smash;
    int loot;
    int score;
};

TEST_F(ScoreTest, DistanceSmashAndLootScoreTimesTheMultiplier) {
    // A unit of distance is worth 2.5 points and a unit of loot 2, each times the multiplier: 10 *
    // 2.5 * 4 = 100, and 7 * 2 * 3 = 42. The loot count itself is not multiplied.
    const ScoreCase cases[] = {
        {1, 10.0f, 0, 0, 25},  {4, 10.0f, 0, 0, 100}, {2, 0.3f, 0, 0, 1},  // 1.5 points, shown as 1
        {1, 0.0f, 50, 0, 50},  {4, 0.0f, 50, 0, 200},                       //
        {1, 0.0f, 0, 1, 2},    {3, 0.0f, 0, 1, 6},    {3, 0.0f, 0, 7, 42},  // loot at x3: 6 a unit
    };
    for (const ScoreCase& c : cases) {
        Character& k = Knight();
        k.Reset();
        k.ScoreMultiplier = c.multiplier;
        k.AddDistanceScore(c.distance);
        k.AddDestructionScore(c.smash);
        k.AddLoot(c.loot);
        EXPECT_EQ(k.Score, c.score) << "x" << c.multiplier << " distance " << c.distance << " smash " << c.smash
                                    << " loot " << c.loot;
        EXPECT_EQ(k.lootCollected, c.loot);
    }
}

TEST_F(ScoreTest, RunningScoresTwoAndAHalfPointsAUnitTimesTheMultiplier) {
    Character& k = Knight();
    Run();
    Seconds(2.0);
    ASSERT_GT(k.distanceTraveled, 20.0f);
    EXPECT_NEAR(k.ScoreFloat, 2.5f * k.distanceTraveled, 0.01f);
    // New baselines leave out the points already earned at x1; from here a unit earns 3 * 2.5 =
    // 7.5.
    const float distance0 = k.distanceTraveled, score0 = k.ScoreFloat;
    k.ScoreMultiplier = 3;
    Seconds(1.0);
    EXPECT_NEAR(k.ScoreFloat - score0, 7.5f * (k.distanceTraveled - distance0), 0.05f);
    EXPECT_EQ(k.Score, int(k.ScoreFloat));
}

TEST_F(ScoreTest, TheShownScoreIsTruncatedAndOutOfRangeReadsAsTheSmallestInteger) {
    const float inf = std::numeric_limits<float>::infinity();
    // Truncation goes toward zero: 3.16 * 2.5 = 7.9 gives 7, and its negative gives -7. 1e9 * 2.5
    // is beyond the largest int, 2147483647, while 8.48e8 * 2.5 = 2.12e9 still fits. Casting an
    // out-of-range float to int is undefined in C++, so such values need a fixed result.
    const struct {
        float distance;
        int score;
    } cases[] = {{3.16f, 7}, {-3.16f, -7}, {inf, INT_MIN}, {-inf, INT_MIN}, {std::nanf(""), INT_MIN}, {1e9f, INT_MIN},
                 {8.48e8f, int(8.48e8f * 2.5f)}};  // just inside the range still counts
    for (const auto& c : cases) {
        Character& k = Knight();
        k.Reset();
        k.AddDistanceScore(c.distance);
        EXPECT_EQ(k.Score, c.score) << c.distance;
    }
}

TEST_F(ScoreTest, TheDecayLimitShortensAsTheMultiplierGrows) {
    Character& k = Knight();
    for (int m : {1, 2, 3, 5, 10, 30}) {
        k.ScoreMultiplier = m;
        EXPECT_NEAR(k.ScaledMultiplierDecayTime(), Limit(m), 1e-3) << "x" << m;
    }
    k.ScoreMultiplier = 2;
    EXPECT_NEAR(k.ScaledMultiplierDecayTime(), 20.1f, 1e-4f);
    k.ScoreMultiplier = 10;
    EXPECT_NEAR(k.ScaledMultiplierDecayTime(), 15.29f, 0.01f);
}

TEST_F(ScoreTest, TheMultiplierDecaysSoonerTheHigherItIs) {
    Character& k = Knight();
    Run();
    k.AddScoreMultiplier(1);  // x2
    EXPECT_NEAR(HoldSeconds(), 20.1, 0.05);
    EXPECT_EQ(k.ScoreMultiplier, 1);
    // The drop to x1 has just restarted the clock, so the hold at x10 is measured from its start.
    k.AddScoreMultiplier(9);  // x10
    EXPECT_NEAR(HoldSeconds(), Limit(10), 0.05);
    EXPECT_EQ(k.ScoreMultiplier, 9);
    EXPECT_EQ(k.MaximumScoreMultiplier, 10);
}

TEST_F(ScoreTest, AMultiplierOfFiveFallsToOneInFourIntervalsAndNoFurther) {
    Character& k = Knight();
    Run();
    k.AddScoreMultiplier(4);
    ASSERT_EQ(k.ScoreMultiplier, 5);
    // Each drop restarts the clock, with the limit of the new multiplier.
    for (int m = 5; m > 1; --m) {
        // The holds grow as the multiplier falls: about 18.1 s at x5, 18.8 at x4, 19.4 at x3 and
        // 20.1 at x2.
        EXPECT_NEAR(HoldSeconds(), Limit(m), 0.05) << "x" << m;
        EXPECT_EQ(k.ScoreMultiplier, m - 1);
    }
    // Two full limits at x1 take about 41.6 s, so the clock comes round twice without a drop to
    // zero.
    Seconds(45.0);
    EXPECT_EQ(k.ScoreMultiplier, 1);
    EXPECT_LT(k.MultiplierDecay, k.ScaledMultiplierDecayTime());  // it keeps cycling at x1
}

TEST_F(ScoreTest, AGainRestartsTheDecay) {
    Character& k = Knight();
    Run();
    k.AddScoreMultiplier(1);
    Seconds(15.0);
    k.AddScoreMultiplier(1);  // x3, and the clock starts again
    // Thirty seconds have passed in all, more than the limit at x2 or x3, so only a restarted
    // clock can still hold x3.
    Seconds(15.0);
    EXPECT_EQ(k.ScoreMultiplier, 3);
}

TEST_F(ScoreTest, OnlyRecordsAboveTheThresholdsRaiseABanner) {
    // A banner needs an old record above 1500 points or 200 units, and a new figure strictly
    // greater than it. The first two rows sit on either side of both thresholds.
    const struct {
        int highScore, score;
        int bestDistance;
        float distance;
        bool tutorial;
        bool scoreBanner, distanceBanner;
    } cases[] = {
        {1500, 9000, 200, 900.0f, false, false, false},  // modest records: never
        {1501, 1502, 201, 202.0f, false, true, true},    //
        {1501, 1501, 201, 201.0f, false, false, false},  // equal is not beaten
        {150, 9000, 150, 900.0f, false, false, false},   //
        {1501, 9000, 201, 900.0f, true, false, false},   // not in the tutorial
    };
    for (const auto& c : cases) {
        Character& k = Knight();
        k.Reset();
        k.HighScoreBeaten = k.BestDistanceBeaten = false;
        TutorialManager::SharedInstance->TutorialMode = c.tutorial;
        k.myhighscore = c.highScore;
        k.mybestdistance = c.bestDistance;
        k.AddDestructionScore(c.score);
        // Set directly, because adding distance through the scoring method would raise the score
        // as well.
        k.distanceTraveled = c.distance;
        k.CheckLootScoreDistAchievements();
        EXPECT_EQ(k.HighScoreBeaten, c.scoreBanner) << c.highScore << " " << c.score;
        EXPECT_EQ(k.BestDistanceBeaten, c.distanceBanner) << c.bestDistance << " " << c.distance;
    }
    // The last case leaves the shared tutorial flag on, so it is put back here.
    TutorialManager::SharedInstance->TutorialMode = false;
}

TEST_F(ScoreTest, TheLastRunsFiguresWithTheLootBoost) {
    Character& k = Knight();
    // The boost is half the loot in whole numbers, 15 / 2 = 7, and the distance is cut, not
    // rounded, to 123.
    k.AddLoot(15);
    k.distanceTraveled = 123.9f;
    k.PopulateLastRun();
    EXPECT_EQ(k.LastRunLoot, 15);
    EXPECT_EQ(k.LastRunBoost, 7);
    EXPECT_EQ(k.LastRunDistance, 123);
    EXPECT_EQ(k.LastRunScore, k.Score);
}

}  // namespace
}  // namespace brv::testing
