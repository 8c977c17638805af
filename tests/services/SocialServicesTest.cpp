/*
 * Checks post texts, outcome boxes, logged events and the review prompt on the real game scene,
 * stepped frame by frame on the null platform. The tests call the services through their shared
 * instances and then read back what came of it: a returned text, the top dialog box, or what the
 * log and event sinks collected. The review tests start the engine several times on one data
 * folder, so that what one start saves in the settings is found by the next.
 */
#include "core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "services/Analytics.h"
#include "services/Social.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(PostTemplates, AreFilledLiterally) {
    EXPECT_EQ(TweetPile::FillTemplate("Got {0} loot in {1}m, score {2}", 120, 850, 9500), "Got 120 loot in 850m, score 9500");
    // Nothing else in a template means anything: no format directives, no other numbers.
    EXPECT_EQ(TweetPile::FillTemplate("100% {0} %s %n {3} {{2}} {1", 120, 850, 9500), "100% 120 %s %n {3} {9500} {1");
    EXPECT_EQ(TweetPile::FillTemplate("{2}{2}", 1, 2, -3), "-3-3");
}

class SocialServicesTest : public testing::GameFixture {
protected:
    TweetPile& Pile() { return *TweetPile::SharedInstance; }
    DialogBox* TopBox() { return DialogManager::SharedInstance->Top(); }
};

// With both lists empty the built-in texts stand in; the address is added after a space just when
// the argument is true.
TEST_F(SocialServicesTest, PostsWithoutTemplatesReadTheDefaults) {
    Pile().Tweets.clear();
    Pile().Posts.clear();
    Pile().TweetURL = "https://example.org/go";
    EXPECT_EQ(Pile().GetRandomTwitterMessage(false), "Default Twitter Message!");
    EXPECT_EQ(Pile().GetRandomFacebookMessage(false), "Default Facebook Message!");
    EXPECT_EQ(Pile().GetRandomTwitterMessage(true), "Default Twitter Message! https://example.org/go");
}

TEST_F(SocialServicesTest, APostTellsTheLastRun) {
    // A single template leaves the random pick no choice, so the text can be compared exactly.
    Pile().Tweets = {"Got {0} loot in {1}m, score {2}"};
    Pile().TweetURL = "https://example.org/go";
    Knight().LastRunLoot = 120;
    Knight().LastRunDistance = 850;
    Knight().LastRunScore = 9500;
    EXPECT_EQ(Pile().GetRandomTwitterMessage(false), "Got 120 loot in 850m, score 9500");
    EXPECT_EQ(Pile().GetRandomTwitterMessage(true), "Got 120 loot in 850m, score 9500 https://example.org/go");
    // The post a squashed bug starts is composed a frame later and sent nowhere.
    SocialManager& social = *SocialManager::SharedInstance;
    std::string offered;
    social.OnPostComposed = [&](const std::string& post) { offered = post; };
    social.StartTweet();
    EXPECT_TRUE(offered.empty());
    Frames(2);
    EXPECT_EQ(offered, "Got 120 loot in 850m, score 9500 https://example.org/go");
    EXPECT_EQ(TopBox(), nullptr);
}

TEST_F(SocialServicesTest, PostOutcomesShowTheirBoxes) {
    SocialManager& social = *SocialManager::SharedInstance;
    social.TwitterPosted();
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->Header(), "Success!");
    EXPECT_EQ(TopBox()->Body(), "Message posted!");
    // Nobody answers the first box, and the top one must still tell of the later outcome.
    social.TwitterPostFailed("rate limited");
    EXPECT_EQ(TopBox()->Header(), "Fail!");
    EXPECT_EQ(TopBox()->Body(), "Your message was not posted due to this error:\r rate limited");
}

TEST_F(SocialServicesTest, EventsGoToTheSinkAndTheLogButNeverTheKey) {
    // The key is static and outlasts this test's scene, so it is put back at the end.
    const std::string savedKey = AnalyticsManager::FLURRY_API_KEY;
    AnalyticsManager::FLURRY_API_KEY = "QZ9YDU1E1DEO7J0VG7YO";
    MemoryLogSink log;
    AnalyticsEventSink events;
    // Logs each name once; the purchase below and the end of the run add one more each, hence
    // counts of 2 and a total of the vocabulary plus 2.
    for (std::string_view name : AnalyticsManager::Vocabulary()) AnalyticsManager::logEvent(name, false);
    AnalyticsManager::logEvent("Potion Purchased", {{"Potion", "Fireball"}}, false);
    Master().EndGame();
    Frames(2);
    EXPECT_EQ(events.Count("Run Finished"), 2);
    EXPECT_EQ(events.Count("Potion Purchased"), 2);
    EXPECT_EQ(events.Events().size(), AnalyticsManager::Vocabulary().size() + 2);
    EXPECT_TRUE(log.Contains("ANALYTICS: Potion Purchased Potion=Fireball"));
    EXPECT_FALSE(log.ContainsSubstring(AnalyticsManager::FLURRY_API_KEY));
    AnalyticsManager::FLURRY_API_KEY = savedKey;
    EXPECT_TRUE(AnalyticsManager::FLURRY_API_KEY.empty());  // the build's own: none
}

// Starts of the game on one data folder, each finishing one run.
class ReviewPromptTest : public testing::GameFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-review-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The base SetUp asks DataDir() for the folder, so it must be named by now.
        testing::GameFixture::SetUp();
    }
    void TearDown() override {
        // The engine goes before its folder is deleted, and the static rule is put back for later
        // tests.
        testing::GameFixture::TearDown();
        TutorialManager::SessionRule = TutorialManager::SessionStart::FollowRecord;
        std::filesystem::remove_all(folder);
    }
    std::string DataDir() override { return folder.string(); }
    // A fresh folder would start in the tutorial; these runs are ordinary ones.
    void BeforeBuild() override { TutorialManager::SessionRule = TutorialManager::SessionStart::Skip; }
    // Calls the base versions by name: the overrides would delete the folder and make a new one,
    // and the count of starts would begin again.
    void Restart() {
        testing::GameFixture::TearDown();
        testing::GameFixture::SetUp();
    }
    // Ends a run and returns to the menu; the review prompt when it asks, else null.
    DialogBox* FinishARun() {
        Master().EndGame();
        Master().ResetGame(true);
        Frames(3);
        DialogBox* box = DialogManager::SharedInstance->Top();
        return box && box->Header() == ReviewBegManager::SharedInstance->BegTitle ? box : nullptr;
    }
    std::filesystem::path folder;
};

TEST_F(ReviewPromptTest, AsksOnTheThirdStartAgainTenStartsAfterNotNowAndNeverAfterOk) {
    EXPECT_EQ(FinishARun(), nullptr);  // first start
    Restart();
    EXPECT_EQ(FinishARun(), nullptr);
    Restart();
    DialogBox* box = FinishARun();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Body(), "Enjoying the game?  Please rate Brevarion and thanks for your support!");
    box->Button1Click();  // "Not Now"
    EXPECT_EQ(FinishARun(), nullptr);
    // The third start asked, so the next time is start 3 + 10 = 13; starts 4 to 12 stay quiet.
    for (int start = 4; start <= 12; ++start) {
        Restart();
        EXPECT_EQ(FinishARun(), nullptr) << "start " << start;
    }
    Restart();
    box = FinishARun();
    ASSERT_NE(box, nullptr) << "start 13";
    EXPECT_NE(FinishARun(), nullptr);  // until answered, after every run: still the one box
    EXPECT_EQ(DialogManager::SharedInstance->OpenCount(), 1);
    const size_t opened = engine->GetPlatform().OpenedAddresses().size();
    box->Button2Click();  // "Ok"
    ASSERT_EQ(engine->GetPlatform().OpenedAddresses().size(), opened + 1);
    EXPECT_TRUE(engine->GetPlatform().OpenedAddresses().back().starts_with("https://"));
    // The answer is kept in the settings, so it holds after a restart.
    Restart();
    EXPECT_EQ(FinishARun(), nullptr);
    EXPECT_EQ(engine->Settings().GetInt("HasRatedApp"), 1);
}

}  // namespace
}  // namespace brv
