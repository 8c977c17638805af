#include "support/GameFixture.h"
#include "support/TestPath.h"

#include <cmath>

namespace brv::testing {
namespace {

class ScoreTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 200; ++i) TestPath::Layout.push_back({TileClassification::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    // Seconds the multiplier holds at its current value before it drops one step.
    double HoldSeconds() {
        Character& k = Knight();
        const int start = k.ScoreMultiplier;
        const double t0 = GetScene().Time().PreciseTime();
        while (k.ScoreMultiplier == start && GetScene().Time().PreciseTime() - t0 < 60.0) Frames(1);
        return GetScene().Time().PreciseTime() - t0;
    }
};

TEST_F(ScoreTest, DistanceSmashAndLootScoreTimesTheMultiplier) {
    Character& k = Knight();
    k.AddDistanceScore(10.0f);
    EXPECT_EQ(k.Score, 25);
    k.AddScoreMultiplier(2);  // x3
    k.AddDestructionScore(50);
    EXPECT_EQ(k.Score, 25 + 150);
    k.AddLoot(7);
    EXPECT_EQ(k.lootCollected, 7);
    EXPECT_EQ(k.Score, 25 + 150 + 42);
    EXPECT_EQ(k.MaximumScoreMultiplier, 3);
}

TEST_F(ScoreTest, TheMultiplierDecaysSoonerTheHigherItIs) {
    Character& k = Knight();
    k.StartClicked();
    k.AddScoreMultiplier(1);  // x2: 20 x 1.035^0 + 0.1 = 20.1 s
    EXPECT_NEAR(HoldSeconds(), 20.1, 0.05);
    EXPECT_EQ(k.ScoreMultiplier, 1);
    k.AddScoreMultiplier(9);  // x10: 20 x 1.035^-8 + 0.1, about 15.3 s
    EXPECT_NEAR(HoldSeconds(), 20.0 * std::pow(1.035, -8.0) + 0.1, 0.05);
    EXPECT_EQ(k.ScoreMultiplier, 9);
    EXPECT_EQ(k.MaximumScoreMultiplier, 10);
    // Never below 1.
    k.ScoreMultiplier = 1;
    Seconds(25.0);
    EXPECT_EQ(k.ScoreMultiplier, 1);
}

TEST_F(ScoreTest, AGainRestartsTheDecay) {
    Character& k = Knight();
    k.StartClicked();
    k.AddScoreMultiplier(1);
    Seconds(15.0);
    k.AddScoreMultiplier(1);  // x3, and the clock starts again
    Seconds(15.0);
    EXPECT_EQ(k.ScoreMultiplier, 3);
}

TEST_F(ScoreTest, TheLastRunsFiguresWithTheLootBoost) {
    Character& k = Knight();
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
