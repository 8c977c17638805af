/*
 * Exercises the progress manager's operations one by one and checks three things: the record in
 * memory, the record a fresh start-up loads, and the number of saves each operation caused. Most
 * tests act on a manager started in SetUp over the fixture's files and settings, then call
 * Reloaded, which waits for the background writes and starts another manager on the same data. The
 * later tests build managers of their own, as scene components, with no data folder, or with a
 * placeholder write that fails. Since saving happens in the background, a count or a file is
 * meaningful only after a flush.
 */
#include "progression/ProgressManager.h"

#include "engine/scene/Scene.h"
#include "progression/RecordXml.h"
#include "ProgressFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace brv {
namespace {

using test::FullProgress;
using test::ProgressFixture;

// The manager is a member of the derived class, so it is destroyed before the base's files and
// settings, to which it holds pointers.
class ProgressManagerTest : public ProgressFixture {
protected:
    // The base runs first so that stderr logging is already off when the manager starts up.
    void SetUp() override {
        ProgressFixture::SetUp();
        manager = StartManager();
    }
    // Flushes on both sides of the operation: the first keeps a save still pending from earlier
    // out of the count, the second lets the operation's own save land before the counter is read
    // again.
    int SavesDuring(const std::function<void()>& operation) {
        FlushAll();
        const int before = files.saves;
        operation();
        FlushAll();
        return files.saves - before;
    }
    // The fixture's list of started managers holds weak pointers, so this is the owning one and
    // resetting it really destroys the manager.
    std::shared_ptr<ProgressManager> manager;
};

TEST_F(ProgressManagerTest, SensitivityIsStoredAndReachesInputWithinItsRange) {
    EXPECT_EQ(manager->GetSensitivity(), 0.75f);  // a fresh record
    manager->SetSensitivity(0.2f);
    EXPECT_EQ(manager->GetSensitivity(), 0.2f);
    EXPECT_EQ(manager->ProgressStore.Sensitivity, 0.2f);
    EXPECT_EQ(Reloaded().Sensitivity, 0.2f);
    manager->SetSensitivity(5.0f);  // never a threshold shorter than the shortest swipe
    EXPECT_EQ(manager->GetSensitivity(), ProgressManager::kMaxSensitivity);
    // Writing straight to the record goes round the setter's limit. The getter answers an
    // impossible value with the default 0.75, not with the nearest allowed one.
    manager->ProgressStore.Sensitivity = -3.0f;  // a damaged record
    EXPECT_EQ(manager->GetSensitivity(), 0.75f);
}

TEST_F(ProgressManagerTest, RemovingAPotionNobodyHasGoesBelowZero) {
    // Removal has no floor: with no entry for the potion one is created at -1, and that debt
    // counts later, so adding 3 gives 2.
    EXPECT_EQ(manager->RemovePotion(PotionTypes::Valor, false), -1);
    ASSERT_EQ(manager->GetPotionQuantities().size(), 1u);
    EXPECT_EQ(manager->GetPotionQuantities()[0], (PotionInventory{-1, PotionTypes::Valor}));
    EXPECT_EQ(manager->AddPotion(PotionTypes::Valor, 3, false), 2);
    EXPECT_EQ(manager->AddPotion(PotionTypes::Fireball, 1, false), 1);
    // Entries stay in the order in which their types were first touched, and the comparison
    // depends on it.
    EXPECT_EQ(manager->GetPotionQuantities(),
              (std::vector<PotionInventory>{{2, PotionTypes::Valor}, {1, PotionTypes::Fireball}}));
}

TEST_F(ProgressManagerTest, WearingTheSameOutfitAgainDoesNotSave) {
    // A fresh record already wears Brevarion, so this first call changes nothing and must not
    // write.
    EXPECT_EQ(SavesDuring([&] { manager->SaveCurrentSkin(SkinTypes::Brevarion); }), 0);
    EXPECT_EQ(SavesDuring([&] { manager->SaveCurrentSkin(SkinTypes::ChickenSuit); }), 1);
    EXPECT_EQ(SavesDuring([&] { manager->SaveCurrentSkin(SkinTypes::ChickenSuit); }), 0);
    EXPECT_EQ(Reloaded().CurrentSkin, SkinTypes::ChickenSuit);
}

TEST_F(ProgressManagerTest, ACollectibleIsKeptOnceAndSavedOnlyWhenNewAndAskedTo) {
    EXPECT_FALSE(manager->HasCollectible(CollectibleType::MingVase));
    EXPECT_EQ(SavesDuring([&] { manager->CollectCollectible(CollectibleType::MingVase, false); }), 0);
    EXPECT_TRUE(manager->HasCollectible(CollectibleType::MingVase));
    // The vase is already held from the unsaved call above, so asking for a save has no effect
    // here.
    EXPECT_EQ(SavesDuring([&] { manager->CollectCollectible(CollectibleType::MingVase, true); }), 0);
    EXPECT_EQ(SavesDuring([&] { manager->CollectCollectible(CollectibleType::HolyGrail, true); }), 1);
    // The vase was never saved by its own calls. It reaches the file because saving the grail
    // writes the whole record.
    EXPECT_EQ(Reloaded().Collectibles,
              (std::vector<CollectibleType>{CollectibleType::MingVase, CollectibleType::HolyGrail}));
    EXPECT_FALSE(manager->HasCollectible(CollectibleType::Ruvaveror));
}

TEST_F(ProgressManagerTest, SavesExactlyWhenTheOperationSaysSo) {
    // Gives the spending cases enough loot to succeed, since a refused purchase would not show
    // whether the flag is obeyed. The false at the end keeps this call itself from saving.
    manager->AddLoot(100000, false, false);
    struct Case {
        const char* what;
        std::function<void(ProgressManager&, bool)> run;
    } withFlag[] = {
        {"SpendLoot", [](ProgressManager& m, bool s) { m.SpendLoot(5, s); }},
        {"AddLoot", [](ProgressManager& m, bool s) { m.AddLoot(5, true, s); }},
        {"PurchaseUpgradeForChainType",
         [](ProgressManager& m, bool s) { m.PurchaseUpgradeForChainType(UpgradeType::Mana, 10, s); }},
        {"AddPotion", [](ProgressManager& m, bool s) { m.AddPotion(PotionTypes::Power, 2, s); }},
        {"RemovePotion", [](ProgressManager& m, bool s) { m.RemovePotion(PotionTypes::Power, s); }},
        {"SetStoreVisited", [](ProgressManager& m, bool s) { m.SetStoreVisited(s); }},
    };
    // Each operation runs twice on the same manager, so its effects add up: AddPotion leaves 2 + 2
    // = 4 potions, from which RemovePotion then takes two.
    for (const Case& c : withFlag) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavesDuring([&] { c.run(*manager, false); }), 0);
        EXPECT_EQ(SavesDuring([&] { c.run(*manager, true); }), 1);
    }
    // Operations that take no save flag, each with the number of saves it must cause by itself.
    // Those with 0 change only the record in memory and leave saving to their caller.
    struct Fixed {
        const char* what;
        std::function<void(ProgressManager&)> run;
        int saves;
    } fixed[] = {
        {"SetSoundVolume", [](ProgressManager& m) { m.SetSoundVolume(0.3f); }, 1},
        {"SetMusicVolume", [](ProgressManager& m) { m.SetMusicVolume(0.4f); }, 1},
        {"SetSensitivity", [](ProgressManager& m) { m.SetSensitivity(0.5f); }, 1},
        {"SetLastInstruction", [](ProgressManager& m) { m.SetLastInstruction(9); }, 1},
        {"LikedFacebook", [](ProgressManager& m) { m.LikedFacebook(); }, 1},
        {"FollowedTwitter", [](ProgressManager& m) { m.FollowedTwitter(); }, 1},
        {"EndTutorialMode", [](ProgressManager& m) { m.EndTutorialMode(); }, 1},
        {"ResetTutorialProgress", [](ProgressManager& m) { m.ResetTutorialProgress(); }, 1},
        {"UpdateRecords", [](ProgressManager& m) { m.UpdateRecords(10, 20, 30, 4, 5); }, 0},
        {"UpdateHighFBScore", [](ProgressManager& m) { m.UpdateHighFBScore(3); }, 0},
        {"UnlockSkin", [](ProgressManager& m) { m.UnlockSkin(SkinTypes::MayorKnight); }, 0},
        {"GetUpgradeLevelForChainType",
         [](ProgressManager& m) { m.GetUpgradeLevelForChainType(UpgradeType::Loot); }, 0},
    };
    for (const Fixed& c : fixed) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavesDuring([&] { c.run(*manager); }), c.saves);
    }
    // What was saved is what the manager holds.
    EXPECT_EQ(Reloaded().SoundVolume, 0.3f);
    EXPECT_EQ(Reloaded().LastDownloadInstruction, 9);
}

TEST_F(ProgressManagerTest, RunEndCreditsLootAndRaisesOnlyBeatenRecords) {
    manager->UpdateHighFBScore(1000);
    // The arguments are score, distance, loot, critters and obstacles. After both runs the
    // lifetime fields hold sums, such as 800 + 1500 = 2300 for score, while each best keeps the
    // larger value: distance stays at 300 because the second run made 200.
    manager->UpdateRecords(800, 300, 50, 7, 2);
    Progress& p = manager->ProgressStore;
    EXPECT_TRUE(log.Contains("Score not high enough to post to FB. Current FB Score: 1000"));
    manager->UpdateRecords(1500, 200, 20, 9, 1);
    // Still one message: 1500 beats the stored 1000, so the second run logs nothing. The stored FB
    // score stays at 1000 all the same, as UpdateRecords does not raise it.
    EXPECT_EQ(log.Count("Score not high enough to post to FB. Current FB Score: 1000"), 1);
    EXPECT_EQ(p.CurrentLoot, 70);
    EXPECT_EQ(p.LifetimeLoot, 70);
    EXPECT_EQ(p.HighestLoot, 50);
    EXPECT_EQ(p.LifetimeScore, 2300);
    EXPECT_EQ(p.HighScore, 1500);
    EXPECT_EQ(manager->HighScore(), 1500);
    EXPECT_EQ(p.LifetimeDistance, 500);
    EXPECT_EQ(manager->HighestDistance(), 300);
    EXPECT_EQ(p.LifetimeCritters, 16);
    EXPECT_EQ(p.HighestCritters, 9);
    EXPECT_EQ(p.LifetimeObstacles, 3);
    EXPECT_EQ(p.HighestObstacles, 2);
    EXPECT_EQ(p.HighFBScore, 1000);

    // Loot that is not a run's own (a booster, a gift) leaves the run record alone.
    manager->AddLoot(900, false, false);
    EXPECT_EQ(p.HighestLoot, 50);
    EXPECT_EQ(p.CurrentLoot, 970);
    // Lifetime sums stop at the top instead of wrapping.
    p.LifetimeScore = 2147483000;
    // 2147483000 + 1000 would pass the largest 32-bit signed value by 353, so the sum is held at
    // 2147483647.
    manager->UpdateRecords(1000, 0, 0, 0, 0);
    EXPECT_EQ(p.LifetimeScore, 2147483647);
}

TEST_F(ProgressManagerTest, UpgradesCostLootAndCreateTheirEntryWhenFirstAskedFor) {
    // Asking for a level is not a pure read: a type without an entry gets one at level 0, which
    // the next check sees in the record.
    EXPECT_EQ(manager->GetUpgradeLevelForChainType(UpgradeType::Shield), 0);
    ASSERT_EQ(manager->ProgressStore.UpgradeLevels, (std::vector<UpgradeProgress>{{0, UpgradeType::Shield}}));
    manager->AddLoot(150, false, false);
    // One more than the 150 owned. A refused purchase must take no loot and add no Weapon entry,
    // hence the size of 1 below.
    EXPECT_FALSE(manager->PurchaseUpgradeForChainType(UpgradeType::Weapon, 151, true));
    EXPECT_EQ(manager->GetCurrentLoot(), 150);
    EXPECT_EQ(manager->ProgressStore.UpgradeLevels.size(), 1u);
    EXPECT_TRUE(manager->CanSpendLoot(150));
    // The price may equal the whole balance. This leaves 0 loot, so even a cost of 1 is refused
    // afterwards.
    EXPECT_TRUE(manager->PurchaseUpgradeForChainType(UpgradeType::Weapon, 150, true));
    EXPECT_FALSE(manager->CanSpendLoot(1));
    EXPECT_EQ(manager->GetUpgradeLevelForChainType(UpgradeType::Weapon), 1);
    EXPECT_EQ(manager->ProgressStore.UpgradeLevels,
              (std::vector<UpgradeProgress>{{0, UpgradeType::Shield}, {1, UpgradeType::Weapon}}));
    EXPECT_EQ(Reloaded().UpgradeLevels, manager->ProgressStore.UpgradeLevels);
}

TEST_F(ProgressManagerTest, TheDefaultOutfitIsOwnedWhateverIsUnlockedFirst) {
    // Unlocking twice must leave one entry, and the default outfit is put in ahead of the first
    // one unlocked.
    manager->UnlockSkin(SkinTypes::MayorKnight);
    manager->UnlockSkin(SkinTypes::MayorKnight);
    EXPECT_EQ(manager->ProgressStore.UnlockedSkins,
              (std::vector<SkinTypes>{SkinTypes::Brevarion, SkinTypes::MayorKnight}));
    EXPECT_TRUE(manager->IsSkinUnlocked(SkinTypes::Brevarion));
    EXPECT_FALSE(manager->IsSkinUnlocked(SkinTypes::DreadKnight));
}

TEST_F(ProgressManagerTest, FinishingTheTutorialReportsItAndSaves) {
    std::vector<std::string> events;
    manager->OnAnalyticsEvent = [&](std::string_view e) { events.emplace_back(e); };
    EXPECT_FALSE(manager->TutorialComplete());
    manager->EndTutorialMode();
    EXPECT_EQ(events, (std::vector<std::string>{"Tutorial Completed"}));
    EXPECT_TRUE(Reloaded().CompletedTutorial);
    manager->ResetTutorialProgress();
    EXPECT_FALSE(Reloaded().CompletedTutorial);
}

TEST_F(ProgressManagerTest, UserIdIsAVersion4UuidKeptInTheSettingsNotTheFile) {
    const std::string id = manager->UserID();
    // The third group must start with 4, the UUID version, and the fourth with 8, 9, a or b, the
    // variant bits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(settings.GetString("BRV_USER_ID"), id);
    manager->Save();
    EXPECT_EQ(StartManager()->UserID(), id);
    // Searches the record's plain text, since the id would not be recognisable in the encoded
    // file.
    EXPECT_EQ(recordxml::WriteRecord(manager->ProgressStore).find(id), std::string::npos);
}

TEST_F(ProgressManagerTest, ResetKeepsTheOwnedLootAndTheUserIdAndNothingElse) {
    manager->ProgressStore = FullProgress();
    manager->ProgressStore.CurrentLoot = 5000;
    manager->Save();
    const std::string id = manager->UserID();
    settings.SetInt("NextPromoCheck", 42);
    settings.SetInt("PlayedSessions", 3);

    // Copies the record at the moment the hook runs. It must equal the final one, so the loot has
    // to be put back before the hook is called, or a save made there would write a record without
    // it.
    Progress seenByHook;
    manager->OnProgressReset = [&] {
        seenByHook = manager->ProgressStore;
        manager->Save();  // another manager saving in the middle of the reset
    };
    // Lets the save requested above land first. Otherwise its full record could be counted among
    // the writes of the reset.
    FlushAll();
    const int writesBefore = files.durableWrites;
    manager->ResetProgress();
    FlushAll();

    Progress expected;
    // The owned loot also becomes the highest and lifetime figure, so the three fields agree in
    // the otherwise fresh record.
    expected.CurrentLoot = expected.HighestLoot = expected.LifetimeLoot = 5000;
    EXPECT_EQ(manager->ProgressStore, expected);
    EXPECT_EQ(seenByHook, expected);
    EXPECT_EQ(Reloaded(), expected);
    EXPECT_EQ(manager->UserID(), id);
    EXPECT_FALSE(settings.HasKey("NextPromoCheck"));
    EXPECT_EQ(settings.GetInt("PlayedSessions"), 3);
    // Nothing written during the reset could lose the loot if the game died right after.
    ASSERT_GT(files.durableWrites, writesBefore);
    // Checks each record written since the reset began, including the one saved from the hook. The
    // assertion above makes sure there is at least one, as an empty loop would prove nothing.
    for (size_t i = size_t(writesBefore); i < files.written.size(); ++i) {
        progressfile::Decoded decoded = progressfile::Decode(files.written[i]);
        ASSERT_TRUE(decoded.progress);
        EXPECT_EQ(decoded.progress->CurrentLoot, 5000);
    }
}

TEST_F(ProgressManagerTest, PlaceholderIsMadeAtStartUpAndAfterEverySave) {
    const std::string reserve(ProgressManager::placeholderSize, '\0');
    EXPECT_EQ(Read("SpaceHolder.dat"), reserve);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SaveNow(*manager));
        EXPECT_EQ(Read("SpaceHolder.dat"), reserve) << "after save " << i;
    }
    // A short one left by a full disk is not taken for the reserve.
    Put("SpaceHolder.dat", "tiny");
    // The file exists but has the wrong size, so a save that looked only for its presence would
    // leave it short.
    ASSERT_TRUE(SaveNow(*manager));
    EXPECT_EQ(Read("SpaceHolder.dat"), reserve);
}

TEST_F(ProgressManagerTest, UnwritablePlaceholderAtStartUpWarnsThePlayer) {
    // SetUp's manager has already made the placeholder, so it must go before a second start-up has
    // a reason to write one.
    ASSERT_TRUE(folder.Delete("SpaceHolder.dat"));
    files.failAt = test::FaultyFiles::Step::Placeholder;
    std::string header, text;
    ProgressManager second(&files, &settings);
    // Set before StartUp because the problem is reported during that call.
    second.OnFileAccessProblem = [&](std::string_view h, std::string_view t) {
        header = h;
        text = t;
    };
    log.Clear();
    second.StartUp();
    EXPECT_TRUE(log.ContainsSubstring("Dummy Save Exception: "));
    EXPECT_EQ(header, "File Access Problem");
    // Compares only the fixed beginning, as the reason that follows depends on the failure.
    EXPECT_TRUE(text.starts_with("Caution, unable to write files.  This means your game progress can't be saved!  "
                                 "Reason: "))
        << text;
    EXPECT_FALSE(folder.Exists("SpaceHolder.dat"));
}

TEST_F(ProgressManagerTest, SaveLogsTheLengthOfTheRecordText) {
    log.Clear();
    ASSERT_TRUE(SaveNow(*manager));
    // The logged length is that of the record text, not of the encoded bytes in the file.
    const size_t length = recordxml::WriteRecord(manager->ProgressStore).size();
    EXPECT_TRUE(log.Contains("Stream Length: " + std::to_string(length)));
}

TEST_F(ProgressManagerTest, WorksAsAComponentOfABareScene) {
    manager->ProgressStore = FullProgress();
    ASSERT_TRUE(SaveNow(*manager));
    // Drops the fixture's manager so that SharedInstance is empty and the component below can be
    // seen to claim it.
    manager.reset();
    EXPECT_EQ(ProgressManager::SharedInstance, nullptr);

    Scene scene;
    SceneServices services;
    // The scene gets the folder itself, not the counting double, so its writes do not appear in
    // the fixture's save counts.
    services.data = &folder;
    services.settings = &settings;
    scene.SetServices(services);
    GameObject* object = scene.CreateObject("ProgressManager");
    ProgressManager* component = object->AddComponent<ProgressManager>();
    ASSERT_EQ(ProgressManager::SharedInstance, component);
    EXPECT_EQ(component->ProgressStore, FullProgress());

    // Acts as a one-shot request: the next update step empties the list and puts the flag back to
    // false.
    component->ClearCollectibles = true;
    scene.UpdateStep();
    EXPECT_TRUE(component->ProgressStore.Collectibles.empty());
    EXPECT_FALSE(component->ClearCollectibles);
    EXPECT_EQ(Reloaded().Collectibles, FullProgress().Collectibles);  // not saved

    scene.Destroy(object);
    scene.ReleaseDestroyed();
    EXPECT_EQ(ProgressManager::SharedInstance, nullptr);
}

TEST_F(ProgressManagerTest, WithoutADataFolderTheRecordLivesInMemory) {
    Scene scene;
    ProgressManager* component = scene.CreateObject("ProgressManager")->AddComponent<ProgressManager>();
    EXPECT_EQ(component->ProgressStore, Progress());
    component->AddLoot(10, true, true);
    EXPECT_EQ(component->GetCurrentLoot(), 10);
    EXPECT_FALSE(component->Save());
    // A UUID's text is 32 hex digits and 4 hyphens, 36 characters. The id is available even with
    // no settings to keep it in.
    EXPECT_EQ(component->UserID().size(), 36u);

    ProgressManager alone;  // not even in a scene
    alone.StartUp();
    // The fixture's manager and the scene's component are both still alive here, so the manager
    // started last takes over SharedInstance.
    EXPECT_EQ(ProgressManager::SharedInstance, &alone);
    EXPECT_EQ(alone.UserID().size(), 36u);
}

TEST_F(ProgressManagerTest, SceneDataSetsTheFileNameAndTheCollectibleClearing) {
    ProgressManager configured;
    std::string error;
    const nlohmann::json fields = {{"ClearCollectibles", true}, {"SaveDataPath", "other.txt"}};
    EXPECT_TRUE(configured.Configure(fields, &error));
    EXPECT_TRUE(configured.ClearCollectibles);
    EXPECT_EQ(configured.SaveDataPath, "other.txt");
    // The side file's name follows the configured one, with ALT_ in front.
    EXPECT_EQ(configured.SideFileName(), "ALT_other.txt");
    // A name that climbs out of the data folder is refused with a reason in error.
    EXPECT_FALSE(configured.Configure(nlohmann::json{{"SaveDataPath", "../escape.txt"}}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace brv

namespace brv {
namespace {

// The placeholder is written as the manager wakes, before the dialogs exist to listen.
TEST_F(ProgressManagerTest, AProblemToldBeforeAnyoneListensReachesTheHandlerSetLater) {
    ASSERT_TRUE(folder.Delete("SpaceHolder.dat"));
    files.failAt = test::FaultyFiles::Step::Placeholder;
    ProgressManager second(&files, &settings);
    second.StartUp();
    std::vector<std::string> headers;
    second.SetFileAccessProblemHandler([&](std::string_view h, std::string_view) { headers.emplace_back(h); });
    // Both handlers add to the same list, so the single header expected below shows that a held
    // problem is delivered once, to the first handler, and not repeated to the next.
    second.SetFileAccessProblemHandler([&](std::string_view h, std::string_view) { headers.emplace_back(h); });
    EXPECT_EQ(headers, std::vector<std::string>{"File Access Problem"});
}

}  // namespace
}  // namespace brv
