// The options screen in the real game scene: volumes, the tutorial switch, the hidden buttons
// and the progress reset with its confirmation.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSlider.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/FrameRateLabel.h"
#include "ui/GameOptions.h"
#include "ui/MailLink.h"
#include "ui/OptionsScreen.h"

#include <cstdio>

namespace brv::testing {
namespace {

class OptionsTest : public GameFixture {
protected:
    ProgressManager& Progress() { return *ProgressManager::SharedInstance; }
    GameOptions& Options() { return *GameOptions::SharedInstance; }
    DialogManager& Dialogs() { return *DialogManager::SharedInstance; }
    // Lets a little game time pass after the command, so its effect can be checked on the next
    // line.
    void Input(const std::string& command) {
        ScheduleInput(command);
        Seconds(0.15);
    }
    void Press(const std::string& path) { Input("press Game/Options/" + path); }
    // An ASSERT can only leave a function that returns nothing, and it leaves just this helper,
    // not the test that called it.
    void Open() {
        Press("Opener");
        ASSERT_TRUE(OptionsScreen::IsOpen());
    }
    template <class T>
    T* Widget(const std::string& path) {
        GameObject* o = GetScene().Find("Game/Options/Screen/Panel/" + path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Asks for the whole hierarchy, because the label counts as hidden when any of its parents is
    // switched off.
    bool UserIdShown() { return Options().UserID && Options().UserID->Object().ActiveInHierarchy(); }
};

TEST_F(OptionsTest, OpeningTheScreenShowsTheRecordAndTellsNoListener) {
    for (const bool completed : {false, true}) {
        // Written straight into the store, not through the setters, so the record changes without
        // anyone being told before the screen opens.
        Progress().ProgressStore.SoundVolume = 0.3f;
        Progress().ProgressStore.MusicVolume = 0.7f;
        Progress().ProgressStore.CompletedTutorial = completed;
        // Made anew in each pass and only after the record was changed, so it holds just what this
        // opening logged.
        MemoryLogSink log;
        Open();
        EXPECT_FLOAT_EQ(Widget<UiSlider>("SoundSlider")->value, 0.3f);
        EXPECT_FLOAT_EQ(Widget<UiSlider>("MusicSlider")->value, 0.7f);
        // The box means "play the tutorial", the opposite of what the record stores. A finished
        // tutorial leaves it unticked.
        EXPECT_EQ(Widget<UiCheckbox>("TutorialCheck")->value, !completed);
        // A visit rebuilds no path, resets no tutorial and saves nothing.
        EXPECT_FALSE(log.Contains("resetting tutorial!")) << completed;
        EXPECT_FALSE(log.Contains("ending tutorial!")) << completed;
        EXPECT_FALSE(log.ContainsSubstring("Stream Length: ")) << completed;
        EXPECT_EQ(Progress().TutorialComplete(), completed);
        Press("Screen/Panel/Back");
    }
}

TEST_F(OptionsTest, TheSlidersStoreTheVolumeAndTheAudioHearsItAtOnce) {
    Open();
    Press("Screen/Panel/SoundSlider");  // the middle of the track
    EXPECT_NEAR(Progress().GetSoundVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(AudioManager::Instance->SoundVolume, 0.5f, 0.01f);
    // Set directly, so the value is exact and needs no tolerance, unlike the press above, which
    // depends on where it lands on the track. No frame follows, so the record and the audio must
    // both have changed within the call.
    Widget<UiSlider>("MusicSlider")->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Progress().GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->MusicVolume, 0.2f);
}

TEST_F(OptionsTest, TheTutorialSwitchClearsOrEndsTheTutorial) {
    // With the tutorial done the box opens unticked. The first press ticks it and clears the
    // record, the second unticks it and ends the tutorial that is running.
    Progress().ProgressStore.CompletedTutorial = true;
    Open();
    MemoryLogSink log;
    Press("Screen/Panel/TutorialCheck");
    EXPECT_TRUE(log.Contains("resetting tutorial!"));
    EXPECT_FALSE(Progress().TutorialComplete());
    TutorialManager::SharedInstance->TutorialMode = true;  // unticked during the tutorial
    Press("Screen/Panel/TutorialCheck");
    EXPECT_TRUE(log.Contains("ending tutorial!"));
    EXPECT_FALSE(TutorialManager::SharedInstance->TutorialMode);
}

TEST_F(OptionsTest, TheUserIdShowsOnlyAfterItsHiddenButtonAndOpensTheSupportMail) {
    Open();
    EXPECT_FALSE(UserIdShown());
    // This hidden button only switches the frame rate label on and off. It must not reveal the
    // user id as the other one does.
    Press("Screen/Panel/FPSButton");
    EXPECT_TRUE(FrameRateLabel::Shown);
    Press("Screen/Panel/FPSButton");
    EXPECT_FALSE(FrameRateLabel::Shown);
    EXPECT_FALSE(UserIdShown());
    Press("Screen/Panel/SecretButton");
    ASSERT_TRUE(UserIdShown());
    std::string upper = Progress().UserID();
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Options().UserID->text, upper);

    MemoryLogSink log;
    Press("Screen/Panel/UserID/userIdButton");
    EXPECT_TRUE(log.Contains("want to open email"));
    const auto& opened = engine->GetPlatform().OpenedAddresses();
    ASSERT_EQ(opened.size(), 1u);
    // Only the id is encoded here, as the fixed parts are already written in encoded form: %20 is
    // a space and %3A a colon. The id appears in capitals, just as the label shows it.
    EXPECT_EQ(opened[0], std::string("mailto:") + BRV_SUPPORT_MAILBOX + "?subject=Brevarion%20Support%20Request%20UserID%3A%20" +
                             PercentEncode(upper) + "&body=Please%20Describe%20Your%20Problem%3A%20");
    Input("key Escape");  // the back key closes the screen
    EXPECT_FALSE(OptionsScreen::IsOpen());
}

// Letters, digits and - _ . ~ pass unchanged, and every other byte in the table becomes % and two
// capital hex digits. A character outside ASCII is encoded byte by byte, so the two UTF-8 bytes C3
// A9 give two groups.
TEST(MailLinkTest, EveryReservedByteIsEncoded) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b", "a%20b"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"&?=#%+/", "%26%3F%3D%23%25%2B%2F"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST_F(OptionsTest, ResetAsksOnceThenWipesTheRecordButKeepsTheLoot) {
    Progress().ProgressStore.CurrentLoot = 750;
    Progress().ProgressStore.HighScore = 9000;
    Progress().ProgressStore.CompletedTutorial = true;
    Open();
    // Moves the volume away from its old value, so the reset has something to undo on the slider
    // and in the audio.
    Press("Screen/Panel/SoundSlider");
    Press("Screen/Panel/Reset");
    ASSERT_EQ(Dialogs().OpenCount(), 1);
    DialogBox* question = Dialogs().Top();
    EXPECT_EQ(question->Header(), "Reset Progress");
    EXPECT_EQ(question->Body(), "Are you sure you want to reset all game progress?");
    EXPECT_EQ(question->ButtonText[0]->text, "Cancel");
    EXPECT_EQ(question->ButtonText[1]->text, "RESET!");
    // A second click while the question is open asks nothing more.
    GetScene().Find("Game/Options/Screen/Panel/Reset")->GetComponent<UiButton>()->Click();
    EXPECT_EQ(Dialogs().OpenCount(), 1);

    // The second button is the one labelled "RESET!".
    Input("press Game/Dialogs/DialogBox/Panel/Button2");
    EXPECT_EQ(Progress().ProgressStore.CurrentLoot, 750);
    EXPECT_EQ(Progress().ProgressStore.HighScore, 0);
    EXPECT_FALSE(Progress().TutorialComplete());
    // The screen shows the fresh record, and the audio hears it.
    EXPECT_TRUE(Widget<UiCheckbox>("TutorialCheck")->value);
    EXPECT_FLOAT_EQ(Widget<UiSlider>("SoundSlider")->value, Progress().GetSoundVolume());
    EXPECT_FLOAT_EQ(AudioManager::Instance->SoundVolume, Progress().GetSoundVolume());
    // Still one box: the question has gone and the notice has taken its place.
    ASSERT_EQ(Dialogs().OpenCount(), 1);
    EXPECT_EQ(Dialogs().Top()->Body(), "Your game progress has been reset.");
    EXPECT_EQ(Dialogs().Top()->ButtonText[0]->text, "OK");
    // The back key closes the notice, not the screen under it.
    Input("key Escape");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_TRUE(OptionsScreen::IsOpen());
}

TEST_F(OptionsTest, NoRunStartsBehindTheScreen) {
    Open();
    // A tap and two keys are tried while the screen is open, and after each the knight must still
    // be waiting in Hold.
    for (const char* command : {"tap 100 100", "key Space", "key Up"}) {
        Input(command);
        EXPECT_EQ(Knight().Mode, CharacterMode::Hold) << command;
    }
    Press("Screen/Panel/Back");
    EXPECT_FALSE(OptionsScreen::IsOpen());
}

}  // namespace
}  // namespace brv::testing
