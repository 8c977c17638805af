/*
 * Runs the menu's button bugs in the game scene and checks their life on a button: fly in, idle,
 * walk, squash, fall or fly out. The controller takes fly-in and fly-out requests by bug type, and
 * each bug carries its own state, which the tests read directly. Showing the menu starts the
 * requests, so tests first call ShowMenu and then wait with Landed before they touch a bug. A
 * scripted press squashes a bug, which leaves a splat as a child of the button's parchment. The
 * last test drives a splat's clipping by itself, without the menu.
 */
#include "engine/ui/Widget.h"
#include "run/GameMaster.h"
#include "services/Social.h"
#include "support/GameFixture.h"
#include "ui/ButtonBugs.h"

#include <gtest/gtest.h>

namespace brv::testing {
namespace {

class ButtonBugsTest : public GameFixture {
protected:
    static constexpr const char* kBugMenu = "Game/Menus/Screens/MainMenuGUI";
    BugController& Bugs() { return *BugController::SharedInstance; }
    ButtonBug& Bug(BugType type) { return *Bugs().Bug(type); }
    GameObject* Menu() { return GetScene().Find(kBugMenu); }
    void ShowMenu(bool shown) {
        // The mode is set to Menu and given a frame before the GUI is switched, so the bugs see
        // the menu mode when it shows.
        Master().CurrentGameMode = GameMode::Menu;
        Frames(1);
        GameMaster::SetGameGUI(Menu(), shown);
    }
    // The bug has landed on its button.
    bool Landed(BugType type) {
        // Idle is the state a bug reaches after its flight. The wait gives up after 5 seconds and
        // returns false, so callers assert on the result.
        return RunUntil([&] { return Bug(type).state == BugState::Idle; }, 5.0);
    }
    GameObject* Parchment(const char* network) {
        return GetScene().Find(std::string(kBugMenu) + "/Social/" + network + "/parchment");
    }
    // A missing parchment gives -1, so an expected 0 also proves that the parchment was found.
    static int Splats(GameObject* parchment) { return parchment ? int(parchment->Children().size()) : -1; }
    void PressBug(const char* network) {
        ScheduleInput(std::string("press ") + kBugMenu + "/Social/" + network + "/Button/Bug");
        Seconds(0.15);
    }
};

TEST_F(ButtonBugsTest, ShowingTheMenuBringsTheBugsInAndTheGameCentreOneNever) {
    ASSERT_NE(BugController::SharedInstance, nullptr);
    ShowMenu(true);
    EXPECT_FALSE(Bug(BugType::Twitter).Object().ActiveSelf());  // not before its delay
    ASSERT_TRUE(Landed(BugType::Twitter));
    ASSERT_TRUE(Landed(BugType::Facebook));
    EXPECT_TRUE(Bug(BugType::Twitter).BugVis.Get()->ActiveSelf());
    Bugs().RequestFlyIn(BugType::GameCenter);
    EXPECT_FALSE(Bugs().BugIn[size_t(BugType::GameCenter)]);
    // A second request while in does not start it over.
    Bugs().RequestFlyIn(BugType::Twitter);
    EXPECT_EQ(Bug(BugType::Twitter).state, BugState::Idle);
    EXPECT_TRUE(Bug(BugType::Twitter).Object().ActiveSelf());
}

TEST_F(ButtonBugsTest, IdleBugsWalkUpTheirButtonAFewTimesAtMost) {
    ShowMenu(true);
    ASSERT_TRUE(Landed(BugType::Twitter));
    ButtonBug& bug = Bug(BugType::Twitter);
    // A chance of 1 takes the luck out of walking, so the count below depends on the limit alone.
    bug.WalkChance = 1.0f;
    const float start = bug.Object().GetComponent<Widget>()->position.y;
    Seconds(8.0);
    // With a limit of 2, for example, walks start at counts 0, 1 and 2, and the count ends at 3.
    EXPECT_EQ(bug.walkCount, bug.TimesToWalk + 1);  // walks while the count is at most the limit
    EXPECT_GT(bug.Object().GetComponent<Widget>()->position.y, start);
    EXPECT_EQ(bug.state, BugState::Idle);
}

TEST_F(ButtonBugsTest, LeavingWhileABugStillFliesInMakesItFall) {
    ShowMenu(true);
    ASSERT_TRUE(RunUntil([&] { return Bug(BugType::Facebook).Flying(); }, 3.0));
    Bugs().RequestFlyOut(BugType::Facebook);
    // The same request gives two results: a bug still in flight falls, while one that has landed
    // flies out.
    EXPECT_EQ(Bug(BugType::Facebook).state, BugState::Fall);
    ASSERT_TRUE(Landed(BugType::Twitter));
    Bugs().RequestFlyOut(BugType::Twitter);
    EXPECT_EQ(Bug(BugType::Twitter).state, BugState::FlyOut);
    EXPECT_TRUE(RunUntil([&] { return Bug(BugType::Twitter).Gone() && Bug(BugType::Facebook).Gone(); }, 4.0));
}

TEST_F(ButtonBugsTest, AFlyOutCancelsAPendingFlyIn) {
    ShowMenu(true);
    Frames(2);
    ShowMenu(false);  // before the delay is over
    ShowMenu(true);
    ShowMenu(false);
    // Waits so that a fly-in left pending by either showing would have time to switch its bug on.
    Seconds(2.0);
    EXPECT_FALSE(Bug(BugType::Twitter).Object().ActiveSelf());
    EXPECT_FALSE(Bug(BugType::Facebook).Object().ActiveSelf());
    EXPECT_FALSE(Bugs().FlyInPending(BugType::Twitter));
}

TEST_F(ButtonBugsTest, ATapSquashesTheBugLeavesASplatAndStartsAPost) {
    ShowMenu(true);
    ASSERT_TRUE(Landed(BugType::Twitter));
    std::string post;
    SocialManager::SharedInstance->OnPostComposed = [&](const std::string& p) { post = p; };
    EXPECT_EQ(Splats(Parchment("Twitter")), 0);
    PressBug("Twitter");
    ButtonBug& bug = Bug(BugType::Twitter);
    EXPECT_TRUE(bug.squished);
    EXPECT_EQ(bug.state, BugState::Squish);
    EXPECT_EQ(bug.CurrentClip(), "squash");
    EXPECT_EQ(Splats(Parchment("Twitter")), 1);
    Seconds(0.3);
    EXPECT_FALSE(post.empty());
    // A second tap does nothing more; leaving makes the squashed bug fall, then its splat fades.
    bug.OnClick();
    EXPECT_EQ(Splats(Parchment("Twitter")), 1);
    Bugs().RequestFlyOut(BugType::Twitter);
    EXPECT_EQ(bug.state, BugState::Fall);
    ASSERT_TRUE(RunUntil([&] { return bug.Gone(); }, 3.0));
    ASSERT_TRUE(RunUntil([&] { return Splats(Parchment("Twitter")) == 0; }, 5.0));
}

TEST_F(ButtonBugsTest, ABugAwayFromAnyParchmentLeavesNoSplat) {
    ShowMenu(true);
    ASSERT_TRUE(Landed(BugType::Facebook));
    // With the object renamed, no "parchment" is there to take the splat. The object itself stays,
    // so its children can still be counted under the new name.
    Parchment("Facebook")->SetName("paper");
    Frames(1);
    std::string post;
    SocialManager::SharedInstance->OnPostComposed = [&](const std::string& p) { post = p; };
    PressBug("Facebook");
    EXPECT_TRUE(Bug(BugType::Facebook).squished);
    EXPECT_EQ(Splats(GetScene().Find(std::string(kBugMenu) + "/Social/Facebook/paper")), 0);
    Seconds(0.5);
    EXPECT_TRUE(post.empty());  // only the short-message network's bug starts a post
}

TEST_F(ButtonBugsTest, SplatsAreCutAtTheParchmentEdgeAndNeverBelowNothing) {
    GameObject* splat = engine->Templates().Instantiate(GetScene(), "UI/Menus/BugSplat", nullptr);
    ASSERT_NE(splat, nullptr);
    SplatFade& fade = *splat->GetComponent<SplatFade>();
    Widget& vis = *fade.Vis.Get();
    // Read before the first cut, because clip changes this same width.
    const float length = vis.size.x;
    struct Cut {
        float x, cut;
    };
    // The expected cuts fit (|x| - 0.45) / 0.34, held between 0 and 1: 0.62 gives 0.17 / 0.34 =
    // 0.5, on either side of the middle, and 1.5 stops at 1.
    for (const Cut c : {Cut{0.0f, 0.0f}, Cut{0.45f, 0.0f}, Cut{0.62f, 0.5f}, Cut{-0.62f, 0.5f}, Cut{0.79f, 1.0f},
                        Cut{1.5f, 1.0f}, Cut{-3.0f, 1.0f}}) {
        fade.clip(c.x);
        EXPECT_NEAR(fade.ClipCut(), c.cut, 1e-4f) << c.x;
        EXPECT_NEAR(vis.size.x, length * (1.0f - c.cut), 1e-3f) << c.x;
        EXPECT_GE(vis.size.x, 0.0f) << c.x;
    }
}

}  // namespace
}  // namespace brv::testing
