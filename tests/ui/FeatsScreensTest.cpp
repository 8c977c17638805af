// The feats screens: the names and figures they write, the feats screen and the vault in the
// game scene, what a run that earned something shows after it, and the banner during a run.
#include "engine/templates/FieldReader.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTable.h"
#include "knight/PowerFixture.h"
#include "progression/AchievementManager.h"
#include "progression/ObjectiveManager.h"
#include "progression/ProgressManager.h"
#include "ui/FeatsBanners.h"
#include "ui/FeatsScreens.h"
#include "ui/GameText.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>

namespace brv::testing {
namespace {

// Names are compared as text, where "A-7" would come after "A-12" because '7' is greater than '1'.
// Padding to two digits puts "A-07" first.
TEST(FeatsTextTest, PanelNamesSortInNumberOrder) {
    EXPECT_EQ(FeatsText::AchievementPanelName("A-7"), "A-07");
    EXPECT_EQ(FeatsText::AchievementPanelName("A-12"), "A-12");
    EXPECT_EQ(FeatsText::AchievementPanelName("A-42"), "A-42");
    EXPECT_LT(FeatsText::AchievementPanelName("A-7"), FeatsText::AchievementPanelName("A-12"));
}

// Percents are cut, not rounded: 2 of 3 is 66.6 and shows 66, and 999 of 1000 shows 99, so an
// unfinished feat does not read as done. Results are held between 0 and 100. The count of
// 2000000000 would overflow a 32-bit int if multiplied by 100 before the division.
TEST(FeatsTextTest, ProgressShowsTruncatedPercentsAndANothingTargetAsDone) {
    struct Case {
        int done, target;
        bool shows, complete;
        bool hasProgress;
        std::string name;
    } cases[] = {
        {2, 3, true, false, true, "Name (66%)"},
        {0, 3, true, false, true, "Name (0%)"},
        {999, 1000, true, false, true, "Name (99%)"},
        // A target of nothing is reached already: no division by zero.
        {2, 0, true, false, true, "Name (100%)"},
        {0, 0, true, false, true, "Name (100%)"},
        {-6, 3, true, false, true, "Name (0%)"},  // a count gone below nothing
        {2000000000, 3, true, false, true, "Name (100%)"},
        {2, 3, false, false, true, "Name"},   // a feat that does not show its count
        {3, 3, true, true, true, "Name"},     // earned
        {0, 3, true, false, false, "Name"},   // never begun
    };
    for (const Case& c : cases) {
        Achievement a;
        a.Name = "Name";
        a.NumberToComplete = c.target;
        a.ShowProgressInPanel = c.shows;
        AchievementProgress progress;
        progress.numberCompleted = c.done;
        progress.complete = c.complete;
        // A null progress stands for a feat never begun, which gives the bare name even when the
        // feat shows its count.
        EXPECT_EQ(FeatsText::NameWithProgress(a, c.hasProgress ? &progress : nullptr), c.name)
            << c.done << " of " << c.target;
    }
    EXPECT_EQ(FeatsText::ProgressPercent(5, 0), 100);
    EXPECT_EQ(FeatsText::ProgressPercent(-1, 0), 100);
}

// With all 12 found, "$X of $Y" reads "all of the"; with fewer, the two marks are filled with the
// count and 12. The last case shows that each "$X" is replaced, not just the first.
TEST(FeatsTextTest, TheVaultLineSaysAllTheOnlyWithEveryTreasure) {
    const std::string line = "You have found $X of $Y treasures!";
    EXPECT_EQ(FeatsText::VaultText(line, 12), "You have found all of the treasures!");
    EXPECT_EQ(FeatsText::VaultText(line, 11), "You have found 11 of 12 treasures!");
    EXPECT_EQ(FeatsText::VaultText(line, 0), "You have found 0 of 12 treasures!");
    EXPECT_EQ(FeatsText::VaultText("$X/$Y, $X", 3), "3/12, 3");
}

TEST(FeatsTextTest, EveryAchievementAndTreasureHasItsIcon) {
    const SpriteAtlas& atlas = SpriteAtlas::Default();
    for (int n = 1; n <= 42; ++n) EXPECT_NE(atlas.Find("Feats/feat_" + std::to_string(n)), nullptr) << n;
    for (int t = 0; t < int(CollectibleType::Max); ++t)
        EXPECT_NE(atlas.Find(FeatsText::CollectableSpriteName(CollectibleType(t))), nullptr) << t;
    // Max is the end of the list and not a treasure, so it has no sprite name.
    EXPECT_EQ(FeatsText::CollectableSpriteName(CollectibleType::Max), "");
    // Each medal is its own picture: no two of them alike.
    std::vector<std::vector<uint8_t>> seen;
    const UiImage& image = atlas.Image();
    for (int n = 1; n <= 42; ++n) {
        const SpriteInfo& s = *atlas.Find("Feats/feat_" + std::to_string(n));
        std::vector<uint8_t> pixels;
        // Copies the medal's rectangle out of the atlas byte by byte. Pixels take 4 bytes, so x
        // runs to four times the width. In an image 100 wide, a sprite at (10, 2) has byte 5 of
        // its first row at (2 * 100 + 10) * 4 + 5 = 845.
        for (int y = 0; y < s.size.y; ++y)
            for (int x = 0; x < s.size.x * 4; ++x)
                pixels.push_back(image.pixels[(size_t(s.origin.y + y) * size_t(image.size.x) + size_t(s.origin.x)) * 4 +
                                              size_t(x)]);
        // Each medal is compared with all those before it, which covers each pair once by the end
        // of the loop.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), pixels), seen.end()) << "feat_" << n << " repeats another";
        seen.push_back(std::move(pixels));
    }
}

// A translation is the table alone: the words written beside the keys give way to the table's.
TEST(FeatsTextTest, AnAchievementReadsItsWordsFromTheTable) {
    // The text lookup is shared by all readers, so the old one is kept here and put back below.
    const auto before = FieldReader::TextForKey;
    // Wraps the key in angle brackets, so the result shows whether a text came through the lookup
    // or from the words in the entry.
    FieldReader::TextForKey = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    const nlohmann::json entry = {{"Identifier", "A-3"},       {"Name", "Deep Delver"},
                                  {"NameKey", "feats.A-3.name"}, {"Description", "Run 5,000m"},
                                  {"DescriptionKey", "feats.A-3.description"}, {"PostUnlockDescription", "Ran"},
                                  {"PostUnlockDescriptionKey", "feats.A-3.earned"}, {"NumberToComplete", 5000}};
    std::string why;
    FieldReader r(entry, &why);
    Achievement a;
    a.Read(r);
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once and later
    // tests would then read the bracketed keys.
    FieldReader::TextForKey = before;
    ASSERT_TRUE(r.Ok()) << why;
    EXPECT_EQ(a.Name, "<feats.A-3.name>");
    EXPECT_EQ(a.Description, "<feats.A-3.description>");
    EXPECT_EQ(a.PostUnlockDescription, "<feats.A-3.earned>");
}

// Drives the screens by scripted presses on scene paths and reads back what they show. Earned
// feats and treasures go straight into the progress record, so no long run is needed to reach
// them.
class FeatsScreensTest : public PowerFixture {
protected:
    GameObject* ScreenObject(const std::string& name) { return GetScene().Find("Game/Menus/Screens/" + name); }
    ProgressManager& Record() { return *ProgressManager::SharedInstance; }
    void Press(const std::string& path) {
        ScheduleInput("press " + path);
        Seconds(0.15);
    }
    static std::string LabelText(GameObject* o) {
        const UiLabel* l = o ? o->GetComponent<UiLabel>() : nullptr;
        return l ? l->text : "<none>";
    }
    // Into the menu from staging, as the menu button does.
    void OpenMenu() {
        Press("Game/Menus/Opener");
        // The mode changes some time after the press, so it is waited for. A failed ASSERT in a
        // helper leaves only the helper, and the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return Master().CurrentGameMode == GameMode::Menu; }, 2.0));
        Seconds(1.5);
    }
    // Lists the active children in the order the table lays them out, which may differ from the
    // order they were added. Without a table the list is empty.
    static std::vector<std::string> Names(GameObject* table) {
        std::vector<std::string> names;
        const UiTable* t = table ? table->GetComponent<UiTable>() : nullptr;
        if (!t) return names;
        for (GameObject* child : t->OrderedChildren())
            if (child->ActiveSelf()) names.push_back(child->Name());
        return names;
    }
    // The result is dereferenced unchecked, so the identifier must belong to a known achievement.
    const Achievement& Feat(const std::string& id) {
        return *AchievementManager::SharedInstance->GetAchievementWithIdentifier(id);
    }
};

TEST_F(FeatsScreensTest, TheFeatsScreenListsTheFiguresThenEveryAchievementInNumberOrder) {
    // A reference to the live record, so the figures set here are the ones the screen reads. They
    // are written before the screen opens.
    Progress& p = Record().GetProgressStore();
    p.HighScore = 123456;
    p.HighestDistance = 2500;
    p.LifetimeDistance = 1234567;
    p.HighestLoot = 900;
    p.LifetimeLoot = 45000;
    Record().AddProgressToAchievement("A-21", 1, false);   // earned
    Record().AddProgressToAchievement("A-35", 2, false);   // 2 of 5, shown as it goes
    OpenMenu();
    Press("Game/Menus/Screens/MainMenuGUI/Feats");
    GameObject* feats = ScreenObject("FeatsGUI");
    ASSERT_TRUE(feats && feats->ActiveInHierarchy());
    const std::vector<std::string> names = Names(feats->FindChild("Scroll/Table"));
    ASSERT_EQ(names.size(), 42u);
    // The entry at index n must be achievement n + 1. Indexes 8 and 9 check the step from one
    // digit to two, where unpadded names would go wrong.
    EXPECT_EQ(names[0], "A-01");
    EXPECT_EQ(names[6], "A-07");
    EXPECT_EQ(names[8], "A-09");
    EXPECT_EQ(names[9], "A-10");
    EXPECT_EQ(names[41], "A-42");
    GameObject* table = feats->FindChild("Scroll/Table");
    // The figures head the list.
    GameObject* stats = feats->FindChild("Scroll/a_stats");
    ASSERT_NE(stats, nullptr);
    // The lower edge of the figures must lie above the upper edge of the table, with y growing
    // upwards. One unit of overlap is allowed.
    EXPECT_GT(stats->GetComponent<Widget>()->placement.rect.min.y, table->GetComponent<Widget>()->placement.rect.Max().y - 1);
    EXPECT_EQ(LabelText(stats->FindChild("HighScore/Value")), "123,456");
    EXPECT_EQ(LabelText(stats->FindChild("BestDistance/Value")), "2,500m");
    EXPECT_EQ(LabelText(stats->FindChild("TotalDistance/Value")), "1,234,567m");
    EXPECT_EQ(LabelText(stats->FindChild("BestLoot/Value")), "900");
    EXPECT_EQ(LabelText(stats->FindChild("TotalLoot/Value")), "45,000");
    const Achievement& resurrect = Feat("A-35");
    // 2 of 5 is 40 percent. The earned A-21 below shows its plain name and the text for after it
    // is unlocked.
    EXPECT_EQ(LabelText(table->FindChild("A-35/Name")), resurrect.Name + " (40%)");
    EXPECT_EQ(LabelText(table->FindChild("A-35/Description")), resurrect.Description);
    EXPECT_EQ(LabelText(table->FindChild("A-21/Name")), Feat("A-21").Name);
    EXPECT_EQ(LabelText(table->FindChild("A-21/Description")), Feat("A-21").PostUnlockDescription);
    // The earned in full, the rest faded.
    EXPECT_FLOAT_EQ(table->FindChild("A-21/Icon")->GetComponent<Widget>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(table->FindChild("A-35/Icon")->GetComponent<Widget>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(table->FindChild("A-35/Background")->GetComponent<Widget>()->color.a, 0.4f);

    // Shown again, it builds nothing twice and writes the new count.
    Press("Game/Menus/Screens/FeatsGUI/Back");
    // Counts on while the screen is closed, so 3 of 5 must read 60 percent at the next opening.
    Record().AddProgressToAchievement("A-35", 1, false);
    Press("Game/Menus/Screens/MainMenuGUI/Feats");
    // Reads through the pointers from the first visit, so the screen has to update the panels it
    // already has and not replace them.
    EXPECT_EQ(Names(feats->FindChild("Scroll/Table")).size(), 42u);
    EXPECT_EQ(LabelText(table->FindChild("A-35/Name")), resurrect.Name + " (60%)");
}

TEST_F(FeatsScreensTest, TheAchievementsWordsAreTheTextTables) {
    ASSERT_EQ(AchievementManager::SharedInstance->Achievements.size(), 42u);
    for (const Achievement& a : AchievementManager::SharedInstance->Achievements) {
        const std::string key = "feats." + a.Identifier + ".";
        // Asked first because Get returns the key itself for a missing text. Two missing texts
        // could otherwise compare equal and pass.
        ASSERT_TRUE(GameText::Has(key + "name")) << a.Identifier;
        EXPECT_EQ(a.Name, GameText::Get(key + "name"));
        EXPECT_EQ(a.Description, GameText::Get(key + "description"));
        EXPECT_EQ(a.PostUnlockDescription, GameText::Get(key + "earned"));
        EXPECT_FALSE(a.Name.empty() || a.Description.empty() || a.PostUnlockDescription.empty()) << a.Identifier;
    }
    EXPECT_EQ(Feat("A-8").Name, "Dragon's Hoard");
}

TEST_F(FeatsScreensTest, TheVaultShowsTheOwnedAndSaysAllTheOnceEveryTreasureIsIn) {
    // Values 0 to 10 give eleven treasures and leave out only number 11, Ruvaveror.
    for (int t = 0; t < 11; ++t) Record().CollectCollectible(CollectibleType(t), false);
    OpenMenu();
    Press("Game/Menus/Screens/MainMenuGUI/Feats");
    Press("Game/Menus/Screens/FeatsGUI/Vault");
    GameObject* vault = ScreenObject("VaultGUI");
    ASSERT_TRUE(vault && vault->ActiveInHierarchy());
    EXPECT_EQ(LabelText(vault->FindChild("Info")), "You have found 11 of 12 treasures!");
    // Each place in the grid has two pictures, Icon for an owned treasure and Empty for one not
    // found, and exactly one of them may be active.
    EXPECT_TRUE(vault->FindChild("Grid/00 BlackPearl/Icon")->ActiveSelf());
    EXPECT_FALSE(vault->FindChild("Grid/00 BlackPearl/Empty")->ActiveSelf());
    EXPECT_FALSE(vault->FindChild("Grid/11 Ruvaveror/Icon")->ActiveSelf());
    EXPECT_TRUE(vault->FindChild("Grid/11 Ruvaveror/Empty")->ActiveSelf());
    // The shown name has a space that the object's name lacks.
    EXPECT_EQ(LabelText(vault->FindChild("Grid/04 HolyGrail/Name")), "Holy Grail");

    Press("Game/Menus/Screens/VaultGUI/Back");
    // Added while the vault is closed, so the text and the last icon must be refreshed when it is
    // opened again.
    Record().CollectCollectible(CollectibleType::Ruvaveror, false);
    Press("Game/Menus/Screens/MainMenuGUI/Feats");
    Press("Game/Menus/Screens/FeatsGUI/Vault");
    EXPECT_EQ(LabelText(vault->FindChild("Info")), "You have found all of the treasures!");
    EXPECT_TRUE(vault->FindChild("Grid/11 Ruvaveror/Icon")->ActiveSelf());
}

TEST_F(FeatsScreensTest, ARunThatEarnedFeatsEndsOnThemAndTheyLeadToTheVault) {
    Run();
    Seconds(0.5);
    // Earning a feat during the run also puts it in the knight's list for this run, which is
    // checked below before he dies.
    Record().AddProgressToAchievement("A-21", 1, false);  // as mana madness starts
    RunDisplayLinks::ShowCollectibleFanfare("Achievement1", CollectibleType::HolyGrail);
    // The run's list and the saved record are filled separately: the first feeds the screen after
    // the run, the second feeds the vault reached from it.
    Knight().CollectablesThisRun.push_back(int32_t(CollectibleType::HolyGrail));
    Record().CollectCollectible(CollectibleType::HolyGrail, false);
    ASSERT_EQ(Knight().AchievementsThisRun, std::vector<std::string>{"A-21"});
    Seconds(0.5);
    Knight().Die(nullptr);
    // The time limit covers the death and the end of the run, after which the feats must come up
    // in place of the game over screen.
    ASSERT_TRUE(RunUntil([&] { return ScreenObject("PostRunFeatsGUI")->ActiveInHierarchy(); }, 12.0));
    EXPECT_FALSE(ScreenObject("GameOverGUI")->ActiveSelf());
    GameObject* post = ScreenObject("PostRunFeatsGUI");
    GameObject* achievements = post->FindChild("Scroll/Contents/Achievements/Table");
    EXPECT_EQ(Names(achievements), std::vector<std::string>{"A-21"});
    EXPECT_EQ(LabelText(achievements->FindChild("A-21/Name")), Feat("A-21").Name);
    EXPECT_EQ(LabelText(achievements->FindChild("A-21/Description")), Feat("A-21").PostUnlockDescription);
    GameObject* treasures = post->FindChild("Scroll/Contents/Treasures/Table");
    // The table's parent is the whole Treasures section, which is hidden when a run found none.
    EXPECT_TRUE(treasures->Parent()->ActiveSelf());
    // Panels here carry the bare treasure name, without the number that sets the order in the
    // vault's grid.
    EXPECT_EQ(Names(treasures), std::vector<std::string>{"HolyGrail"});
    EXPECT_EQ(LabelText(treasures->FindChild("HolyGrail/Name")), "Holy Grail");
    // Gives the new screen time to settle before its button is pressed.
    Seconds(1.0);
    Press("Game/Menus/Screens/PostRunFeatsGUI/Vault");
    EXPECT_TRUE(ScreenObject("VaultGUI")->ActiveInHierarchy());
    EXPECT_FALSE(post->ActiveSelf());
    EXPECT_TRUE(ScreenObject("VaultGUI")->FindChild("Grid/04 HolyGrail/Icon")->ActiveSelf());
}

TEST_F(FeatsScreensTest, ARunWithTreasuresOnlyShowsTheTreasuresAlone) {
    Run();
    Seconds(0.5);
    // Only the run's list is filled, not the saved record, and that is enough to bring up the
    // screen with its treasures.
    Knight().CollectablesThisRun.push_back(int32_t(CollectibleType::MingVase));
    Knight().Die(nullptr);
    ASSERT_TRUE(RunUntil([&] { return ScreenObject("PostRunFeatsGUI")->ActiveInHierarchy(); }, 12.0));
    GameObject* post = ScreenObject("PostRunFeatsGUI");
    EXPECT_FALSE(post->FindChild("Scroll/Contents/Achievements")->ActiveSelf());
    EXPECT_TRUE(post->FindChild("Scroll/Contents/Treasures")->ActiveSelf());
}

TEST_F(FeatsScreensTest, TheBannerShowsDistanceThenScoreThenTheChallengeThenTheRestOneAtATime) {
    MidRunAchievement* banner = MidRunAchievement::SharedInstance;
    ASSERT_NE(banner, nullptr);
    Run();
    Seconds(0.2);
    // Set before A-24 is earned, because the banner places it by whether it is the run's
    // challenge.
    ObjectiveManager::SharedInstance->ChallengeAchievement = &Feat("A-24");
    Knight().StartManaMadness();                        // "A-21" first
    Record().AddProgressToAchievement("A-24", 1, false);  // the challenge, second
    // The requests come in nearly the reverse of the order expected below, so a banner that simply
    // showed them as they came would fail.
    RunDisplayLinks::ShowHighScoreBanner();
    RunDisplayLinks::ShowBestDistanceBanner();
    ASSERT_TRUE(banner->Object().ActiveSelf());
    std::vector<std::string> shown;
    // Runs until nothing is waiting and the banner is back in. The limit of 1800 frames makes a
    // stuck banner fail the test and not hang it.
    for (int i = 0; i < 60 * 30 && (banner->Pending() || !banner->retracted); ++i) {
        Frames(1);
        // A banner stays out for many frames, so its ID is noted only when it differs from the
        // last one noted. Frames with the banner in are skipped, as nothing is on show then.
        if (!banner->retracted && (shown.empty() || shown.back() != banner->CurrentID())) shown.push_back(banner->CurrentID());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"DISTANCE", "SCORE", "A-24", "A-21"}));
    EXPECT_FALSE(banner->Object().ActiveSelf());  // nothing left: it goes
}

// The challenge's bonus is paid as the challenge is earned, into the saved loot; the banner that
// shows it later only says so. So it is paid once, and kept when the run ends before the banner.
TEST_F(FeatsScreensTest, TheChallengeBonusIsPaidOnceWhenEarnedAndTheBannerOnlyTellsIt) {
    MidRunAchievement* banner = MidRunAchievement::SharedInstance;
    ASSERT_NE(banner, nullptr);
    Run();
    Seconds(0.2);
    const Achievement& challenge = Feat("A-24");  // tier 3: 500 loot
    ObjectiveManager::SharedInstance->ChallengeAchievement = &challenge;
    // The saved loot and the run's loot are both noted before the feat is earned, since the bonus
    // may go into the first only.
    const int before = Record().GetCurrentLoot();
    const int runLoot = Knight().lootCollected;
    Record().AddProgressToAchievement("A-24", 1, false);
    // Checked with no frame in between: the payment comes with the earning and does not wait for
    // the banner.
    EXPECT_EQ(Record().GetCurrentLoot(), before + 500);
    // Waits until the banner is fully out with this ID, so its panel and text are the challenge's
    // own.
    ASSERT_TRUE(RunUntil([&] { return banner->extended && banner->CurrentID() == "A-24"; }, 5.0));
    GameObject* challengePanel = banner->ChallengeCompletePanel.Get();
    ASSERT_NE(challengePanel, nullptr);
    EXPECT_TRUE(challengePanel->ActiveSelf());
    EXPECT_EQ(LabelText(banner->DoubleLootText.Get()), "You earned 500 bonus loot!");
    ASSERT_TRUE(RunUntil([&] { return !banner->Object().ActiveSelf(); }, 8.0));
    EXPECT_EQ(Record().GetCurrentLoot(), before + 500);
    // Less than 500 and not equal to the old value, because the run goes on during the waits and
    // may pick up loot of its own.
    EXPECT_LT(Knight().lootCollected - runLoot, 500);  // not in the run's loot a second time
    // The challenge is cleared once it has been earned and shown, so it cannot be earned a second
    // time in this run.
    EXPECT_EQ(ObjectiveManager::SharedInstance->ChallengeAchievement, nullptr);
}

TEST_F(FeatsScreensTest, WhatTheBannersStillHadToShowGoesWithTheEndOfTheRun) {
    MidRunAchievement* banner = MidRunAchievement::SharedInstance;
    ASSERT_NE(banner, nullptr);
    Run();
    Seconds(0.2);
    // Four feats at once are more than the banner can show before the run ends, so some are still
    // queued when the knight dies.
    for (const char* id : {"A-21", "A-22", "A-27", "A-29"}) Record().AddProgressToAchievement(id, 1, false);
    RunDisplayLinks::ShowCollectibleFanfare("Achievement3", CollectibleType::SilverAnkh);
    Knight().Die(nullptr);
    ASSERT_TRUE(RunUntil([&] { return ScreenObject("PostRunFeatsGUI")->ActiveInHierarchy(); }, 12.0));
    Frames(2);
    EXPECT_FALSE(banner->Object().ActiveSelf());
    EXPECT_TRUE(banner->AchievementQueue.empty());
    // The objective panel and the treasure display must go too, or they would lie over the screen
    // after the run.
    EXPECT_FALSE(ObjectivePanel::SharedInstance->Object().ActiveSelf());
    EXPECT_FALSE(CollectibleFanfare::SharedInstance->Object().ActiveSelf());
    // The next run starts with a clean banner.
    EXPECT_TRUE(banner->retracted);
}

TEST_F(FeatsScreensTest, AFeatEarnedOutsideARunNeverReachesTheBanner) {
    MidRunAchievement* banner = MidRunAchievement::SharedInstance;
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(Master().CurrentGameMode, GameMode::Staging);
    Record().AddProgressToAchievement("A-21", 1, false);
    // The feat still counts in the record. Only its banner is held back, because no run is on.
    EXPECT_TRUE(Record().AchievementIsComplete("A-21"));
    EXPECT_TRUE(banner->AchievementQueue.empty());
    EXPECT_FALSE(banner->Object().ActiveSelf());
}

TEST_F(FeatsScreensTest, TheRunsChallengeShowsWithItsBountyAtTheStart) {
    ObjectivePanel* objective = ObjectivePanel::SharedInstance;
    ASSERT_NE(objective, nullptr);
    Run();
    ASSERT_NE(objective->Objective, nullptr);
    // Both must point at the same achievement, so the panel shows the very challenge that the run
    // will pay for.
    EXPECT_EQ(objective->Objective, ObjectiveManager::SharedInstance->ChallengeAchievement);
    // The challenge is picked by the game, so the expected bounty is worked out from whichever one
    // came up.
    const int reward = ObjectiveManager::GetChallengeLootReward(*objective->Objective);
    EXPECT_EQ(LabelText(objective->LootRewardLabel.Get()), "Bounty: " + std::to_string(reward) + " Loot!");
    ASSERT_TRUE(RunUntil([&] { return objective->extended; }, 2.0));
    // The panel comes out, stays for a while and then switches itself off without any input.
    ASSERT_TRUE(RunUntil([&] { return !objective->Object().ActiveSelf(); }, 8.0));
}

TEST_F(FeatsScreensTest, ATreasureTurnsUnderItsSpotlightThenGoes) {
    Run();
    Seconds(0.2);
    RunDisplayLinks::ShowCollectibleFanfare("Achievement2", CollectibleType::KingsCrown);
    CollectibleFanfare* fanfare = CollectibleFanfare::SharedInstance;
    ASSERT_NE(fanfare, nullptr);
    EXPECT_TRUE(fanfare->Object().ActiveSelf());
    EXPECT_TRUE(fanfare->Showing());
    EXPECT_EQ(fanfare->Phrase, "Achievement2");
    EXPECT_EQ(LabelText(fanfare->Object().FindChild("Offset/Name")), "King's Crown");
    const float startAngle = fanfare->angle;
    Frames(10);
    // Ten frames turn the treasure by 12 degrees, 1.2 a frame. Adding 360 before fmod keeps the
    // difference right if the angle wraps: from 355 to 7 gives 7 - 355 + 360 = 12.
    EXPECT_NEAR(std::fmod(fanfare->angle - startAngle + 360.0f, 360.0f), 12.0f, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return !fanfare->Object().ActiveSelf(); }, 6.0));
}

}  // namespace
}  // namespace brv::testing
