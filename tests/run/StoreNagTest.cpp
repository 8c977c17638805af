// The store suggestion in the real game scene: shown once in staging to a player with loot to
// spend who never opened the store, and its button goes to the store.
#include "progression/ProgressManager.h"
#include "support/GameFixture.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

namespace brv::testing {
namespace {

// Works on the shared managers of the running scene, so the loot has to be set before the frames
// in which the suggestion is looked for.
class StoreNagTest : public GameFixture {
protected:
    ProgressManager& Progress() { return *ProgressManager::SharedInstance; }
    DialogManager& Dialogs() { return *DialogManager::SharedInstance; }
    void GiveLoot(int loot) { Progress().ProgressStore.CurrentLoot = loot; }
};

TEST_F(StoreNagTest, ShowsOnceInStagingWhenTheLootExceedsFifteenHundred) {
    ASSERT_EQ(Master().CurrentGameMode, GameMode::Staging);
    ASSERT_FALSE(Progress().ProgressStore.StoreVisited);
    // The limit itself must not trigger the box: 1500 gives none after three frames, 1501 gives
    // one.
    GiveLoot(1500);
    Frames(3);
    EXPECT_EQ(Dialogs().OpenCount(), 0) << "1500 is not more than 1500";

    GiveLoot(1501);
    Frames(3);
    ASSERT_EQ(Dialogs().OpenCount(), 1);
    EXPECT_EQ(Dialogs().Top()->Header(), "Did you know?");
    EXPECT_EQ(Dialogs().Top()->Body(), "You can spend all that hard-earned loot to make yourself more epic!");
    // Showing the box already sets StoreVisited, before either button is pressed. The loot is
    // still 1501 afterwards, so this flag is what the 30 frames below rely on.
    EXPECT_TRUE(Progress().ProgressStore.StoreVisited);

    Dialogs().Top()->Button1Click();  // "Meh."
    Frames(30);
    EXPECT_EQ(Dialogs().OpenCount(), 0) << "the suggestion comes once";
}

TEST_F(StoreNagTest, WhereGoesToTheStore) {
    GiveLoot(5000);
    Frames(2);
    ASSERT_EQ(Dialogs().OpenCount(), 1);
    GameObject* store = GetScene().CreateObject("StoreScreen");
    // Starts hidden, so being active at the end can only come from the button. The handle must be
    // in place before the click.
    store->SetActive(false);
    Master().StoreGUI = ObjectHandle(store);
    Dialogs().Top()->Button2Click();  // "WHERE?"
    Frames(2);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_TRUE(store->ActiveSelf());
}

TEST_F(StoreNagTest, NeverShownToAPlayerWhoOpenedTheStore) {
    Progress().ProgressStore.StoreVisited = true;
    GiveLoot(5000);
    Frames(3);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
}

TEST_F(StoreNagTest, ASessionWithNobodyToCloseItsBoxKeepsItForLater) {
    Master().OfferStoreNag = false;
    GiveLoot(5000);
    Frames(3);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    // A suggestion held back must not count as given, or the player would never see it in a later
    // session.
    EXPECT_FALSE(Progress().ProgressStore.StoreVisited);
}

}  // namespace
}  // namespace brv::testing
