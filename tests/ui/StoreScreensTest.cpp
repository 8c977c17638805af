// The store screens in the real game scene: the rows and their order, a complete chain, the
// buy buttons' question when loot is short, the equip panel's questions, the scroll window and
// the free offers' payment.
#include "engine/platform/Platform.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiTable.h"
#include "progression/PotionManager.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressFiles.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/TrinketManager.h"
#include "progression/UpgradeChain.h"
#include "support/GameFixture.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/EquipPanel.h"
#include "ui/GetLootGUI.h"
#include "ui/MenuGUICamera.h"
#include "ui/StoreGUI.h"

namespace brv::testing {
namespace {

// Shared access to the store screens for the tests below. The helpers go through the scene's
// singletons, so a test sets loot, upgrades or features first, then opens the store, then looks
// rows up by object name. The lookups answer a missing object with null or "(none)" instead of
// crashing.
class StoreScreensTest : public GameFixture {
protected:
    void TearDown() override {
        // The pending scroll target is static and outlives the scene, so one left by a test that
        // stopped halfway would scroll the store of the next test.
        StoreGUI::NextScrollToItem.clear();
        GameFixture::TearDown();
    }
    ProgressManager& Record() { return *ProgressManager::SharedInstance; }
    StoreGUI& Store() { return *StoreGUI::SharedInstance; }
    // Writes straight into the record, past the manager's methods. A screen already open may keep
    // its old figures, so set the loot before the screen is shown, or hide and show it again.
    void SetLoot(int loot) { Record().GetProgressStore().CurrentLoot = loot; }
    void OpenStore() {
        Master().ZoomToStore();
        // Gives the zoom and the table's first layouts time to run before a test reads rows or
        // positions.
        Frames(10);
    }
    GameObject* StoreRowNamed(const std::string& name) {
        GameObject* table = Store().ItemTable.Get();
        return table ? table->FindChild(name) : nullptr;
    }
    // Gives "(none)" when the row, the path or the label is missing, so a check for an empty text
    // can't pass on a label that isn't there.
    std::string StoreLabelText(GameObject* row, const std::string& path) {
        GameObject* o = row ? row->FindChild(path) : nullptr;
        const UiLabel* label = o ? o->GetComponent<UiLabel>() : nullptr;
        return label ? label->text : "(none)";
    }
    // Null when the row is null or has no such button, so the result of StoreRowNamed can be
    // passed in unchecked.
    StoreBuyButton* StoreBuyOf(GameObject* row) {
        GameObject* o = row ? row->FindChild("BuyHolder/Buy") : nullptr;
        return o ? o->GetComponent<StoreBuyButton>() : nullptr;
    }
    // Counts boxes by header in the manager's list, skipping empty entries. Comparing the count
    // before and after a click shows whether that click opened another box.
    int StoreBoxesHeaded(const std::string& header) {
        int n = 0;
        for (const auto& box : DialogManager::SharedInstance->dialogBoxes)
            if (box && box->Header() == header) ++n;
        return n;
    }
    template <class T>
    T* EquipControlOf(const std::string& name) {
        // Searches the whole scene by name, so a control is found without opening its panel first.
        GameObject* o = GetScene().FindAny(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(StoreScreensTest, TheRowsStandInTheOrderOfTheirNamesWeaponFirst) {
    OpenStore();
    std::vector<std::string> rows;
    // Takes the table's sorted order, not the order of creation. Section labels are children too
    // but have no StoreRow, so they drop out here.
    for (GameObject* o : Store().Table()->OrderedChildren())
        if (o->GetComponent<StoreRow>()) rows.push_back(o->Name());
    // The two-letter prefixes group the sections and the digits order the rows inside them. Rows
    // without digits sort by the name itself: 5 chains, 8 potions, 7 trinkets and 4 skins make 24.
    const std::vector<std::string> expected = {
        "aa01 Weapon", "aa02 Shield", "aa03 Rampage", "aa04 Mana", "aa05 Loot",
        "bb01 Fireball", "bb02 Valor", "bb03 Insane Speed", "bb04 Extortion", "bb05 Second Wind", "bb06 Power",
        "bb07 Thunderclap", "bb08 Mana Metabolism",
        "bcArmoryKey", "bcCrystalBaller", "bcEquipOMatic", "bcMonkeyPaw", "bcMoonRockSlippers", "bcPouchOPotions",
        "bcTurkeyBone", "ccChickenSuit", "ccDreadKnight", "ccMarathonKnight", "ccMayorKnight"};
    EXPECT_EQ(rows, expected);
    // Shown again, the table is rebuilt, not doubled.
    Master().SetGameGUI(&Store().Object(), false);
    // The second opening must leave 24 rows; rows added on top of the old ones would give 48.
    OpenStore();
    int count = 0;
    for (GameObject* o : Store().ItemTable.Get()->Children()) count += o->GetComponent<StoreRow>() != nullptr;
    EXPECT_EQ(count, int(expected.size()));
}

TEST_F(StoreScreensTest, WithoutTrinketsTheStoreHasNoTrinketRowsAndHidesTheirSection) {
    // Set before the store opens, since the rows are expected to follow the flag when the table is
    // built.
    TrinketManager::SharedInstance->TrinketFeatureEnabled = false;
    OpenStore();
    for (GameObject* o : Store().ItemTable.Get()->Children()) {
        EXPECT_FALSE(o->GetComponent<TrinketItem>()) << o->Name();
        // Matches the prefix at the start of the name only. What still carries it after the check
        // above is no trinket row, such as the section's label, and must be hidden.
        if (o->Name().rfind("bc", 0) == 0) {
            EXPECT_FALSE(o->ActiveSelf()) << o->Name();
        }
    }
    // A skin row is still there, which shows that the loop above ran over a filled table.
    EXPECT_TRUE(StoreRowNamed("ccMayorKnight"));
}

TEST_F(StoreScreensTest, ACompleteChainShowsFullyUpgradedWithNoPriceOrButtonAlsoExpanded) {
    SetUpgrade(UpgradeType::Weapon, UpgradeChain::stepsPerChain);
    OpenStore();
    GameObject* row = StoreRowNamed("aa01 Weapon");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(StoreLabelText(row, "Description"), "Fully Upgraded!");
    // Empty, not "(none)": the price label stays in the row with its text cleared.
    EXPECT_EQ(StoreLabelText(row, "CostSection/Cost"), "");
    EXPECT_FALSE(row->FindChild("BuyHolder")->ActiveSelf());
    // Expanding changes which parts of the row show, so the button and the description are checked
    // again afterwards.
    row->GetComponent<StoreRow>()->Expand();
    Frames(2);
    EXPECT_FALSE(row->FindChild("BuyHolder")->ActiveSelf());
    EXPECT_EQ(StoreLabelText(row, "Description"), "Fully Upgraded!");
    // Every gem of the six levels shows.
    for (int i = 0; i < UpgradeChain::stepsPerChain; ++i)
        EXPECT_TRUE(row->FindChild("Expanded/GemHolder/gem" + std::to_string(i))->ActiveSelf()) << i;
    // The chain next to it still sells.
    EXPECT_TRUE(StoreRowNamed("aa02 Shield")->FindChild("BuyHolder")->ActiveSelf());
}

TEST_F(StoreScreensTest, ShortLootAsksOncePerBuyButtonAndSpendsNothing) {
    SetLoot(100);
    OpenStore();
    StoreBuyButton* weapon = StoreBuyOf(StoreRowNamed("aa01 Weapon"));
    StoreBuyButton* potion = StoreBuyOf(StoreRowNamed("bb02 Valor"));
    ASSERT_TRUE(weapon && potion);
    weapon->OnClick();
    // The second click comes while the first question is open and must not stack another.
    weapon->OnClick();
    Frames(1);
    EXPECT_EQ(StoreBoxesHeaded("Get More Coins!"), 1);
    potion->OnClick();
    // The guard belongs to the button, not to the header: the potion's button opens its own box
    // beside the weapon's, which makes two.
    EXPECT_EQ(StoreBoxesHeaded("Get More Coins!"), 2);
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
    EXPECT_EQ(Record().GetUpgradeLevelForChainType(UpgradeType::Weapon), 0);
    // "Yes" trades the store for the get-loot screen.
    DialogManager::SharedInstance->Top()->Button2Click();
    Frames(2);
    EXPECT_FALSE(Store().Object().ActiveSelf());
    EXPECT_TRUE(GetLootGUI::SharedInstance->Object().ActiveInHierarchy());
}

TEST_F(StoreScreensTest, BuyingUpdatesTheRowsFromTheManagers) {
    SetLoot(100000);
    OpenStore();
    GameObject* potion = StoreRowNamed("bb02 Valor");
    // With none owned the quantity is hidden rather than shown as 0.
    EXPECT_FALSE(potion->FindChild("Icon/Quantity")->ActiveSelf());
    StoreBuyOf(potion)->OnClick();
    // No frame runs between the click and this check, so the row must be refreshed within the
    // click itself.
    EXPECT_TRUE(potion->FindChild("Icon/Quantity")->ActiveSelf());
    EXPECT_EQ(StoreLabelText(potion, "Icon/Quantity/Count"), "1");
    EXPECT_EQ(PotionManager::SharedInstance->GetPotionQuantity(PotionTypes::Valor), 1);

    GameObject* weapon = StoreRowNamed("aa01 Weapon");
    StoreBuyOf(weapon)->OnClick();
    EXPECT_EQ(Record().GetUpgradeLevelForChainType(UpgradeType::Weapon), 1);
    // The row moves on to the next step of the chain at once, with that step's text and price.
    EXPECT_EQ(StoreLabelText(weapon, "Description"), "Next Upgrade: A keener blade: more multiplier per critter");
    EXPECT_EQ(StoreLabelText(weapon, "CostSection/Cost"), "2,000");

    GameObject* trinket = StoreRowNamed("bcMonkeyPaw");
    StoreBuyOf(trinket)->OnClick();
    EXPECT_TRUE(TrinketManager::SharedInstance->IsTrinketUnlocked(TrinketType::MonkeyPaw));
    EXPECT_TRUE(trinket->FindChild("OwnedSection")->ActiveSelf());
    EXPECT_FALSE(trinket->FindChild("CostSection")->ActiveSelf());
    EXPECT_FALSE(trinket->FindChild("BuyHolder")->ActiveSelf());
    // Valor cost 1,000, the weapon's first step 800 and the trinket 40,000, which leaves 58,200.
    EXPECT_EQ(Record().GetCurrentLoot(), 100000 - 1000 - 800 - 40000);
}

TEST_F(StoreScreensTest, AThirdTrinketSaysWhoopsAndStaysOff) {
    Record().GetProgressStore().CompletedTutorial = true;
    TrinketManager& trinkets = *TrinketManager::SharedInstance;
    for (TrinketType t : {TrinketType::MonkeyPaw, TrinketType::TurkeyBone, TrinketType::ArmoryKey})
        trinkets.UnlockTrinket(t);
    // Both slots have to be filled, or the third trinket would simply be equipped and no box would
    // come.
    ASSERT_TRUE(trinkets.EquipTrinket(TrinketType::MonkeyPaw));
    ASSERT_TRUE(trinkets.EquipTrinket(TrinketType::TurkeyBone));
    auto* third = EquipControlOf<EquipTrinketCheckbox>("EquipArmoryKey");
    ASSERT_NE(third, nullptr);
    third->OnClick();
    third->OnClick();  // its box is open: no second one
    EXPECT_EQ(StoreBoxesHeaded("Whoops!"), 1);
    EXPECT_EQ(DialogManager::SharedInstance->Top()->Body(), "You can only equip 2 Trinkets at a time.  Unequip one first!");
    EXPECT_FALSE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
    // Unequipping one makes room.
    EquipControlOf<EquipTrinketCheckbox>("EquipMonkeyPaw")->OnClick();
    // The test does not dismiss the box first: the click is expected to equip as soon as a slot is
    // free.
    third->OnClick();
    EXPECT_TRUE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
}

TEST_F(StoreScreensTest, WhatThePlayerLacksLeadsToItsSectionOfTheStore) {
    struct Case {
        const char* control;
        const char* body;
        const char* section;
    };
    const Case cases[] = {
        {"EquipPotion1", "You don't have a Valor!  Do you want to get one?", "PotionsLabel"},
        {"EquipDreadKnight", "You don't have this outfit!  Do you want to buy it?", "SkinsLabel"},
        {"EquipCrystalBaller", "You don't have this trinket!  Do you want to buy it?", "TrinketsLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        GameObject* o = GetScene().FindAny(c.control);
        ASSERT_NE(o, nullptr);
        // A potion, a skin and a trinket control are all reached through this one type, so the
        // same steps serve the three cases.
        auto* control = o->GetComponent<EquipControl>();
        control->OnClick();
        control->OnClick();  // tapped twice: one question
        // Counts open boxes of any header, so it also needs the previous case to have left none
        // behind.
        EXPECT_EQ(DialogManager::SharedInstance->OpenCount(), 1);
        DialogBox* box = DialogManager::SharedInstance->Top();
        EXPECT_EQ(box->Header(), "Get More!");
        EXPECT_EQ(box->Body(), c.body);
        box->Button2Click();
        // Long enough for the store to open, lay out its table and apply the scroll.
        Frames(30);
        EXPECT_TRUE(Store().Object().ActiveInHierarchy());
        // The pending scroll was used by the store's first re-layout and cleared.
        EXPECT_EQ(StoreGUI::NextScrollToItem, "");
        GameObject* label = nullptr;
        // Looks for the section as a part of the name, since the label's name may carry a sorting
        // prefix.
        for (GameObject* child : Store().ItemTable.Get()->Children())
            if (child->Name().find(c.section) != std::string::npos) label = child;
        ASSERT_NE(label, nullptr);
        // Scrolled down to it: the section's label stands inside the view's window.
        const float scrolled = Store().ScrollPanel()->scroll.y;
        EXPECT_GT(scrolled, 0.0f);
        // The position worked out for the label equals the current scroll, so no further move is
        // needed to bring it into the window.
        EXPECT_FLOAT_EQ(Store().CalculateScrollPos(label), scrolled);
        // Hides the store so that the next case has to open it again by itself.
        Master().SetGameGUI(&Store().Object(), false);
        Frames(2);
    }
}

TEST_F(StoreScreensTest, TheMenuBadgeCountsWhatTheLootBuysNow) {
    // 2,000 loot: a first step of each of the five chains and the seven potions up to 2,000.
    SetLoot(2000);
    MenuGUICamera::SharedInstance->ZoomIn();
    Master().SetGameGUI(Master().mainMenuGUI.Get(), true);
    // The menu is reached through a camera move, so the test waits for it to end, for at most
    // three seconds.
    ASSERT_TRUE(RunUntil([] { return MenuGUICamera::SharedInstance->IsZoomedIn; }, 3.0));
    GameObject* badge = GetScene().Find("Game/Menus/Screens/MainMenuGUI/Store/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(StoreLabelText(badge, "Count"), "12");
    // Spent in the store, the count is down when the menu shows again.
    Master().SetGameGUI(GetScene().Find("Game/Menus/Screens/MainMenuGUI"), false);
    Master().SetGameGUI(Master().StoreGUI.Get(), true);
    Frames(2);
    // The first step costs 800 and leaves 1,200. The weapon's next step costs 2,000, so that chain
    // drops out of the count along with the potions above 1,200.
    StoreBuyOf(StoreRowNamed("aa01 Weapon"))->OnClick();
    Master().SetGameGUI(&Store().Object(), false);
    Master().SetGameGUI(GetScene().Find("Game/Menus/Screens/MainMenuGUI"), true);
    Frames(2);
    EXPECT_EQ(StoreLabelText(badge, "Count"), "7");  // four chains at 800, three potions up to 1,200
    SetLoot(0);
    Master().SetGameGUI(GetScene().Find("Game/Menus/Screens/MainMenuGUI"), false);
    Master().SetGameGUI(GetScene().Find("Game/Menus/Screens/MainMenuGUI"), true);
    // With nothing affordable the badge is hidden instead of showing 0. The menu was hidden and
    // shown again first because SetLoot changes just the record.
    EXPECT_FALSE(badge->ActiveSelf());
}

// The expected values keep scroll + childY between -270 and -52. For a row at 100 that allows
// scrolls from -370 to -152: 0 comes down to -152, -400 comes up to -370, and -200 is inside and
// stays. For a row at -300 the range is 30 to 248.
TEST_F(StoreScreensTest, TheScrollKeepsARowInsideTheViewsWindow) {
    struct Case {
        float scroll, childY, expected;
    };
    const Case cases[] = {{0, 100, -152}, {-400, 100, -370}, {-200, 100, -200}, {0, -300, 30}, {300, -300, 248}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ClampScrollToRow(c.scroll, c.childY), c.expected) << c.scroll << " " << c.childY;
}

TEST_F(StoreScreensTest, TheWheelAndADragScrollTheTable) {
    OpenStore();
    UiScrollPanel& scroller = *Store().ScrollPanel();
    // Leaves enough room that neither the wheel nor the drag is cut off at the end of the table,
    // which would spoil the exact distances below.
    ASSERT_GT(scroller.MaxScroll().y, 500.0f);
    const glm::vec2 centre = scroller.placement.rect.Centre();
    char line[64];
    // The position puts the wheel over the panel. Three negative notches raise scroll.y by three
    // steps.
    std::snprintf(line, sizeof line, "wheel %.0f %.0f -3", centre.x, centre.y);
    ScheduleInput(line);
    Frames(3);
    EXPECT_FLOAT_EQ(scroller.scroll.y, 3 * UiScrollPanel::wheelStep);
    // The drag covers 200 pixels, from 100 below the centre value to 100 above it.
    std::snprintf(line, sizeof line, "mousedrag %.0f %.0f %.0f %.0f 0.2", centre.x, centre.y - 100, centre.x, centre.y + 100);
    ScheduleInput(line);
    Frames(30);
    // The drag adds to the wheel's distance. Pixels are divided by unitPixels because the scroll
    // is in UI units: at 2 pixels per unit, 200 pixels would be 100 units. One unit of slack is
    // allowed.
    EXPECT_NEAR(scroller.scroll.y, 3 * UiScrollPanel::wheelStep + 200.0f / scroller.placement.unitPixels, 1.0f);
    // A drag that began on a row scrolled and opened nothing.
    EXPECT_EQ(DialogManager::SharedInstance->OpenCount(), 0);
}

TEST_F(StoreScreensTest, AFreeOfferPaysOnceAndKeepsItsLootWithTheClaimInOneSave) {
    // The test puts its own manager in place of the scene's, so the scene's is kept here and
    // restored at the end.
    ProgressManager* const sceneManager = ProgressManager::SharedInstance;
    // Declared outside the block so that it outlives the manager that writes to it.
    MemoryProgressFiles files;
    {
        ProgressManager progress(&files, nullptr);
        progress.StartUp();
        // Opened after the new manager has started, so the screens read its empty record and not
        // the scene's.
        OpenStore();
        Store().ShowGetLoot();
        Frames(2);
        GetLootGUI& loot = *GetLootGUI::SharedInstance;
        ASSERT_EQ(loot.Entries(), 2);
        const FreeOffer follow{FreeOfferKind::FollowTwitter, 1000, 1};
        const Platform& platform = *GetScene().Services().platform;
        loot.LootButtonClicked(follow);
        ASSERT_EQ(StoreBoxesHeaded("Leaving the Game"), 1);
        EXPECT_TRUE(platform.OpenedAddresses().empty());  // not before the player's OK
        DialogManager::SharedInstance->Top()->Button2Click();
        EXPECT_EQ(platform.OpenedAddresses(), std::vector<std::string>{loot.TwitterURL});
        EXPECT_EQ(loot.TwitterURL.rfind("https://", 0), 0u);  // the build's setting, as the scene names none
        // The claim is already recorded by now, so this click must add no loot; the saved 1,000
        // below would otherwise be 2,000.
        loot.LootButtonClicked(follow);  // quickly again: nothing more
        // At once, before the award box: the file holds the claim and its loot together.
        ASSERT_TRUE(progress.FlushSaves());
        // Decodes the written bytes instead of asking the manager, so the check covers what a
        // restart would load.
        const auto saved = progressfile::Decode(*files.ReadAll(ProgressManager::defaultFileName)).progress;
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->FollowedOnTwitter);
        EXPECT_EQ(saved->CurrentLoot, 1000);
        Seconds(1.5);
        EXPECT_EQ(StoreBoxesHeaded("Coins Awarded!"), 1);
        EXPECT_EQ(DialogManager::SharedInstance->Top()->Body(), "You've been gifted 1,000 coins!");
        // Still 1,000 after the award box: the box announces the gift and does not pay it a second
        // time.
        EXPECT_EQ(progress.GetCurrentLoot(), 1000);
        EXPECT_EQ(loot.Entries(), 1);  // the follow offer is gone
        // The like offer too: then the free section goes.
        loot.LootButtonClicked({FreeOfferKind::LikeFacebook, 1000, 2});
        DialogManager::SharedInstance->Top()->Button2Click();
        Seconds(1.5);
        // The second offer pays its own 1,000 on top of the first.
        EXPECT_EQ(progress.GetCurrentLoot(), 2000);
        EXPECT_EQ(loot.Entries(), 0);
        EXPECT_FALSE(loot.GetLootItemTable.Get()->FindChild("cc00 FreeOffers")->ActiveSelf());
    }
    // Runs after the block has destroyed the local manager, so the shared pointer isn't left on a
    // dead object for the fixture's teardown.
    ProgressManager::SharedInstance = sceneManager;
}

}  // namespace
}  // namespace brv::testing
