// The attract mode: demonstrations after a while idle in staging, credited to nobody, ended by
// the player's first press.
#include "progression/ProgressManager.h"
#include "run/AttractMode.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

// Slow, and fumbles every action, so it dies soon and often (foreseeing what moves, a quick
// fumbler gets a long way); its taps to start and restart never fail.
Autopilot::Options Fumbler() {
    Autopilot::Options o;
    o.seed = 4;
    o.skill = {0.4f, 1.0f};
    return o;
}

class AttractModeTest : public GameFixture {
protected:
    Progress& Record() { return ProgressManager::SharedInstance->ProgressStore; }
    bool InStaging() { return Master().CurrentGameMode == GameMode::Staging && Knight().Mode == CharacterMode::Hold; }
    std::vector<InputEvent> press;  // the player's, handed in with the next frame
    void Install(std::function<void(double, std::vector<InputEvent>&)> feed) {
        engine->inputHook = [this, feed](double now, std::vector<InputEvent>& events) {
            events.insert(events.end(), press.begin(), press.end());
            press.clear();
            feed(now, events);
        };
    }
};

TEST_F(AttractModeTest, DemonstratesAfterTwentyIdleSecondsCreditsNothingAndAPressEndsIt) {
    AttractMode attract(GetScene(), Fumbler());
    Install([&](double now, std::vector<InputEvent>& events) { attract.Feed(now, events); });
    const Progress before = Record();
    Seconds(19.5);
    EXPECT_FALSE(attract.Demonstrating());
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
    ASSERT_TRUE(RunUntil([&] { return attract.Demonstrating(); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 3.0));
    // Run after run, dying and restarting, and the record never hears of it.
    ASSERT_TRUE(RunUntil([&] { return Master().RunsEnded >= 2 && Knight().Mode == CharacterMode::Run; }, 150.0));
    EXPECT_EQ(Record(), before);

    // Any press ends it, and is not taken as a gesture: Space would otherwise start a run.
    InputEvent space;
    space.kind = InputEvent::Kind::KeyDown;
    space.key = "Space";
    press = {space};
    ASSERT_TRUE(RunUntil([&] { return !attract.Demonstrating() && InStaging(); }, 1.0));
    Seconds(3.0);
    EXPECT_TRUE(InStaging());
    EXPECT_EQ(Record(), before);
    EXPECT_EQ(attract.DemonstrationsStarted(), 1);
    // Left alone once more, it demonstrates again.
    ASSERT_TRUE(RunUntil([&] { return attract.Demonstrating(); }, 21.0));
    engine->inputHook = nullptr;
}

TEST_F(AttractModeTest, ARecordStillInTheTutorialWaitsForThePlayer) {
    TutorialManager::SharedInstance->FullReset();  // as the options' switch turns it on
    ASSERT_TRUE(TutorialManager::SharedInstance->TutorialMode);
    AttractMode attract(GetScene(), Fumbler());
    Install([&](double now, std::vector<InputEvent>& events) { attract.Feed(now, events); });
    Seconds(45.0);
    EXPECT_FALSE(attract.Demonstrating());
    EXPECT_TRUE(InStaging());
    EXPECT_EQ(TutorialManager::SharedInstance->TutorialProgress, -1);
    engine->inputHook = nullptr;
}

class AttractGameOver : public AttractModeTest, public ::testing::WithParamInterface<double> {};

TEST_P(AttractGameOver, APressDuringTheGameOverAlsoReturnsToStaging) {
    AttractMode attract(GetScene(), Fumbler());
    Install([&](double now, std::vector<InputEvent>& events) { attract.Feed(now, events); });
    const Progress before = Record();
    ASSERT_TRUE(RunUntil([&] { return Master().CurrentGameMode == GameMode::GameOver; }, 150.0));
    // Before the restart count-down ends, or after, when the game's own restart is on its way.
    Seconds(GetParam());
    ASSERT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    ASSERT_EQ(Master().RestartAllowedCountDown > 0.0f, GetParam() < 2.0);
    InputEvent click;
    click.kind = InputEvent::Kind::MouseDown;
    press = {click};
    ASSERT_TRUE(RunUntil([&] { return !attract.Demonstrating() && InStaging(); }, 1.0));
    // Whatever the game over had pending goes by without a trace.
    Seconds(6.0);
    EXPECT_TRUE(InStaging());
    EXPECT_FALSE(attract.Demonstrating());
    EXPECT_EQ(Record(), before);
    engine->inputHook = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Moments, AttractGameOver, ::testing::Values(0.0, 2.2), [](const auto& info) {
    return "At" + std::to_string(int(info.param * 10.0 + 0.5)) + "Tenths";
});

TEST_F(AttractModeTest, TheSamePlayOutsideTheAttractModeIsCredited) {
    // The control: the fumbler's own runs, not demonstrations, reach the record.
    Autopilot pilot(GetScene(), Fumbler());
    Install([&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); });
    const Progress before = Record();
    ASSERT_TRUE(RunUntil([&] { return Master().RunsEnded >= 1 && InStaging(); }, 150.0));
    EXPECT_NE(Record(), before);
    EXPECT_GT(Record().LifetimeDistance, before.LifetimeDistance);
    engine->inputHook = nullptr;
}

}  // namespace
}  // namespace brv::testing
