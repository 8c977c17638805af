// The screens between runs in the real game scene: the menu camera's flights, the cross-fade's
// off-screen image, the news and credits lists, the keys that click, and the game-over figures.
#include "core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTable.h"
#include "support/GameFixture.h"
#include "ui/Credits.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/GameOverScreen.h"
#include "ui/GameText.h"
#include "ui/MainMenuGUI.h"
#include "ui/MenuGUICamera.h"
#include "ui/MenuInputAids.h"
#include "ui/NewsPanel.h"
#include "ui/NumberFormat.h"
#include "ui/PromotionWidgets.h"
#include "ui/ScreenWipe.h"

#include <cstdio>

namespace brv::testing {
namespace {

// Counts only the "OnClick" message, so a test can tell whether a key press was turned into a
// click on this object.
struct MenuClickCounter : Component {
    int clicks = 0;
    void OnMessage(std::string_view name, const MessageArg&) override {
        if (name == "OnClick") ++clicks;
    }
};

class MenuScreensTest : public GameFixture {
protected:
    MenuGUICamera& MenuCamera() { return *MenuGUICamera::SharedInstance; }
    GameObject* Screen(const std::string& path) { return GetScene().Find("Game/Menus/Screens/" + path); }
    // Null for an unknown name or an object without a camera. The tests ask only for the scene's
    // two cameras, "GameCamera" and "MenuCamera", and use the result unchecked.
    CameraComponent* CameraOn(const std::string& name) {
        GameObject* o = GetScene().Find("Game/" + name);
        return o ? o->GetComponent<CameraComponent>() : nullptr;
    }
    // The wait after scheduling gives the command time to be delivered and handled, so callers can
    // check its effect on the next line.
    void Keys(const std::string& command) {
        ScheduleInput(command);
        Seconds(0.15);
    }
    // A run that ends in a death and the return to the menu.
    void DieAndReturn() {
        // The second's run comes first so that there is something to end. The 2.2 s let the death
        // play out before the reset, and the two frames after it let the mode, the cameras and the
        // screens settle.
        Knight().StartClicked();
        Seconds(1.0);
        Knight().Die(nullptr);
        Seconds(2.2);
        Master().ResetGame(false);
        Frames(2);
    }
    // A missing object gives -1, so a table that was not found can't pass for an empty one where a
    // test expects 0 children.
    static int ChildCount(GameObject* o) { return o ? int(o->Children().size()) : -1; }
};

// Follows the two cameras through a whole cycle. The run camera draws first, the menu camera takes
// over on the return, and the run camera gets the view back once the flight out has landed and the
// fade is over. The last step proves that the staging reached this way can start a run.
TEST_F(MenuScreensTest, TheReturnZoomsIntoTheMenuAndZoomingOutEndsInStaging) {
    ASSERT_NE(MenuGUICamera::SharedInstance, nullptr);
    EXPECT_TRUE(CameraOn("GameCamera")->Enabled());
    EXPECT_FALSE(CameraOn("MenuCamera")->Enabled());
    DieAndReturn();
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Menu);
    EXPECT_TRUE(MenuCamera().ShowingMenu);
    EXPECT_TRUE(CameraOn("MenuCamera")->Enabled());
    EXPECT_FALSE(CameraOn("GameCamera")->Enabled());
    EXPECT_TRUE(Screen("GameOverGUI")->ActiveInHierarchy());
    EXPECT_FALSE(Screen("MainMenuGUI")->ActiveSelf());
    // The flight in has to finish before "run again" is clicked, so that the flight out starts
    // from the fully zoomed-in position.
    ASSERT_TRUE(RunUntil([&] { return MenuCamera().IsZoomedIn; }, 3.0));

    MenuCamera().OnRunAgainClicked();
    // No frame passes between the click and these checks. The mode and the screen change inside
    // the call itself, and only the camera's flight takes time.
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging);
    EXPECT_FALSE(Screen("GameOverGUI")->ActiveSelf());
    EXPECT_TRUE(MenuCamera().Flying());
    ASSERT_TRUE(RunUntil([&] { return !MenuCamera().Flying(); }, 3.0));
    EXPECT_FALSE(MenuCamera().IsZoomedIn);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging);
    EXPECT_TRUE(CameraOn("GameCamera")->Enabled());
    // The menu camera fades out over the run camera's view, then stops drawing.
    ASSERT_TRUE(RunUntil([&] { return !ScreenWipe::use->Fading(); }, 2.0));
    EXPECT_FALSE(CameraOn("MenuCamera")->Enabled());
    // The camera must have let go of the off-screen image as well, or it would still be aimed
    // there and not at the screen the next time it is switched on.
    EXPECT_FALSE(CameraOn("MenuCamera")->targetImage.Valid());
    EXPECT_FALSE(Screen("MainMenuGUI")->ActiveInHierarchy());  // the menu shows only in the menu
    Knight().StartClicked();
    Frames(1);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
}

// The main menu's line about another game of ours: the first of its three texts for 3 s, the
// others 5 s each, round again. The get-loot screen holds the offer wall's panel, its button hidden.
TEST_F(MenuScreensTest, TheCrossPromotionCyclesItsTextsAndTheOfferWallPanelIsInPlace) {
    Keys("press Game/Menus/Opener");
    ASSERT_TRUE(RunUntil([&] { return Screen("MainMenuGUI")->ActiveInHierarchy(); }, 3.0));
    GameObject* line = Screen("MainMenuGUI/CrossPromo/Text");
    ASSERT_NE(line, nullptr);
    // Reads the label anew on each call, because its text changes while the test runs.
    auto shown = [&] { return line->GetComponent<UiLabel>()->text; };
    const std::string first = GameText::Get("promo.cross1");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(RunUntil([&] { return shown() == first; }, 0.5));
    // Part of the first text's 3 s may be gone already, so the test waits for the change and times
    // everything from there. The second text is still up at 4.8 s, the third is up at 5.2 s, and
    // at 10.2 s the round has come back to the first. A wait that timed out would show in the next
    // check, as the label would still hold the first text.
    RunUntil([&] { return shown() != first; }, 4.0);
    EXPECT_EQ(shown(), GameText::Get("promo.cross2"));
    Seconds(4.8);
    EXPECT_EQ(shown(), GameText::Get("promo.cross2"));
    Seconds(0.4);
    EXPECT_EQ(shown(), GameText::Get("promo.cross3"));
    Seconds(5.0);
    EXPECT_EQ(shown(), first);

    GameObject* offer = GetScene().FindAny("FreeLootOffer");
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(offer->GetComponent<FreeLootOfferPanel>(), nullptr);
    GameObject* button = offer->FindChild("FreeLootButton");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetComponent<FreeLootOfferButton>(), nullptr);
    // Shown with its screen, the button hides itself: no offer wall is attached.
    for (GameObject* o = offer; o; o = o->Parent()) o->SetActive(true);
    // The loop above switched on the panel and each of its ancestors, because a button under an
    // inactive parent would not be running. One frame is then enough for it to hide itself.
    Frames(1);
    // The button's own switch is checked, not its place in the hierarchy. A hidden parent can't
    // make this pass.
    EXPECT_FALSE(button->ActiveSelf());
}

// During a wipe the menu camera draws into an image that an overlay shows ever fainter over the
// run camera's view. Camera, overlay and wipe must therefore agree on one image, also after it has
// been made again in the middle of a fade.
TEST_F(MenuScreensTest, TheWipesImageIsMadeAgainWhenTheScreenChangesSize) {
    ScreenWipe& wipe = *ScreenWipe::use;
    GameObject* menuCamera = GetScene().Find("Game/MenuCamera");
    GameObject* runCamera = GetScene().Find("Game/GameCamera");
    wipe.Begin(&wipe, menuCamera, runCamera, 1.0f);
    Frames(1);
    ASSERT_TRUE(wipe.renderTex.Valid());
    EXPECT_EQ(wipe.renderTex.size, glm::ivec2(1280, 720));
    // Kept to tell a new image from the old one, since the size alone would not show a needless
    // rebuild.
    const uint32_t first = wipe.renderTex.id;
    EXPECT_EQ(CameraOn("MenuCamera")->targetImage.id, first);
    wipe.EnsureImage();  // the same size: the same image
    EXPECT_EQ(wipe.renderTex.id, first);

    // Turning the screen keeps the number of pixels: 1280 x 720 and 720 x 1280 are both 921,600.
    // Only a comparison of width and height notices the change.
    ASSERT_TRUE(engine->GetPlatform().SetScreenSize({720, 1280}));
    Frames(1);
    EXPECT_EQ(wipe.renderTex.size, glm::ivec2(720, 1280));
    EXPECT_NE(wipe.renderTex.id, first);
    // Both users of the image have to follow the change, the camera that draws into it and the
    // overlay that shows it. If one kept the old id, the picture on screen would no longer be the
    // one being drawn.
    EXPECT_EQ(CameraOn("MenuCamera")->targetImage.id, wipe.renderTex.id);
    const FullScreenImage* overlay = wipe.Object().GetComponent<FullScreenImage>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->image.id, wipe.renderTex.id);
    EXPECT_TRUE(overlay->visible);
    // Already partly transparent, so the fade went on through the change of size.
    EXPECT_LT(overlay->tint.a, 1.0f);

    // The fade lasts 1 s, and half a second is left as room. At its end the image is released, the
    // overlay is hidden and the menu camera is off, all without another call.
    ASSERT_TRUE(RunUntil([&] { return !wipe.Fading(); }, 1.5));
    EXPECT_FALSE(wipe.renderTex.Valid());
    EXPECT_FALSE(overlay->visible);
    EXPECT_FALSE(CameraOn("MenuCamera")->Enabled());
}

TEST_F(MenuScreensTest, ASecondWipeIsRefusedAndTheFirstStaysInUse) {
    // The sink has to exist before the second wipe is added, because the refusal is logged during
    // the adding and no frame runs in between.
    MemoryLogSink log;
    ScreenWipe* first = ScreenWipe::use;
    GetScene().CreateObject("AnotherWipe")->AddComponent<ScreenWipe>();
    EXPECT_TRUE(log.Contains("Only one instance of ScreenWipe is allowed"));
    EXPECT_EQ(ScreenWipe::use, first);
}

TEST_F(MenuScreensTest, TheCreditsAreListedOnceInTheOrderTheyWereAdded) {
    GameObject* panel = Screen("CreditsGUI");
    Credits* credits = panel->GetComponent<Credits>();
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->Roles.empty());
    // The mode is set by hand, without a death and a camera flight, since only the list matters
    // here.
    Master().CurrentGameMode = GameMode::Menu;
    Frames(1);
    GameMaster::SetGameGUI(panel, true);  // switched on: told to set up twice
    GameMaster::SetGameGUI(panel, true);
    GameObject* table = GetScene().Find("Game/Menus/Screens/CreditsGUI/Scroll/Table");
    // Three children for each role, so five roles would give 15. A second setup that appended its
    // lines would double the figure.
    const int lines = int(credits->Roles.size()) * 3;  // spacer, header, names
    EXPECT_EQ(ChildCount(table), lines);
    // Closing and opening again is another way to reach the setup, and it must not add to the list
    // either.
    GameMaster::SetGameGUI(panel, false);
    GameMaster::SetGameGUI(panel, true);
    EXPECT_EQ(ChildCount(table), lines);

    // The table's own order is what the player reads, so it is asked for here instead of the plain
    // child list. The size is asserted before any index is used.
    const std::vector<GameObject*> ordered = table->GetComponent<UiTable>()->OrderedChildren();
    ASSERT_EQ(int(ordered.size()), lines);
    EXPECT_EQ(ordered[0]->Name(), "0001_Credits");
    // Role i fills the places 3i, 3i + 1 and 3i + 2, so the third role (i = 2) has its spacer at
    // 6, its header at 7 and its names at 8.
    for (size_t i = 0; i < credits->Roles.size(); ++i) {
        EXPECT_EQ(ordered[i * 3]->GetComponent<UiLabel>()->text, " ");
        EXPECT_EQ(ordered[i * 3 + 1]->GetComponent<UiLabel>()->text, credits->Roles[i].header);
        EXPECT_EQ(ordered[i * 3 + 2]->GetComponent<UiLabel>()->text, credits->Roles[i].names);
    }
}

TEST_F(MenuScreensTest, TheNewsListIsBuiltOnceAndMarkedReadOnce) {
    GameObject* panel = Screen("NewsGUI");
    NewsPanel* news = panel->GetComponent<NewsPanel>();
    ASSERT_NE(news, nullptr);
    GameObject* button = Screen("MainMenuGUI/NewsButton");
    EXPECT_FALSE(button->ActiveSelf());  // no news: no way to the list
    GameObject* table = GetScene().Find("Game/Menus/Screens/NewsGUI/Scroll/Table");
    Master().CurrentGameMode = GameMode::Menu;
    Frames(1);
    GameMaster::SetGameGUI(panel, true);
    // Opening the panel without news must not count as building the list. Otherwise the items that
    // arrive later would never be shown, and Built() could not be 1 further down.
    EXPECT_EQ(ChildCount(table), 0);
    GameMaster::SetGameGUI(panel, false);

    int reads = 0;
    news->onNewsRead = [&] { ++reads; };
    news->NewsReady({{"Vault doors", "Twelve treasures wait below.\nFind them all.", "Dec 24", "https://example.org/a"},
                     {"New outfit", "A cloak of ash.", "Dec 20", ""}});
    // The button appears with the news itself, before any frame has run or the panel has been
    // opened.
    EXPECT_TRUE(button->ActiveSelf());
    // Switched on twice in a row, then off and on again. Each of the three could rebuild the list
    // or report it as read once more, which would show as four or six rows and a higher count of
    // reads.
    GameMaster::SetGameGUI(panel, true);
    GameMaster::SetGameGUI(panel, true);
    GameMaster::SetGameGUI(panel, false);
    GameMaster::SetGameGUI(panel, true);
    EXPECT_EQ(ChildCount(table), 2);
    EXPECT_EQ(news->Built(), 1);
    EXPECT_EQ(reads, 1);

    NewsItem* first = table->FindChild("News 000")->GetComponent<NewsItem>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Title(), "Vault doors");
    EXPECT_EQ(first->Date(), "Dec 24");
    // Stacked from the top: 15, header, 10, date, 10, body, 15.
    auto height = [](const ObjectHandle& h) {
        // The printed size leaves the label's scale out, so it is multiplied in to get the height
        // the label takes up in the row.
        const UiLabel* l = h.Get()->GetComponent<UiLabel>();
        return l->PrintedSize().y * l->scale.y;
    };
    const float h = height(first->HeaderLabel), b = height(first->BodyLabel), d = height(first->DateLabel);
    EXPECT_GT(b, h);  // two lines
    // The 50 is the sum of the gaps: 15 + 10 + 10 + 15.
    EXPECT_NEAR(first->Height(), h + b + d + 50.0f, 1e-3f);
    // Positions count from the middle of the row, with its top at half the height. With a header
    // of 20, a date of 10 and a body of 40, the row is 120 high and the body starts at 60 - (10 +
    // 20 + 35) = -5. It ends at -45, which leaves the last gap of 15 down to -60.
    EXPECT_NEAR(first->BodyLabel.Get()->GetComponent<UiLabel>()->position.y, first->Height() / 2 - (d + h + 35.0f), 1e-3f);
    // A link from the feed leaves the game only after the player's OK.
    const size_t openedBefore = engine->GetPlatform().OpenedAddresses().size();
    first->OnClick();
    // The click alone opens nothing, it only puts up the question. The second button is the one
    // that agrees.
    EXPECT_EQ(engine->GetPlatform().OpenedAddresses().size(), openedBefore);
    DialogBox* ask = DialogManager::SharedInstance->Top();
    ASSERT_NE(ask, nullptr);
    ask->Button2Click();
    ASSERT_EQ(engine->GetPlatform().OpenedAddresses().size(), openedBefore + 1);
    EXPECT_EQ(engine->GetPlatform().OpenedAddresses().back(), "https://example.org/a");
}

// One Escape reaches both the dialog box and the object that takes keys as clicks. The press that
// closes the box must be used up by it, and the next one clicks again.
TEST_F(MenuScreensTest, EscapeThatClosedADialogBoxClicksNothing) {
    GameObject* target = GetScene().CreateObject("EscapeTarget");
    auto* counter = target->AddComponent<MenuClickCounter>();
    // With this switch on, Escape clicks in the same way as Return does.
    target->AddComponent<UIEnterAsClick>()->alsoEscape = true;
    DialogManager::SharedInstance->AddOKDialogBox("Header", "Body");
    Frames(1);
    ASSERT_TRUE(DialogManager::AnyOpen());
    Keys("key Escape");
    EXPECT_FALSE(DialogManager::AnyOpen());
    EXPECT_EQ(counter->clicks, 0);
    Keys("key Escape");
    EXPECT_EQ(counter->clicks, 1);
    Keys("key Return");
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(MenuScreensTest, EscapeAsClickActsOnlyInTheMenu) {
    GameObject* target = GetScene().CreateObject("EscapeOnlyTarget");
    auto* counter = target->AddComponent<MenuClickCounter>();
    target->AddComponent<UIEscapeAsClick>();
    Master().CurrentGameMode = GameMode::Menu;
    Keys("key Escape");
    EXPECT_EQ(counter->clicks, 1);
    DialogManager::SharedInstance->AddOKDialogBox("Header", "Body");
    Frames(1);
    Keys("key Escape");
    EXPECT_EQ(counter->clicks, 1);
    Master().CurrentGameMode = GameMode::Staging;
    Keys("key Escape");  // staging asks to exit instead
    EXPECT_EQ(counter->clicks, 1);
    // The box opened above was closed by the Escape before this one, so a box that is open now
    // must come from this press.
    EXPECT_TRUE(DialogManager::AnyOpen());
}

TEST_F(MenuScreensTest, TheGameOverScreenShowsTheLastRunAndTheStoreAndFeatsButtons) {
    // DieAndReturn adds another second before the death, so the run is long enough for a distance
    // above zero. With a distance of 0 the figures below would prove little.
    Knight().StartClicked();
    Seconds(3.0);
    DieAndReturn();
    ASSERT_GT(Knight().LastRunDistance, 0);
    GameObject* screen = Screen("GameOverGUI");
    ASSERT_FALSE(Screen("MainMenuGUI")->ActiveSelf()) << int(Master().CurrentGameMode);
    ASSERT_TRUE(screen->ActiveInHierarchy());
    auto text = [&](const char* path) { return screen->FindChild(path)->GetComponent<UiLabel>()->text; };
    // The expected texts come from the same formatting functions the game offers, and the exact
    // output of those is checked separately in MenuNumberFormat.
    EXPECT_EQ(text("Score/Value"), FormatCount(Knight().LastRunScore));
    EXPECT_EQ(text("Distance/Value"), FormatMetres(Knight().LastRunDistance));
    EXPECT_EQ(text("Loot/Value"), FormatCount(Knight().LastRunLoot));
    EXPECT_EQ(text("Booster/Value"), "+" + FormatCount(Knight().LastRunBoost));
    GameOverScreen* gameOver = screen->GetComponent<GameOverScreen>();
    EXPECT_TRUE(screen->FindChild("Store")->ActiveSelf());
    EXPECT_TRUE(screen->FindChild("Feats")->ActiveSelf());
    // The two buttons are hidden in turn while the other one stays, which would catch a setter
    // that switches the wrong button or both.
    gameOver->SetStoreButtonShown(false);
    EXPECT_FALSE(screen->FindChild("Store")->ActiveSelf());
    gameOver->SetStoreButtonShown(true);
    gameOver->SetFeatsButtonShown(false);
    EXPECT_TRUE(screen->FindChild("Store")->ActiveSelf());
    EXPECT_FALSE(screen->FindChild("Feats")->ActiveSelf());

    // A run of nothing: no score at all, "m" for no distance, "0" for no loot.
    Character& k = Knight();
    k.LastRunScore = k.LastRunDistance = k.LastRunLoot = k.LastRunBoost = 0;
    // Reads the knight's figures again, so the zeros show without playing another run.
    gameOver->Initialize();
    EXPECT_EQ(text("Score/Value"), "");
    EXPECT_EQ(text("Distance/Value"), "m");
    EXPECT_EQ(text("Loot/Value"), "0");
    EXPECT_EQ(text("Booster/Value"), "+0");
}

TEST_F(MenuScreensTest, ARunThatEarnedAFeatEndsOnItsFeatsInsteadOfTheGameOverScreen) {
    Knight().StartClicked();
    Seconds(1.0);
    // Stands for a feat earned during the run. It is added before the death, so it is on the list
    // when the return picks the screen to show. The steps around it are those of DieAndReturn,
    // written out to make room for it.
    Knight().AchievementsThisRun.push_back("A-1");
    Knight().Die(nullptr);
    Seconds(2.2);
    Master().ResetGame(false);
    Frames(2);
    EXPECT_TRUE(Screen("PostRunFeatsGUI")->ActiveInHierarchy());
    EXPECT_FALSE(Screen("GameOverGUI")->ActiveSelf());
    // Run again from there: the feats go with the menu, and the next run that earns nothing
    // ends on the game-over screen alone.
    MenuCamera().OnRunAgainClicked();
    EXPECT_FALSE(Screen("PostRunFeatsGUI")->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !MenuCamera().Flying(); }, 3.0));
    Seconds(3.0);  // past the guard against a second return at once
    // The feat of the first run must be forgotten by now, or this return would end on the feats
    // again.
    DieAndReturn();
    EXPECT_TRUE(Screen("GameOverGUI")->ActiveInHierarchy());
    EXPECT_FALSE(Screen("PostRunFeatsGUI")->ActiveSelf());
}

// Zero is where the three formats differ: "0", an empty text and a bare "m". The other rows sit on
// the edges of the grouping: 999 takes no comma, 1000 is the first to need one, 1234567 needs two,
// and a minus sign is not counted as a digit.
TEST(MenuNumberFormat, ThousandsAreSeparated) {
    const struct {
        int64_t value;
        const char *count, *orEmpty, *metres;
    } cases[] = {{0, "0", "", "m"},           {7, "7", "7", "7m"},          {999, "999", "999", "999m"},
                 {1000, "1,000", "1,000", "1,000m"}, {1234567, "1,234,567", "1,234,567", "1,234,567m"},
                 {-4200, "-4,200", "-4,200", "-4,200m"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCount(c.value), c.count);
        EXPECT_EQ(FormatCountOrEmpty(c.value), c.orEmpty);
        EXPECT_EQ(FormatMetres(c.value), c.metres);
    }
}

}  // namespace
}  // namespace brv::testing
