#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

#include <cmath>

namespace brv::testing {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;

// A long straight corridor: nothing but the knight's own moves matter here.
class KnightTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 60; ++i) TestPath::Layout.push_back({TC::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
};

TEST_F(KnightTest, SpeedRampsByAccelerationUpToRunSpeed) {
    Character& k = Knight();
    EXPECT_EQ(k.Mode, CharacterMode::Hold);
    EXPECT_EQ(k.CurrentLane, Lane::Middle);
    k.StartClicked();
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
    while (k.CurrentRunSpeed < k.RunSpeed && GetScene().Time().PreciseTime() < 60.0) Frames(1);
    EXPECT_FLOAT_EQ(k.CurrentRunSpeed, k.RunSpeed);
    // Full speed after RunSpeed / Acceleration seconds of steps.
    EXPECT_NEAR(GetScene().Time().PreciseTime(), k.RunSpeed / k.Acceleration, 0.1);
    const float speed = k.CurrentRunSpeed;
    const float distance = k.distanceTraveled;
    // Sum of a*dt*i*dt for i = 1..N, N = 1000 at the defaults: 0.0004 * N(N+1)/2 = 200.2.
    EXPECT_NEAR(distance, k.RunSpeed * k.RunSpeed / (2 * k.Acceleration), 1.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(k.CurrentRunSpeed, speed);  // capped
    EXPECT_NEAR(k.distanceTraveled - distance, k.RunSpeed * 1.0f, 0.5f);
}

TEST_F(KnightTest, TutorialJumpAheadStartsAtFullSpeed) {
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    Knight().StartClicked();
    EXPECT_FLOAT_EQ(Knight().CurrentRunSpeed, Knight().RunSpeed);
    Frames(2);
    EXPECT_FLOAT_EQ(Knight().CurrentRunSpeed, Knight().RunSpeed);
}

TEST_F(KnightTest, StaysOnTheFloorWithinOneGravityStep) {
    Knight().StartClicked();
    Seconds(3.0);
    const float oneStep = Knight().GravityAccel * Step() * Step();
    EXPECT_NEAR(Knight().CharStagePosition().y, -oneStep, 1e-4f);
    EXPECT_FALSE(Knight().IsJumping());
}

TEST_F(KnightTest, JumpArcRisesAboutFourUnitsAtJumpForwardSpeed) {
    Character& k = Knight();
    k.StartClicked();
    Seconds(3.0);
    ASSERT_LT(k.CurrentRunSpeed, k.JumpForwardSpeed);
    ASSERT_TRUE(k.Jump());
    const float z0 = k.GetTransform().Position().z;
    const double t0 = GetScene().Time().PreciseTime();
    float peak = 0.0f;
    while (k.IsJumping() && GetScene().Time().PreciseTime() - t0 < 5.0) {
        Frames(1);
        peak = std::max(peak, k.CharStagePosition().y);
    }
    const float airborne = float(GetScene().Time().PreciseTime() - t0);
    EXPECT_NEAR(peak, 17.0f * 17.0f / (2 * 36.0f), 0.35f);  // about 4.0
    // Up and down again: twice 17/36 s, give or take a frame.
    EXPECT_NEAR(airborne, 2 * 17.0f / 36.0f, 0.05f);
    // Forward at the jump's own speed, not the slower ramp.
    EXPECT_NEAR(k.GetTransform().Position().z - z0, k.JumpForwardSpeed * airborne, 0.8f);
}

TEST_F(KnightTest, LaneShiftsStopAtTheOuterLanes) {
    Character& k = Knight();
    k.StartClicked();
    Seconds(3.0);
    ASSERT_TRUE(k.MoveLeft());
    ASSERT_TRUE(RunUntil([&] { return !k.isChangingLanes; }, 3.0));
    EXPECT_EQ(k.CurrentLane, Lane::Left);
    EXPECT_NEAR(k.CharacterStage->transform.LocalPosition().x, -k.LaneWidth, 1e-4f);
    Gestures().Intent = InputIntention::ShiftLeft;
    EXPECT_FALSE(k.MoveLeft());
    EXPECT_EQ(Gestures().Intent, InputIntention::None);  // cleared even when refused
    EXPECT_FALSE(k.isChangingLanes);
    EXPECT_TRUE(k.MoveRight());
}

TEST_F(KnightTest, LaneShiftsFeelTheSameAfterManaMadnessEnds) {
    Character& k = Knight();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    k.StartClicked();
    auto shiftSeconds = [&](bool left) {
        const double t0 = GetScene().Time().PreciseTime();
        EXPECT_TRUE(left ? k.MoveLeft() : k.MoveRight());
        EXPECT_TRUE(RunUntil([&] { return !k.isChangingLanes; }, 3.0));
        return GetScene().Time().PreciseTime() - t0;
    };
    const double before = shiftSeconds(true);
    k.ShiftSpeedFactor = 0.5f;  // what the end of mana madness always sets
    const double after = shiftSeconds(false);
    EXPECT_NEAR(after, before, 0.04);
    EXPECT_LT(before, 0.2);  // a lane shift at full speed is a quick snap
}

TEST_F(KnightTest, LaneShiftNeverCompletesStandingStill) {
    Character& k = Knight();
    k.StartClicked();
    k.CurrentRunSpeed = 0.0f;
    k.Acceleration = 0.0f;
    ASSERT_TRUE(k.MoveRight());
    Seconds(1.0);
    EXPECT_TRUE(k.isChangingLanes);
    EXPECT_EQ(k.CurrentLane, Lane::Middle);
}

TEST_F(KnightTest, SwipeInTheAirInAgileModeIsAQuickDrop) {
    Character& k = Knight();
    k.StartClicked();
    Seconds(3.0);
    ASSERT_TRUE(k.Jump());
    Frames(3);
    Gestures().Intent = InputIntention::Slide;
    Frames(1);
    EXPECT_FALSE(k.isSliding());
    EXPECT_GE(k.VerticalSpeed, 0.0f);  // the rise was cut
    ASSERT_TRUE(RunUntil([&] { return !k.IsJumping(); }, 2.0));
    Gestures().Intent = InputIntention::Slide;
    Frames(2);
    EXPECT_TRUE(k.isSliding());
    Seconds(1.1);
    EXPECT_FALSE(k.isSliding());  // SlideTime is 1 s
}

TEST_F(KnightTest, StartLineNeverRepeatsEitherOfTheLastTwoNumbers) {
    Character& k = Knight();
    int prev = -1, last = -1;
    for (int i = 0; i < 2000; ++i) {
        const int v = k.RandomVOValue();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 23);
        ASSERT_NE(v, prev);
        ASSERT_NE(v, last);
        prev = last;
        last = v;
    }
    for (int i = 0; i < 200; ++i) {
        const std::string line = k.ChooseStartLine();
        ASSERT_TRUE(line.rfind("Game_Start_", 0) == 0) << line;
        ASSERT_EQ(line.find("Game_Start_00"), std::string::npos) << line;  // no leading zeros
    }
    TutorialManager::SharedInstance->TutorialMode = true;
    const std::string tutorial = k.ChooseStartLine();
    EXPECT_TRUE(tutorial == "Tutorial_Start_1" || tutorial == "Tutorial_Start_2") << tutorial;
}

// A path with a left turn on its third tile, and a dead end for the knight that misses it.
class TurnTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout = {{TC::Straight, {0, 0}},  {TC::Straight, {0, 1}},      {TC::LTurn, {0, 2}},
                            {TC::Straight, {-1, 2}, CD::West}, {TC::Straight, {-2, 2}, CD::West}};
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    PathTile* Tile(size_t i) { return static_cast<TestPath*>(PathNetwork::SharedInstance)->Tile(i); }
};

TEST_F(TurnTest, EarlySwipeWaitsForTheTileAndThenTurns) {
    Character& k = Knight();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;  // full speed from the start
    k.StartClicked();
    Gestures().InitialInputTimer = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(2); }, 5.0));
    EXPECT_TRUE(k.allowLTurn);
    EXPECT_FALSE(k.allowRTurn);
    Gestures().UpdateIntent(InputGesture::SwipeLeft);
    EXPECT_EQ(Gestures().Intent, InputIntention::TurnLeft);
    Frames(1);
    // Arrival is 10 units before the centre; the near grid row is 3.3 before it.
    EXPECT_EQ(Gestures().Intent, InputIntention::TurnLeft);  // pending, not yet accepted
    ASSERT_TRUE(RunUntil([&] { return Tile(2)->TurnPerformed; }, 1.0));
    EXPECT_EQ(k.nextTile.Get(), Tile(3));
    EXPECT_NEAR(k.GetTransform().EulerAngles().y, 270.0f, 1e-3f);
    EXPECT_EQ(k.CurrentLane, Lane::Left);  // crossed the near row: lane 2 - 2
    EXPECT_EQ(Gestures().Intent, InputIntention::None);
    EXPECT_FALSE(k.allowTurns);
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(3); }, 2.0));
    EXPECT_EQ(k.Mode, CharacterMode::Run);
}

TEST_F(TurnTest, MissedTurnWithNoTileAheadKillsTheKnight) {
    Character& k = Knight();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    k.StartClicked();
    ASSERT_TRUE(RunUntil([&] { return k.IsDead(); }, 6.0));
    EXPECT_EQ(k.deathType, DeathType::Default);
    // It ran past the turn tile's centre by more than half a tile first (and then fell back
    // one unit as it toppled).
    EXPECT_GT(k.GetTransform().Position().z, Tile(2)->Position().z + 9.0f);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    EXPECT_NEAR(Master().RestartAllowedCountDown, Master().TimeBeforeRestartAllowed, 0.02f);
}

TEST_F(TurnTest, ArrivingAtAStraightTileLooksOneTileAheadAtOnce) {
    Character& k = Knight();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    k.StartClicked();
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(1); }, 3.0));
    EXPECT_EQ(k.nextTile.Get(), Tile(2));
    EXPECT_FALSE(k.allowTurns);
    // The knight starts on the root tile without having arrived there: nothing to leave yet.
    auto* path = static_cast<TestPath*>(PathNetwork::SharedInstance);
    EXPECT_EQ(path->extended, 0);
    ASSERT_TRUE(RunUntil([&] { return k.currentTile.Get() == Tile(2); }, 3.0));
    EXPECT_EQ(path->extended, 1);  // one step of growth per tile left behind
    EXPECT_EQ(path->cleaned, 1);
}

}  // namespace
}  // namespace brv::testing
