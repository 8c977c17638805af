/*
 * Takes the knight through mana madness from start to finish: the crystals that set it off, the
 * timer that runs down, the end that waits for a fitting tile, and a death while it lasts. Tests
 * that need a moving knight call Run first, then call the power's methods directly or step frames
 * until a condition holds. Values checked straight after a call show what the call itself did,
 * while those checked after frames show the update's work. The end tests override Layout to put a
 * corner in the path, which the fixture reads before the game is built.
 */
#include "engine/audio/AudioSource.h"
#include "knight/PowerFixture.h"

namespace brv::testing {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;

class ManaMadnessTest : public PowerFixture {};

TEST_F(ManaMadnessTest, TheFourthCrystalStartsIt) {
    Character& k = Knight();
    Run();
    for (int i = 0; i < 3; ++i) k.CollectMana();
    EXPECT_FALSE(k.ManaMad);
    k.CollectMana();
    EXPECT_TRUE(k.ManaMad);
    EXPECT_TRUE(k.autoAvoid);
    EXPECT_FLOAT_EQ(k.ManaTimer, 8.0f);  // the store's first step
    EXPECT_FLOAT_EQ(k.ShiftSpeedFactor, 2.0f);
    EXPECT_EQ(k.ManaMadCount, 1);
    ASSERT_TRUE(k.ManaViz);
    EXPECT_EQ(k.ManaViz->Parent(), k.CharacterVisualization.Get());
    ASSERT_TRUE(k.ManaLoopSound);
    EXPECT_TRUE(k.ManaLoopSound->IsPlaying());
}

TEST_F(ManaMadnessTest, ItsLengthFollowsTheUpgrade) {
    const struct {
        int level;
        float seconds;
    } cases[] = {{0, 8}, {2, 10}, {4, 12}, {6, 14}};
    // The levels tried add one second each to a base of 8, so level 4 gives 12. Madness is still
    // on when the next case starts it, so the time has to be set afresh: adding would give 18 at
    // level 2, not 10.
    for (const auto& c : cases) {
        SetUpgrade(UpgradeType::Mana, c.level);
        Knight().StartManaMadness();
        EXPECT_FLOAT_EQ(Knight().ManaTimer, c.seconds) << "level " << c.level;
    }
}

TEST_F(ManaMadnessTest, ACrystalDuringMadnessStartsItAfresh) {
    Character& k = Knight();
    Run();
    for (int i = 0; i < 4; ++i) k.CollectMana();
    // About 3 of the 8 seconds are left here, so the later reading of 8 can only come from the
    // fifth crystal.
    Seconds(5.0);
    EXPECT_LT(k.ManaTimer, 3.5f);
    k.CollectMana();
    EXPECT_FLOAT_EQ(k.ManaTimer, 8.0f);
    EXPECT_EQ(k.ManaMadCount, 2);
}

TEST_F(ManaMadnessTest, TheEndPutsTheKnightBackInCharge) {
    Character& k = Knight();
    Run();
    for (int i = 0; i < 4; ++i) k.CollectMana();
    k.TriggerIntent = InputIntention::Jump;
    // The handle is copied before the stop so that the visual's destruction can still be seen once
    // the knight has let go of it.
    ObjectHandle visual = k.ManaViz;
    k.StopManaMadness();
    EXPECT_FALSE(k.ManaMad || k.autoAvoid);
    EXPECT_EQ(k.ManaCount, 0);
    EXPECT_FLOAT_EQ(k.ShiftSpeedFactor, 0.5f);
    EXPECT_EQ(k.TriggerIntent, InputIntention::None);
    EXPECT_FALSE(visual);
    EXPECT_FALSE(k.ManaLoopSound->IsPlaying());
    EXPECT_FALSE(k.DiedDuringMana);
}

TEST_F(ManaMadnessTest, TheDebugSwitchKeepsItGoing) {
    Character& k = Knight();
    k.DebugForceManaMad = true;
    Run();
    // Twelve seconds outlast the 8 of an unupgraded madness, so without the switch it would have
    // ended.
    Seconds(12.0);
    EXPECT_TRUE(k.ManaMad);
    EXPECT_FALSE(k.endManaMad);
}

TEST_F(ManaMadnessTest, DyingInItPaysForAResurrectionThatComesBackMad) {
    Character& k = Knight();
    Run();
    Seconds(1.0);
    k.StartManaMadness();
    k.Die(nullptr);
    EXPECT_TRUE(k.DiedDuringMana);  // though the death itself stopped it
    EXPECT_FALSE(k.ManaMad);
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    ASSERT_TRUE(RunUntil([&] { return k.ManaMad; }, 8.0));
    EXPECT_EQ(k.Mode, CharacterMode::Run);
    EXPECT_FALSE(k.DiedDuringMana);
    // The return grants 5 seconds, not the usual 8. The wait stops at the first mad frame, so
    // little of that time has gone.
    EXPECT_NEAR(k.ManaTimer, 5.0f, 0.05f);
}

TEST_F(ManaMadnessTest, DyingOutsideItEndsTheRun) {
    Character& k = Knight();
    Run();
    Seconds(1.0);
    k.Die(nullptr);
    EXPECT_FALSE(k.DiedDuringMana);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
}

// Straights, then a left turn, then straights to the west.
class ManaMadnessEndTest : public ManaMadnessTest {
protected:
    std::vector<TileSpec> Layout() override {
        return {{TC::Straight, {0, 0}},          {TC::Straight, {0, 1}},          {TC::Straight, {0, 2}},
                {TC::LTurn, {0, 3}},             {TC::Straight, {-1, 3}, CD::West}, {TC::Straight, {-2, 3}, CD::West},
                {TC::Straight, {-3, 3}, CD::West}};
    }
    // Lets the madness time run out now.
    void RunOut() {
        // Zero is noticed only by the next update, which raises endManaMad and leaves ManaMad on.
        // A failed ASSERT in here returns from this helper, not from the test that called it.
        Knight().ManaTimer = 0.0f;
        Frames(1);
        ASSERT_TRUE(Knight().endManaMad);
    }
};

TEST_F(ManaMadnessEndTest, TimeUpOnAStraightEndsAtTheNextArrival) {
    Character& k = Knight();
    Run();
    k.StartManaMadness();
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(1); }, 3.0));
    RunOut();
    EXPECT_TRUE(k.ManaMad);  // running on till the next tile
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(2); }, 3.0));
    EXPECT_FALSE(k.ManaMad);
    EXPECT_EQ(k.ManaCount, 0);
}

TEST_F(ManaMadnessEndTest, TimeUpBeforeACornerLastsUntilTheStraightAfterIt) {
    Character& k = Knight();
    Run();
    for (int i = 0; i < 4; ++i) k.CollectMana();
    // Tile 2 is the last straight before the left turn on tile 3.
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(2); }, 4.0));
    RunOut();
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(3); }, 3.0));
    EXPECT_TRUE(k.ManaMad);  // arrived on the corner: not here
    Gestures().UpdateIntent(InputGesture::SwipeLeft);
    ASSERT_TRUE(RunUntil([&] { return Tile(3)->TurnPerformed; }, 2.0));
    EXPECT_TRUE(k.ManaMad);
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(4); }, 3.0));
    EXPECT_FALSE(k.ManaMad);
    EXPECT_EQ(k.ManaCount, 0);
    EXPECT_EQ(k.Mode, CharacterMode::Run);
}

}  // namespace
}  // namespace brv::testing
