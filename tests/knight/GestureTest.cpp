/*
 * Follows touch input from the raw drag to the knight's move: how a swipe's angle is classified,
 * when the resulting intent is accepted, held or dropped, and what the knight does with it. Some
 * tests feed timed script lines through the engine, while others set the intent directly to skip
 * the touch stage. The path is four straight tiles ending in a T-junction, so a knight that is not
 * steered runs out of tiles. The last tests use this, or an emptied next tile, to check the timing
 * of death, menu and resurrection.
 */
#include "engine/input/InputScript.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

#include <cmath>

namespace brv::testing {
namespace {

using TC = TileClassification;

TEST(SwipeClassification, AngleBoundaries) {
    // Sine goes to x and cosine to y because the angle runs clockwise from up: 0 gives (0, 100)
    // and 90 gives (100, 0).
    auto at = [](float degreesClockwiseFromUp) {
        const float r = glm::radians(degreesClockwiseFromUp);
        return glm::vec2(std::sin(r), std::cos(r)) * 100.0f;
    };
    struct Case {
        float angle;
        bool turnTile;
        InputGesture expected;
    };
    // On ordinary tiles each direction owns a quarter circle, with 45 still up and 46 already
    // right. On a turn tile the lean alone decides: 10 is right and 350 is left, though both would
    // be up elsewhere.
    const Case cases[] = {
        {0, false, InputGesture::SwipeUp},      {45, false, InputGesture::SwipeUp},
        {46, false, InputGesture::SwipeRight},  {135, false, InputGesture::SwipeRight},
        {136, false, InputGesture::SwipeDown},  {225, false, InputGesture::SwipeDown},
        {226, false, InputGesture::SwipeLeft},  {315, false, InputGesture::SwipeLeft},
        {316, false, InputGesture::SwipeUp},    {10, true, InputGesture::SwipeRight},
        {350, true, InputGesture::SwipeLeft},   {90, true, InputGesture::SwipeRight},
    };
    for (const Case& c : cases) {
        // Nudge exact boundaries by a hair so float rounding does not decide the side.
        const float a = std::fmod(c.angle, 45.0f) == 0.0f ? c.angle - 0.001f : c.angle;
        EXPECT_EQ(InputManager::ClassifySwipe(at(a), c.turnTile), c.expected) << c.angle << " " << c.turnTile;
    }
}

class GestureTest : public GameFixture {
protected:
    void BeforeBuild() override {
        // The layout is static and outlives a test, so tiles from an earlier one must go before
        // new ones are added.
        TestPath::Layout.clear();
        for (int i = 0; i < 4; ++i) TestPath::Layout.push_back({TC::Straight, {0, i}});
        // The junction at (0, 4) has one tile to the west and one to the east but none straight
        // on, so going past it without a turn leaves no tile ahead.
        TestPath::Layout.push_back({TC::TJunction, {0, 4}});
        TestPath::Layout.push_back({TC::Straight, {-1, 4}, CardinalDirection::West});
        TestPath::Layout.push_back({TC::Straight, {1, 4}, CardinalDirection::East});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    // Plays script lines whose times count from now.
    void Play(const std::vector<std::string>& lines) {
        std::string text;
        const double now = GetScene().Time().RealtimeSinceStartup();
        for (const std::string& l : lines) {
            const size_t space = l.find(' ');
            // Only the leading time is shifted: with now at 2, "0.1 drag 600 300" becomes
            // "2.100000 drag 600 300". Each line needs a number, then a space; without the space,
            // substr throws.
            text += std::to_string(now + std::stod(l.substr(0, space))) + l.substr(space) + "\n";
        }
        std::string error;
        auto script = InputScript::Parse(text, &error);
        // A failed ASSERT leaves only this helper, and the calling test carries on without the
        // script.
        ASSERT_TRUE(script) << error;
        engine->SetInputScript(std::move(*script));
    }
    void StartRunning() {
        Knight().StartClicked();
        // Clearing the timer lets swipes count at once. Otherwise those in the first two seconds
        // of a run are dropped.
        Gestures().InitialInputTimer = 0.0f;
    }
};

TEST_F(GestureTest, A49PixelDragIsNoSwipeAnd50Is) {
    StartRunning();
    Play({"0.1 drag 600 300 649 300 0.1"});
    Seconds(0.4);
    EXPECT_FALSE(Knight().isChangingLanes);
    EXPECT_EQ(Knight().CurrentLane, Lane::Middle);
    Play({"0.1 drag 600 300 650 300 0.1"});
    Seconds(0.4);
    // The target lane is checked, since the shift may still be under way and CurrentLane not yet
    // updated.
    EXPECT_EQ(Knight().NewLane, Lane::Right);
}

TEST_F(GestureTest, ASwipeInTheFirstTwoSecondsOfARunIsLost) {
    // The tap at 0.1 starts the run, so the dead time lasts until about 2.1. The swipe at 1.0
    // falls inside it and the one at 2.4 after it.
    Play({"0.1 tap 640 360", "1.0 swipe left", "2.4 swipe right"});
    Seconds(1.5);
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_EQ(Gestures().Intent, InputIntention::None);
    EXPECT_EQ(Knight().NewLane, Lane::Middle);  // lost, not deferred
    Seconds(1.5);
    EXPECT_EQ(Knight().NewLane, Lane::Right);
}

TEST_F(GestureTest, AnUpSwipeOnATurnTileTurnsByItsLean) {
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    StartRunning();
    ASSERT_TRUE(RunUntil([&] { return Knight().allowTurns; }, 5.0));
    // The drag moves 20 left and 150 up, about 8 degrees off vertical. On an ordinary tile that
    // would be a jump.
    Play({"0.0 drag 640 300 620 450 0.05"});  // up, leaning left
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile && Knight().currentTile->TurnPerformed; }, 1.0));
    EXPECT_NEAR(Knight().GetTransform().EulerAngles().y, 270.0f, 1e-3f);
    EXPECT_FALSE(Knight().IsJumping());
}

TEST_F(GestureTest, AnIntentWaitsUntilUsedAndExpiresOnlyDuringALaterHeldTouch) {
    StartRunning();
    Knight().Jump();
    Frames(2);
    // A swipe while a lane shift cannot start yet: outside agile mode it would wait; here the
    // knight is agile, so use the turn intent, which only a turn tile takes.
    Gestures().Intent = InputIntention::TurnLeft;
    // Writing Intent directly does not start its timer, so the test fills it by hand.
    Gestures().intentTimer = Gestures().IntentTimerMax;
    Seconds(1.5);
    EXPECT_EQ(Gestures().Intent, InputIntention::TurnLeft);  // no touch held: it waits
    Gestures().TouchBegan({640, 360});                      // held without becoming a swipe
    Seconds(1.1);
    EXPECT_EQ(Gestures().Intent, InputIntention::None);
}

TEST_F(GestureTest, InManaMadnessOnlyThePlayersTurnChoiceCounts) {
    StartRunning();
    Knight().autoAvoid = true;
    Knight().ManaMad = true;
    Gestures().UpdateIntent(InputGesture::SwipeLeft);  // a lane shift: ignored in madness
    Frames(3);
    EXPECT_FALSE(Knight().isChangingLanes);
    Gestures().UpdateIntent(InputGesture::SwipeUp);
    Frames(3);
    EXPECT_FALSE(Knight().IsJumping());
    // Full speed is forced here so that the junction is reached within the six-second limit.
    Knight().CurrentRunSpeed = Knight().RunSpeed;
    ASSERT_TRUE(RunUntil([&] { return Knight().allowTurns; }, 6.0));
    // Both ways are open at the junction, so the final heading of 90 degrees comes from this
    // swipe.
    Gestures().UpdateIntent(InputGesture::SwipeRight);
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile && Knight().currentTile->TurnPerformed; }, 1.0));
    EXPECT_NEAR(Knight().GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(GestureTest, DeathThenGameOverThenMenuOnTheGameMastersTimings) {
    // No steering: the knight runs past the junction, where no tile lies ahead.
    Play({"0.1 tap 640 360"});
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 30.0));
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    Seconds(1.9);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    // Together with the 1.9 s above this makes 5.2 s, just past the 5 s that the two waits add up
    // to.
    Seconds(3.3);  // 2 s count-down, then 3 s to the automatic return
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
}

TEST_F(GestureTest, APendingResurrectionSetsTheKnightAheadWithNoTileInFront) {
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    StartRunning();
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= 2; }, 5.0));
    Knight().DiedDuringMana = true;  // madness pays for one resurrection
    // Read before the death, because the resurrection moves the knight to another tile.
    const int32_t diedOn = Knight().currentTile->Spec.TotalTiles;
    Knight().nextTile.Reset();       // as after a death for want of a tile ahead
    Knight().Die(nullptr);
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    Seconds(2.6);
    // A fatal check, since the position and speed checks below mean nothing unless the knight is
    // back in the run.
    ASSERT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_GT(Knight().currentTile->Spec.TotalTiles, diedOn);  // strictly ahead
    EXPECT_TRUE(Knight().ManaMadUponRez);
    const float z = Knight().GetTransform().Position().z;
    Seconds(2.5);
    EXPECT_NEAR(Knight().GetTransform().Position().z, z, 1e-3f);  // the 3-second pause
    // 2.5 s and 0.7 s make 3.2 s, enough to outlast the pause.
    Seconds(0.7);
    EXPECT_FLOAT_EQ(Knight().CurrentRunSpeed, Knight().RunSpeed);  // then at full speed at once
}

}  // namespace
}  // namespace brv::testing
