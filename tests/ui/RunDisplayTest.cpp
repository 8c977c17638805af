// The run display in the real game scene: the figures as the player reads them, the crystals,
// the announcements fading, and the pause with its count-down on real time.
#include "engine/input/InputScript.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "run/AttractMode.h"
#include "support/GameFixture.h"
#include "ui/RunDisplay.h"
#include "ui/RunDisplayLinks.h"

#include <cstdio>
#include <set>

namespace brv::testing {
namespace {

std::string HudScoreText(int32_t score) {
    std::string out;
    RunDisplayFormat::ScoreDigits(score, out);
    return out;
}

// The score keeps its last eight digits: 123456789 loses the leading 1 and reads "23,456,789".
// Leading zeros are dropped after that, so 100000001 reads "1" and 100000000 reads as nothing at
// all. Zeros inside a figure stay, as in "40,050".
TEST(RunDisplayFormatTest, FiguresReadAsThePlayerExpects) {
    const std::pair<int32_t, const char*> scores[] = {
        {0, ""}, {7, "7"}, {1000, "1,000"}, {12345678, "12,345,678"}, {123456789, "23,456,789"},
        {100000000, ""}, {100000001, "1"}, {40050, "40,050"}};
    for (const auto& [score, text] : scores) EXPECT_EQ(HudScoreText(score), text) << score;
    const std::pair<int64_t, const char*> grouped[] = {{0, "0"}, {999, "999"}, {1234, "1,234"}, {1234567, "1,234,567"}};
    for (const auto& [value, text] : grouped) EXPECT_EQ(RunDisplayFormat::Grouped(value), text) << value;
    EXPECT_EQ(RunDisplayFormat::GroupedOrEmpty(0), "");
}

class RunDisplayTest : public GameFixture {
protected:
    // The links are static and outlive a single test, so announcements and the metabolism switch
    // left by an earlier one are cleared. This comes after the base setup, once the scene exists.
    void SetUp() override {
        GameFixture::SetUp();
        RunDisplayLinks::ClearAnnouncements();
        RunDisplayLinks::SetManaMetabolismActive(false);
    }
    void TearDown() override {
        // Switched off while the scene is still there, before the base class takes it down.
        RunDisplayLinks::SetManaMetabolismActive(false);
        GameFixture::TearDown();
    }
    GameObject* Hud(const std::string& path) { return GetScene().Find("Game/HUD/" + path); }
    UiLabel* HudLabel(const std::string& path) {
        GameObject* o = Hud(path);
        return o ? o->GetComponent<UiLabel>() : nullptr;
    }
    // False both for an object that doesn't exist and for one that is hidden by itself or by a
    // parent.
    bool Shown(const std::string& path) {
        GameObject* o = Hud(path);
        return o && o->ActiveInHierarchy();
    }
    void StartRun() {
        Knight().StartClicked();
        Frames(2);
        ASSERT_EQ(Knight().Mode, CharacterMode::Run);
    }
    ResumePlate& Plate() { return *Hud("Resume")->GetComponent<ResumePlate>(); }
    float TimeScale() { return GetScene().Time().TimeScale(); }
};

TEST_F(RunDisplayTest, SetRunValuesShowsTheLastRunsFigures) {
    struct Case {
        SetRunValues::ValueSource source;
        int value;
        const char* text;
    };
    using S = SetRunValues::ValueSource;
    const Case cases[] = {{S::Score, 0, ""},      {S::Score, 1000, "1,000"}, {S::Distance, 0, "m"},
                          {S::Distance, 1500, "1,500m"}, {S::Loot, 0, "0"}, {S::Loot, -3, "0"},
                          {S::Loot, 2345, "2,345"}, {S::Booster, 15, "+15"}};
    for (const Case& c : cases) {
        Character& k = Knight();
        // All four figures are cleared first, and then only the one under test gets the value. A
        // text taken from the wrong figure would therefore show a zero.
        k.LastRunScore = k.LastRunDistance = k.LastRunLoot = k.LastRunBoost = 0;
        (c.source == S::Score      ? k.LastRunScore
         : c.source == S::Distance ? k.LastRunDistance
         : c.source == S::Loot     ? k.LastRunLoot
                                   : k.LastRunBoost) = c.value;
        // A negative loot of -3 reads "0", the same as no loot, while a score of 0 shows nothing
        // and a distance of 0 leaves only the "m".
        EXPECT_EQ(SetRunValues::Text(c.source, k), c.text) << int(c.source) << " " << c.value;
    }
}

TEST_F(RunDisplayTest, TheFiguresFollowTheKnight) {
    StartRun();
    Character& k = Knight();
    // Some labels are not refreshed on every frame, so the test runs a few before it compares.
    Frames(10);
    EXPECT_EQ(HudLabel("Run/Score")->text, HudScoreText(k.Score));
    EXPECT_EQ(HudLabel("Run/Loot/Value")->text, std::to_string(k.lootCollected));

    // A multiplier of 1 hides its label; 12 shows "x12" within five frames.
    k.ScoreMultiplier = 12;
    Frames(5);
    ASSERT_TRUE(Shown("Run/Multiplier/Text"));
    EXPECT_EQ(HudLabel("Run/Multiplier/Text")->text, "x12");
    k.ScoreMultiplier = 1;
    Frames(5);
    EXPECT_FALSE(Shown("Run/Multiplier/Text"));
    EXPECT_EQ(HudLabel("Run/Multiplier/Text")->text, "");

    // Charges: the icon and "x" with the count while there are some, nothing at 0.
    k.SwordBlocks = 3;
    k.ShieldBlocks = 0;
    Frames(10);
    EXPECT_TRUE(Shown("Run/Sword/Icon"));
    EXPECT_EQ(HudLabel("Run/Sword/Count")->text, "x3");
    EXPECT_FALSE(Shown("Run/Shield/Icon"));
    k.SwordBlocks = 0;
    Frames(10);
    EXPECT_FALSE(Shown("Run/Sword/Icon"));
    EXPECT_EQ(HudLabel("Run/Sword/Count")->text, "");

    // The multiplier's pulse: twice the size, back to normal in half a second.
    k.ScoreMultiplier = 3;
    RunDisplayLinks::FlashMultiplier();
    Frames(1);
    // One frame of shrinking has already passed, so the size is a little under the full 2.
    EXPECT_GT(HudLabel("Run/Multiplier/Text")->scale.x, 1.8f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(HudLabel("Run/Multiplier/Text")->scale.x, 1.0f);
}

TEST_F(RunDisplayTest, CrystalsLightWithManaAndTheFourthHidesUnderMetabolism) {
    StartRun();
    Character& k = Knight();
    k.ManaCount = 2;
    Frames(1);
    // With a mana count of 2 the crystals C0 and C1 are lit, and C2 and C3 are empty.
    for (int i = 0; i < 4; ++i) {
        const UiSprite* c = Hud("Run/Crystals/C" + std::to_string(i))->GetComponent<UiSprite>();
        EXPECT_EQ(c->sprite, i < 2 ? "mana_collected" : "mana_empty") << i;
    }
    const UiSprite* fourth = Hud("Run/Crystals/C3")->GetComponent<UiSprite>();
    EXPECT_FLOAT_EQ(fourth->color.a, 0.5f);
    // The metabolism hides the fourth crystal whatever the mana count is, even at 4, when it would
    // otherwise be lit.
    for (const int mana : {0, 3, 4}) {
        k.ManaCount = mana;
        CrystalIndiators::SetManaMetabolismActive(true);
        Frames(1);
        EXPECT_FLOAT_EQ(fourth->color.a, 0.0f) << mana;
    }
    CrystalIndiators::SetManaMetabolismActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(fourth->color.a, 1.0f);  // four crystals, all bright
}

TEST_F(RunDisplayTest, AnnouncementsRiseAndFadeInTwoSecondsAndASecondOneStartsOver) {
    RunDisplayLinks::TriggerProc("Monkey Paw!");
    ASSERT_EQ(RunDisplayLinks::RecentAnnouncements().size(), 1u);  // still kept for others to check
    UiLabel* text = HudLabel("Proc/Container/Text");
    const Widget* container = Hud("Proc/Container")->GetComponent<Widget>();
    // Taken right after the trigger, so it is the position from which each announcement starts to
    // rise.
    const float start = container->position.y;
    EXPECT_TRUE(Shown("Proc/Container"));
    EXPECT_EQ(text->text, "Monkey Paw!");
    Seconds(1.0);
    // Halfway through its two seconds the text has lost half its opacity and risen by about 60.
    // The tolerances allow for whole frames.
    EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
    EXPECT_NEAR(container->position.y - start, 60.0f, 3.0f);
    // Triggered while the first is half faded. Text, opacity and position must be back at the
    // start within the call, as no frame runs before the checks.
    RunDisplayLinks::TriggerProc("Valor Chugged!");
    EXPECT_EQ(text->text, "Valor Chugged!");
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(container->position.y, start);
    // Counted from the second trigger: still shown at 1.9 s, gone at 2.1 s. If the first one's
    // clock had run on, the text would have vanished a second after this trigger.
    Seconds(1.9);
    EXPECT_TRUE(Shown("Proc/Container"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("Proc/Container"));

    // The potion label: "+" in green, "-" in red, gone after its second.
    RunDisplayLinks::PlayPotionDrink("Valor");
    UiLabel* potion = HudLabel("Potion/Text");
    EXPECT_TRUE(Shown("Potion/Text"));
    EXPECT_EQ(potion->text, "+Valor");
    EXPECT_EQ(potion->color, glm::vec4(0, 1, 0, 1));
    // Replaces the first potion's text while that is still showing, and the colour changes with
    // it.
    RunDisplayLinks::PlayPotionUnDrink("Valor");
    EXPECT_EQ(potion->text, "-Valor");
    EXPECT_EQ(potion->color, glm::vec4(1, 0, 0, 1));
    Seconds(1.1);
    EXPECT_FALSE(Shown("Potion/Text"));
}

// Pause() works as a switch: the first call stops the game, the next starts the count-down that
// leads back into the run. Until that ends, the time scale stays 0 and the knight must not move.
TEST_F(RunDisplayTest, ResumeCountsThreeTwoOneOnRealTimeWhileTheGameStandsStill) {
    StartRun();
    EXPECT_TRUE(Shown("Run/PauseHolder"));
    Master().Pause();
    Frames(1);
    ASSERT_TRUE(Master().Paused);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("Pause/Panel/Title"));
    EXPECT_FALSE(Shown("Run/PauseHolder"));
    const float distance = Knight().distanceTraveled;

    // Measured in real time, because game time stands still during the pause.
    const double began = GetScene().Time().RealtimeSinceStartup();
    Master().Pause();  // resume
    std::vector<std::string> counts;
    double ended = -1.0;
    for (int frame = 0; frame < 400 && ended < 0.0; ++frame) {
        const UiLabel* count = HudLabel("Resume/Count");
        // Notes a figure only when it differs from the last one, so the many frames that show the
        // same count add one entry.
        if (Shown("Resume/Count") && (counts.empty() || counts.back() != count->text)) counts.push_back(count->text);
        // Falls in the middle of the count-down. If it started over or went back to a plain pause,
        // the figures or the measured length would be wrong.
        if (frame == 30) Master().Pause();  // pressing resume again changes nothing
        Frames(1);
        if (Master().Paused) {
            EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
            EXPECT_FLOAT_EQ(Knight().distanceTraveled, distance);
        } else {
            ended = GetScene().Time().RealtimeSinceStartup();
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_GT(ended, 0.0);
    // The count-down should take 2.96 s, give or take two frames.
    EXPECT_NEAR(ended - began, 2.99 - 0.03, 2.0 * kFrame);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Resume/Count"));
    Frames(10);
    EXPECT_GT(Knight().distanceTraveled, distance);  // the run goes on
    EXPECT_TRUE(Shown("Run/PauseHolder"));
}

TEST_F(RunDisplayTest, AFinishedOrVeryShortCountDownNeverEndsAPauseByItself) {
    StartRun();
    // A count-down that has run out stays out: the next pause holds.
    Master().Pause();
    // The second call asks to resume, and the wait below lets the count-down run out completely.
    Master().Pause();
    ASSERT_TRUE(RunUntil([&] { return !Master().Paused; }, 4.0));
    Master().Pause();
    // A count-down still at its end from the last time would lift this pause at once, so it has to
    // hold for 60 frames.
    Frames(60);
    EXPECT_TRUE(Master().Paused);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    Master().Pause();
    ASSERT_TRUE(RunUntil([&] { return !Master().Paused; }, 4.0));

    // A plate set to count almost nothing: the pause still waits for the player.
    Plate().ResumeTimerStart = 0.02f;
    Master().Pause();
    Frames(60);
    EXPECT_TRUE(Master().Paused);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    Master().Pause();
    // Once resuming is asked for, two frames are enough to finish this tiny count-down.
    Frames(2);
    EXPECT_FALSE(Master().Paused);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunDisplayTest, ThePauseButtonPausesWhenPressed) {
    StartRun();
    ScheduleInput("press Game/HUD/Run/PauseHolder/Button");
    // Waits for the pause and not for a fixed time, so the check comes as soon as the press has
    // worked.
    ASSERT_TRUE(RunUntil([&] { return Master().Paused; }, 0.5));
    EXPECT_FALSE(Shown("Run/PauseHolder"));
    EXPECT_TRUE(Shown("Pause/Panel"));
}

TEST_F(RunDisplayTest, ThePauseButtonGoesWhenTheKnightDies) {
    StartRun();
    EXPECT_TRUE(Shown("Run/PauseHolder"));
    Knight().Die(nullptr);
    Frames(2);
    EXPECT_FALSE(Shown("Run/PauseHolder"));
    Seconds(2.0);  // the death scene and the count-down: nothing to pause
    EXPECT_FALSE(Shown("Run/PauseHolder"));
}

TEST_F(RunDisplayTest, ADemonstrationSaysSoAndThePressThatEndsItSaysTheGameIsReady) {
    // A fixed seed makes the demonstration play the same way on every run of the test.
    Autopilot::Options fumbler;
    fumbler.seed = 4;
    fumbler.skill = {0.0f, 1.0f};
    AttractMode attract(GetScene(), fumbler, 2.0);
    // Holds the player's input for the next frame only. The hook passes it on and clears it, so
    // each press arrives once.
    std::vector<InputEvent> press;
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) {
        // The player's events go in before Feed is called, so the attract mode can notice them in
        // the same frame.
        events.insert(events.end(), press.begin(), press.end());
        press.clear();
        attract.Feed(now, events);
    };
    EXPECT_FALSE(Shown("Attract/Demo"));
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 5.0));
    EXPECT_TRUE(Shown("Attract/Demo"));
    EXPECT_EQ(HudLabel("Attract/Demo/Title")->text, "Demo");
    EXPECT_EQ(HudLabel("Attract/Demo/Prompt")->text, "Tap to play");

    InputEvent click;
    click.kind = InputEvent::Kind::MouseDown;
    press = {click};
    // The click ends the demonstration and does no more. The knight is back in Hold, and no run
    // has started from that press.
    ASSERT_TRUE(RunUntil([&] { return !attract.Demonstrating() && Knight().Mode == CharacterMode::Hold; }, 1.0));
    Frames(1);
    EXPECT_FALSE(Shown("Attract/Demo"));
    EXPECT_TRUE(Shown("Attract/Ready"));
    // And the game is ready: the next press is the player's own run.
    ASSERT_TRUE(RunUntil([&] { return Master().CurrentGameMode == GameMode::Staging; }, 1.0));
    InputEvent space;
    space.kind = InputEvent::Kind::KeyDown;
    space.key = "Space";
    press = {space};
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 1.0));
    // The knight runs again, but this time by the player's key and not in a demonstration.
    EXPECT_FALSE(attract.Demonstrating());
    Frames(1);
    EXPECT_FALSE(Shown("Attract/Ready"));
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    engine->inputHook = nullptr;
}

}  // namespace
}  // namespace brv::testing
