// The dialog boxes in the real game scene: the stack, the buttons, the back key and the run
// behind an open box.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UiLabel.h"
#include "progression/ProgressManager.h"
#include "support/GameFixture.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

#include <cstdio>

namespace brv::testing {
namespace {

// Opens a box in the frame the back key goes down, as a "quit?" question would.
class OpensBoxOnEscape : public Component {
public:
    DialogBox* opened = nullptr;
    void Update() override {
        // The box opens during the very frame of the key press, so the dialogs could take that
        // same press as meant for the new box.
        if (GetScene().GetInput().GetKeyDown("Escape")) opened = DialogManager::SharedInstance->AddOKDialogBox("Asked", "By the key");
    }
};

class DialogTest : public GameFixture {
protected:
    DialogManager& Dialogs() { return *DialogManager::SharedInstance; }
    // Plays one scripted input line a moment from now and the frames after it.
    void Input(const std::string& command) {
        ScheduleInput(command);
        Seconds(0.2);
    }
    // A null box counts as not shown, and so does a box whose own flag is on but whose parent is
    // hidden.
    static bool Shown(const DialogBox* box) { return box && box->Object().ActiveInHierarchy(); }
};

TEST_F(DialogTest, OnlyTheNewestBoxShowsAndClosingItShowsTheOneBelow) {
    DialogBox* first = Dialogs().AddDialogBox("First", "Oldest");
    DialogBox* second = Dialogs().AddDialogBox("Second", "Newest");
    ASSERT_TRUE(first && second);
    first->AddDismissButton("OK");
    second->AddDismissButton("OK");
    Frames(1);
    EXPECT_EQ(Dialogs().OpenCount(), 2);
    EXPECT_EQ(Dialogs().Top(), second);
    EXPECT_EQ(second->Header(), "Second");
    EXPECT_EQ(second->Body(), "Newest");

    // The only button on this box is the dismiss button, so clicking it closes the box.
    second->Button1Click();
    second->Dismiss();  // closing twice is harmless
    Frames(1);  // the closed box is gone now: only `first` may be touched
    EXPECT_EQ(Dialogs().Top(), first);
    EXPECT_TRUE(Shown(first));
    first->Dismiss();
    Frames(1);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(DialogManager::AnyOpen());
}

TEST_F(DialogTest, AThirdButtonIsRefusedAndLogged) {
    // The sink has to exist before the third AddButton call for the message to land in it.
    MemoryLogSink log;
    DialogBox* box = Dialogs().AddDialogBox("Reset Progress", "Sure?");
    int pressed = 0;
    box->AddButton("Cancel", nullptr);
    box->AddButton("RESET!", [&] { ++pressed; });
    // Adds 10 where the second button adds 1, so the final total of exactly 1 shows that the
    // second action ran once and this one did not run.
    box->AddButton("Third", [&] { pressed += 10; });
    EXPECT_TRUE(log.Contains("Can't have a dialog with more than 2 buttons"));
    EXPECT_EQ(box->buttonCount, 2);
    Frames(1);
    box->Button2Click();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
}

TEST_F(DialogTest, AnActionThatOpensANoticeLeavesTheNoticeOnTop) {
    DialogBox* question = Dialogs().AddDialogBox("Quit Run", "Are you sure you want to quit running?");
    question->AddButton("No", nullptr);
    DialogBox* notice = nullptr;
    // The action opens a new box while the question is still being answered. The question must
    // then remove itself and not whatever is on top, or the notice would vanish and the question
    // would stay.
    question->AddButton("Yes", [&] { notice = Dialogs().AddOKDialogBox("Done", "The run is over."); });
    Frames(1);
    question->Button2Click();
    Frames(1);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Dialogs().OpenCount(), 1);
    EXPECT_EQ(Dialogs().Top(), notice);
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(notice->ButtonText[0]->text, "OK");
}

TEST_F(DialogTest, EscapeClosesOnlyTheNewestBoxOncePerPress) {
    Dialogs().AddOKDialogBox("One", "a");
    Dialogs().AddOKDialogBox("Two", "b");
    DialogBox* third = Dialogs().AddOKDialogBox("Three", "c");
    Frames(1);
    // The press is followed by 0.2 seconds of frames, so a key handled again on later frames would
    // close more than one box and fail the count of 2.
    Input("key Escape");
    EXPECT_EQ(Dialogs().OpenCount(), 2);
    EXPECT_NE(Dialogs().Top(), third);
    EXPECT_EQ(Dialogs().Top()->Header(), "Two");
    Input("key Escape");
    Input("key Escape");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
}

TEST_F(DialogTest, ABoxOpenedByTheEscapePressSurvivesIt) {
    auto* opener = GetScene().CreateObject("Opener")->AddComponent<OpensBoxOnEscape>();
    Input("key Escape");
    ASSERT_NE(opener->opened, nullptr);
    // The opener's box must still be on top after the remaining frames: the press that opened it
    // may not close it as well.
    EXPECT_EQ(Dialogs().Top(), opener->opened);
    EXPECT_TRUE(Shown(opener->opened));
}

TEST_F(DialogTest, EscapeThatClosesABoxDoesNotAlsoPauseTheRun) {
    Knight().StartClicked();
    Seconds(0.5);
    // Escape means pause only if the run is really under way, so the test stops here when the
    // start failed. Otherwise the unpaused check below would prove nothing.
    ASSERT_EQ(Master().CurrentGameMode, GameMode::Running);
    Dialogs().AddOKDialogBox("Notice", "Mid-run");
    Frames(1);
    Input("key Escape");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(Master().Paused);
    Input("key Escape");  // the next press is the pause's again
    EXPECT_TRUE(Master().Paused);
}

TEST_F(DialogTest, TheTouchAreasAreOffWhileAnyBoxIsOpen) {
    GameObject* menu = GetScene().CreateObject("MenuTouchArea");
    GameObject* run = GetScene().CreateObject("StartRunTouchArea");
    // The test's own objects take the place of the touch areas. They are handed over before the
    // first box opens, since opening is what switches them off.
    Dialogs().MenuTouch = menu;
    Dialogs().StartRunTouch = run;
    DialogBox* first = Dialogs().AddOKDialogBox("One", "a");
    DialogBox* second = Dialogs().AddOKDialogBox("Two", "b");
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(run->ActiveSelf());
    // Closing one of two boxes must leave the areas off. They come back with the last box, and
    // without a frame in between.
    second->Dismiss();
    EXPECT_FALSE(menu->ActiveSelf()) << "one box is still open";
    first->Dismiss();
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_TRUE(run->ActiveSelf());
}

// Escape means three things in turn here: it pauses a running game, asks about quitting when
// paused, and closes the question once it is open. RunsEnded stays 0 until "Yes" is pressed.
TEST_F(DialogTest, TheBackKeyWhilePausedAsksBeforeItEndsTheRun) {
    Knight().StartClicked();
    Seconds(0.5);
    Input("key Escape");
    ASSERT_TRUE(Master().Paused);
    Input("key Escape");
    ASSERT_EQ(Dialogs().OpenCount(), 1);
    EXPECT_EQ(Dialogs().Top()->Header(), "Quit Run");
    EXPECT_EQ(Dialogs().Top()->Body(), "Are you sure you want to quit running?");
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
    Master().ConfirmEndRun();  // asked once only
    EXPECT_EQ(Dialogs().OpenCount(), 1);

    Input("key Escape");  // the box takes the key: the run goes on, still paused
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_TRUE(Master().Paused);
    EXPECT_EQ(Master().RunsEnded, 0);
    // The game is still paused with no box open, so this press asks the question again, ready for
    // its buttons to be tried.
    Input("key Escape");
    Input("press Game/Dialogs/DialogBox/Panel/Button1");  // "No"
    EXPECT_EQ(Master().RunsEnded, 0);
    Input("key Escape");
    Input("press Game/Dialogs/DialogBox/Panel/Button2");  // "Yes"
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_EQ(Master().RunsEnded, 1);
    EXPECT_FALSE(Master().Paused);
}

struct RunStarter {
    const char* command;
};

TEST_F(DialogTest, NoInputStartsTheRunWhileABoxIsOpen) {
    // Covers touch, mouse, keys and drag. Each pass opens a fresh box, plays one input and checks
    // that neither the knight nor the game mode has moved.
    for (const RunStarter& starter : {RunStarter{"tap 640 360"}, RunStarter{"click 100 100"}, RunStarter{"key Space"},
                                      RunStarter{"drag 640 360 640 600 0.1"}, RunStarter{"key Up"}}) {
        DialogBox* box = Dialogs().AddOKDialogBox("Notice", "Wait");
        Frames(1);
        Input(starter.command);
        EXPECT_EQ(Knight().Mode, CharacterMode::Hold) << starter.command;
        EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging) << starter.command;
        box->Dismiss();
        // Lets the scene run without a box for a moment, so a held-back input would show up as a
        // started run in the next pass.
        Seconds(0.1);
    }
    // The first input from the list, repeated without a box, proves that the box was what stopped
    // it.
    Input("tap 640 360");  // with the box gone the run's tap works again
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
}

TEST_F(DialogTest, AFileAccessProblemShowsItsBoxWithOK) {
    ProgressManager& progress = *ProgressManager::SharedInstance;
    // The handler must be set before it is called. The test calls it directly, so no real file has
    // to fail.
    ASSERT_TRUE(progress.OnFileAccessProblem);
    progress.OnFileAccessProblem("File Access Problem", "Caution, unable to write files.");
    Frames(1);
    DialogBox* box = Dialogs().Top();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Header(), "File Access Problem");
    EXPECT_EQ(box->Body(), "Caution, unable to write files.");
    EXPECT_EQ(box->buttonCount, 1);
    EXPECT_EQ(box->ButtonText[0]->text, "OK");
}

}  // namespace
}  // namespace brv::testing
