// The two other kinds of box: the one whose body the player writes, and the advert with its
// own two buttons.
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTextInput.h"
#include "support/GameFixture.h"
#include "ui/DialogBoxVariants.h"
#include "ui/DialogManager.h"

namespace brv::testing {
namespace {

// Shown takes any component, so one helper serves both boxes and buttons, and a null pointer
// counts as hidden.
class DialogVariantsTest : public GameFixture {
protected:
    DialogManager& Dialogs() { return *DialogManager::SharedInstance; }
    static bool Shown(const Component* c) { return c && c->Object().ActiveInHierarchy(); }
};

TEST_F(DialogVariantsTest, TheEditBoxPutsItsBodyInTheTextInput) {
    EditDialogBox* box = Dialogs().AddEditDialogBox("Share", "I ran 400 metres!");
    ASSERT_NE(box, nullptr);
    // These references are followed below, so the test stops here if the template leaves one of
    // them unset.
    ASSERT_TRUE(box->InputLabel && box->InputBG && box->TwitterLogo && box->InputArea());
    Frames(1);
    EXPECT_EQ(box->Header(), "Share");
    // The text goes to the input label and the normal body stays empty, so it is not displayed
    // twice.
    EXPECT_EQ(box->Body(), "");
    EXPECT_EQ(box->InputLabel->text, "I ran 400 metres!");
    EXPECT_TRUE(Shown(box));
    EXPECT_EQ(Dialogs().Top(), box);
    // A static callback shared by all edit boxes, so it is checked and called without one.
    ASSERT_TRUE(EditDialogBox::postTweet);
    EditDialogBox::postTweet();  // posting does nothing yet
}

// Pairs a header with whether the logo is expected for it.
struct LogoCase {
    const char* header;
    bool logoShown;
};

TEST_F(DialogVariantsTest, TheLogoShowsExactlyWhenTheHeaderIsEmpty) {
    // The single space is the edge case: it counts as a header, so the text is tested for being
    // empty and is not trimmed first.
    for (const LogoCase& c : {LogoCase{"", true}, LogoCase{"Share", false}, LogoCase{" ", false}}) {
        EditDialogBox* box = Dialogs().AddEditDialogBox(c.header, "text");
        ASSERT_NE(box, nullptr);
        Frames(1);
        EXPECT_EQ(box->TwitterLogo->Object().ActiveSelf(), c.logoShown) << '"' << c.header << '"';
        // Turns each case around: the empty header becomes a title and the logo must hide, the
        // others become empty and it must appear.
        box->Setup(c.logoShown ? "Now titled" : "", "again");  // a second Setup decides afresh
        EXPECT_EQ(box->TwitterLogo->Object().ActiveSelf(), !c.logoShown) << '"' << c.header << '"';
        box->Dismiss();
        Frames(1);
    }
}

TEST_F(DialogVariantsTest, TheFieldFollowsBodyHeight) {
    EditDialogBox* box = Dialogs().AddEditDialogBox("Share", "x");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->BodyHeight, 200.0f);
    EXPECT_FLOAT_EQ(box->InputBG->size.y, 200.0f);
    // The input area is 30 lower than the background and centred on it: 200 gives a height of 170
    // at -100, and 120 gives 90 at -60.
    EXPECT_FLOAT_EQ(box->InputArea()->size.y, 170.0f);
    EXPECT_FLOAT_EQ(box->InputArea()->position.y, -100.0f);

    box->BodyHeight = 120.0f;
    // Setup applies the new height at once, so these sizes are checked before any frame runs.
    box->Setup("Share", "y");
    EXPECT_FLOAT_EQ(box->InputBG->size.y, 120.0f);
    EXPECT_FLOAT_EQ(box->InputArea()->size.y, 90.0f);
    EXPECT_FLOAT_EQ(box->InputArea()->position.y, -60.0f);
    Frames(1);
    // The text input fills the touch area as laid out.
    const UiRect area = box->InputArea()->placement.rect, input = box->InputLabel->placement.rect;
    EXPECT_NEAR(input.size.y, area.size.y, 0.01f);
    // Without this, two rectangles of zero height would pass the comparison.
    EXPECT_GT(area.size.y, 0.0f);
}

TEST_F(DialogVariantsTest, SettingUpTheEditBoxAgainKeepsItsButtons) {
    EditDialogBox* box = Dialogs().AddEditDialogBox("Share", "first");
    ASSERT_NE(box, nullptr);
    // An edit box opens without buttons, and the unused slots are hidden until one is added.
    EXPECT_EQ(box->buttonCount, 0);
    EXPECT_FALSE(Shown(box->Buttons[0].Get()));
    int posted = 0;
    box->AddDismissButton("Cancel");
    box->AddButton("Post", [&] { ++posted; });
    // The second Setup replaces the header and text but must not reset the button count, labels or
    // actions. The click on "Post" below proves that the action survived.
    box->Setup("", "second");
    EXPECT_EQ(box->buttonCount, 2);
    EXPECT_TRUE(Shown(box->Buttons[0].Get()));
    EXPECT_TRUE(Shown(box->Buttons[1].Get()));
    // The arrays count from 0 but the click methods from 1, so index 1 here and Button2Click below
    // mean the same button.
    EXPECT_EQ(box->ButtonText[1]->text, "Post");
    EXPECT_EQ(box->InputLabel->text, "second");
    Frames(1);
    box->Button2Click();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
}

// Names the button to press and whether that press should run the advert's action.
struct AdPress {
    const char* button;
    bool runsAd;
};

TEST_F(DialogVariantsTest, EachAdButtonClosesTheBoxAndOnlyGetAppRunsTheAdvert) {
    for (const AdPress& press : {AdPress{"Dismiss", false}, AdPress{"GetApp", true}}) {
        // A fresh counter for each pass. The box's action holds a reference to it, so it must
        // outlive the click.
        int ran = 0;
        AdDialogBox* box = Dialogs().AddAdDialogBox("Another Game", "Try it.", [&] { ++ran; });
        ASSERT_NE(box, nullptr) << press.button;
        ASSERT_TRUE(box->DismissButton && box->GetAppButton && box->AdBackground) << press.button;
        Frames(1);
        EXPECT_EQ(box->Header(), "Another Game");
        EXPECT_EQ(box->Body(), "Try it.");
        EXPECT_TRUE(Shown(box->DismissButton.Get()));
        EXPECT_TRUE(Shown(box->GetAppButton.Get()));
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        DialogBoxButton* button = std::string(press.button) == "Dismiss" ? box->DismissButton.Get() : box->GetAppButton.Get();
        ASSERT_TRUE(button->Label) << press.button;
        EXPECT_FALSE(button->Label->text.empty()) << press.button;
        // Pressed as the player does, through the button itself.
        UiButton* ui = button->Object().GetComponent<UiButton>();
        ASSERT_NE(ui, nullptr);
        // Goes through the UiButton, so the link from it to the box is tested as well as the
        // action. Calling the box's own method would skip that link.
        ui->onClick();
        Frames(1);
        EXPECT_EQ(ran, press.runsAd ? 1 : 0) << press.button;
        EXPECT_EQ(Dialogs().OpenCount(), 0) << press.button;
    }
}

TEST_F(DialogVariantsTest, ADialogBoxButtonWithoutAnActionDoesNothing) {
    GameObject* o = GetScene().CreateObject("Plain");
    DialogBoxButton* button = o->AddComponent<DialogBoxButton>();
    // No action is set yet, so this click must simply return.
    button->OnClick();
    int ran = 0;
    button->OnClickAction = [&] { ++ran; };
    button->OnClick();
    // One, not two: the click made before the action was set is not remembered.
    EXPECT_EQ(ran, 1);
}

TEST_F(DialogVariantsTest, AnyTemplateCanBeOpenedByPath) {
    DialogBox* box = Dialogs().AddDialogBox("Plain", "From the edit template", "UI/EditDialogBox");
    ASSERT_NE(box, nullptr);
    // The return type is the base class, but the template decides which kind of box is made, so
    // the cast must succeed.
    EXPECT_NE(dynamic_cast<EditDialogBox*>(box), nullptr);
    // An unknown path gives null and leaves the stack alone, so the count below is still 1.
    EXPECT_EQ(Dialogs().AddDialogBox("None", "x", "UI/NoSuchBox"), nullptr);
    EXPECT_EQ(Dialogs().OpenCount(), 1);
}

}  // namespace
}  // namespace brv::testing
