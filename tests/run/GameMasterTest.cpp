#include "engine/input/InputScript.h"
#include "engine/io/SettingsStore.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"

namespace brv::testing {
namespace {

class GameMasterTest : public GameFixture {
protected:
    // Kills the knight as a missing tile would.
    void KillKnight() {
        Knight().Die(nullptr);
        Frames(1);
    }
};

TEST_F(GameMasterTest, StartsInStagingAndATapStartsTheRun) {
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging);
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
    std::string error;
    auto script = InputScript::Parse("0.1 tap 640 360\n", &error);
    ASSERT_TRUE(script) << error;
    engine->SetInputScript(std::move(*script));
    Seconds(0.3);
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
}

TEST_F(GameMasterTest, ClickAndSpaceStartTheRunToo) {
    for (const char* command : {"click 10 10", "key Space"}) {
        Knight().Reset();
        Master().CurrentGameMode = GameMode::Staging;
        // Script times count from start-up.
        const std::string line = std::to_string(GetScene().Time().RealtimeSinceStartup() + 0.1) + " " + command;
        std::string error;
        auto script = InputScript::Parse(line, &error);
        ASSERT_TRUE(script) << error;
        engine->SetInputScript(std::move(*script));
        Seconds(0.3);
        EXPECT_EQ(Knight().Mode, CharacterMode::Run) << command;
    }
}

TEST_F(GameMasterTest, DeathCountDownThenTapOrAutomaticReturn) {
    Knight().StartClicked();
    Seconds(1.0);
    KillKnight();
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    Master().ResetGame(false);  // too early: the count-down runs
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    Seconds(2.1);
    Master().ResetGame(false);
    Frames(1);
    // The return ends in the menu, the knight standing again at the start.
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Menu);
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);

    // Without a tap the return comes by itself 3 s after the count-down ran out.
    Seconds(5.1);  // let the 5-second guard of the last reset pass
    Knight().StartClicked();
    Seconds(0.5);
    KillKnight();
    Seconds(2.0 + 2.8);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    Seconds(0.4);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Menu);
}

TEST_F(GameMasterTest, ResetGuardHoldsBackOnlyNonImmediateRequests) {
    Knight().StartClicked();
    KillKnight();
    Seconds(2.1);
    Master().ResetGame(false);
    EXPECT_TRUE(Master().ResetInProgress());
    Frames(1);
    // A new run dies at once; a second tapped return inside 5 s is ignored...
    Knight().StartClicked();
    KillKnight();
    Master().RestartAllowedCountDown = 0.0f;
    Master().ResetGame(false);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    // ...but the immediate return of the quit-run dialog goes through.
    Master().EndGameImmediately();
    Frames(1);
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
}

TEST_F(GameMasterTest, PauseStopsGameTimeAndResumesAfterTheCountDown) {
    MemoryLogSink log;
    Knight().StartClicked();
    Seconds(3.0);
    const float distance = Knight().distanceTraveled;
    Master().Pause();
    EXPECT_TRUE(Master().Paused);
    EXPECT_EQ(GetScene().Time().TimeScale(), 0.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Knight().distanceTraveled, distance);
    Master().Pause();  // unpause: the count-down runs in real time
    EXPECT_TRUE(Master().Paused);
    Seconds(2.5);
    EXPECT_TRUE(Master().Paused);
    Seconds(0.6);
    EXPECT_FALSE(Master().Paused);
    EXPECT_EQ(GetScene().Time().TimeScale(), 1.0f);
    Seconds(0.5);
    EXPECT_GT(Knight().distanceTraveled, distance);
    EXPECT_TRUE(log.Contains("PAUSING!"));
    EXPECT_TRUE(log.Contains("UNPAUSING!"));
}

TEST_F(GameMasterTest, LosingTheForegroundTwicePausesOnce) {
    MemoryLogSink log;
    Master().OnApplicationPause(true);  // not running: nothing
    EXPECT_FALSE(Master().Paused);
    Knight().StartClicked();
    Frames(1);
    Master().OnApplicationPause(true);
    Master().OnApplicationPause(true);
    Master().OnApplicationPause(false);
    EXPECT_TRUE(Master().Paused);
    EXPECT_EQ(log.Count("PAUSING!"), 1);
    EXPECT_TRUE(log.Contains("OnApplicationPause: True"));
    EXPECT_TRUE(log.Contains("Application Paused."));
    EXPECT_TRUE(log.Contains("Tried to pause already paused game."));
    EXPECT_TRUE(log.Contains("Application Resumed."));
}

struct InitializeCounter : Component {
    int count = 0;
    void OnMessage(std::string_view name, const MessageArg&) override {
        if (name == "Initialize") ++count;
    }
};

TEST_F(GameMasterTest, ShowingAPanelInitializesItOnceOrTwice) {
    GameObject* panel = GetScene().CreateObject("Panel");
    GameObject* child = GetScene().CreateObject("Label", panel);
    InitializeCounter* counter = child->AddComponent<InitializeCounter>();
    GameMaster::SetGameGUI(panel, true);  // already shown
    EXPECT_EQ(counter->count, 1);
    GameMaster::SetGameGUI(panel, false);
    EXPECT_FALSE(panel->ActiveSelf());
    counter->count = 0;
    GameMaster::SetGameGUI(panel, true);  // switched on by the request
    EXPECT_EQ(counter->count, 2);
}

TEST_F(GameMasterTest, StartUpLinesAndSettings) {
    // The fixture's start-up already ran; a fresh start writes its lines again.
    MemoryLogSink log;
    Master().Start();
    EXPECT_TRUE(log.ContainsSubstring("STARTUP\nHeadless\n"));
    EXPECT_TRUE(log.Contains("Setting Timescale1"));
    EXPECT_EQ(GetScene().Time().TargetFrameRate(), 60);
    EXPECT_NEAR(GetScene().Time().MaximumDeltaTime(), 1.0f / 15.0f, 1e-6f);
    EXPECT_EQ(engine->Settings().GetInt("SeenTapToStartText"), 1);
}

}  // namespace
}  // namespace brv::testing
