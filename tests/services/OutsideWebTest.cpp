// The news and promotion files fetched from a web storage of our own on 127.0.0.1, including
// answers no honest storage would give.
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "progression/ProgressManager.h"
#include "services/PromotionManager.h"
#include "services/Social.h"
#include "services/TolvNewsManager.h"
#include "services/WebAddresses.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/MainMenuGUI.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>

namespace brv {
namespace {

using namespace std::chrono_literals;

// Written in mixed case while the files below say player-abc or PLAYER-abc, so a gift arrives only
// if letter case is ignored.
constexpr const char* kWebPlayerId = "Player-ABC";

// Serves what the test put at each path; a few paths answer as no honest storage would.
class OutsideWebServer {
public:
    // The routes are in place before the server listens, and the system picks a free port. The
    // constructor returns only once the server runs, so a test can use its address at once.
    OutsideWebServer() {
        ::setenv("no_proxy", "127.0.0.1", 1);
        Routes(plain);
        port = plain.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { plain.listen_after_bind(); });
        while (!plain.is_running()) std::this_thread::sleep_for(1ms);
    }
    // Release comes first: a handler still waiting in /never would otherwise hold up the stop for
    // as long as its 5 seconds last. Both threads are joined before the members they use are
    // destroyed.
    ~OutsideWebServer() {
        Release();
        plain.stop();
        if (thread.joinable()) thread.join();
        if (tls) tls->stop();
        if (tlsThread.joinable()) tlsThread.join();
    }
    void Put(const std::string& path, std::string body) {
        // The handlers read the files on the server's own threads.
        std::lock_guard lock(mutex);
        files[path] = std::move(body);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // An https server whose certificate nobody signed; false when no certificate could be made.
    bool StartSelfSignedTls(const std::filesystem::path& folder) {
        const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
        const auto made = test::RunShellCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                                                "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                                " >/dev/null 2>&1");
        if (made.code != 0) return false;
        tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!tls->is_valid()) return false;
        Routes(*tls);
        tlsPort = tls->bind_to_any_port("127.0.0.1");
        tlsThread = std::thread([this] { tls->listen_after_bind(); });
        while (!tls->is_running()) std::this_thread::sleep_for(1ms);
        return true;
    }
    std::string TlsUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(tlsPort) + path;
    }
    // Lets the server that never answers go.
    void Release() {
        {
            // The flag changes under the mutex the waiting handler holds while checking it, so the
            // wake-up cannot fall between its check and its sleep.
            std::lock_guard lock(gateMutex);
            released = true;
        }
        gate.notify_all();
    }
    // Counted on the server's threads and read by the test, hence atomic.
    std::atomic<int> requests{0};

private:
    void Routes(httplib::Server& server) {
        // One request for each connection, so no idle connection keeps a worker thread busy
        // between restarts.
        server.set_keep_alive_max_count(1);
        server.Get("/files/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            std::lock_guard lock(mutex);
            // The part after /files/ is the key given to Put. A test that puts only one of the two
            // files gets a 404 for the other, which ends that download as well.
            auto found = files.find(req.matches[1].str());
            if (found == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "text/plain");
        });
        // 50 MB, and no length announced: only reading finds out.
        server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            const std::string head = Hostile("");
            // Called again and again with the bytes sent so far, after the handler has returned,
            // so the head is captured by value. The valid lines go out first and 64 KB blocks of
            // filler follow. A failed write, as when the client hangs up, ends the sending.
            res.set_chunked_content_provider("text/plain", [head](size_t offset, httplib::DataSink& sink) {
                constexpr size_t total = 50u << 20;
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                std::string chunk = offset == 0 ? head : std::string(64 * 1024, 'A');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::unique_lock lock(gateMutex);
            // Waits far longer than the 0.4 seconds the game allows, so the game gives up first.
            // The limit keeps a thread from hanging for good if nobody calls Release.
            gate.wait_for(lock, 5s, [this] { return released; });
            res.set_content(Hostile(""), "text/plain");
        });
        server.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // The target is this server's own port, so even a client that followed the redirect
            // would reach nothing outside.
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port) + "/files/award");
        });
        server.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_redirect("file:///etc/hostname");
        });
    }

public:
    // A gift for the test's player and one news line, behind or before the hostile part.
    static std::string Hostile(const std::string& rest) {
        // One text serves both readers: the promotion line uses semicolons, the news line tildes.
        // If either were taken from a refused answer, it would show as 100 loot, as instruction 5
        // or as a cached item.
        return "5;AWARD;player-abc;100\n1~BRV~*~Jan 4~Hostile~Body~https://example.org/~~~*\n" + rest;
    }

private:
    httplib::Server plain;
    std::unique_ptr<httplib::SSLServer> tls;
    std::thread thread, tlsThread;
    int port = 0, tlsPort = 0;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
};

class OutsideWebTest : public testing::GameFixture {
protected:
    // The folder, the server and both addresses must be ready before the base SetUp, which builds
    // the game and calls the overrides below. mkdtemp replaces the X letters in the string itself,
    // so the pattern then holds the real path.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-web-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "data");
        server = std::make_unique<OutsideWebServer>();
        newsUrl = server->Url("/files/news");
        promoUrl = server->Url("/files/promo");
        testing::GameFixture::SetUp();
    }
    void TearDown() override {
        // The game goes first, while its server and data folder still exist. The addresses are
        // shared by the whole program, so they are put back for the tests that follow.
        testing::GameFixture::TearDown();
        server.reset();
        WebAddresses::News = savedNews;
        WebAddresses::Promotions = savedPromo;
        std::filesystem::remove_all(folder);
    }
    std::string DataDir() override { return (folder / "data").string(); }
    // Short, so that the path that never answers costs little time, yet ample for a server on the
    // same machine.
    void AdjustOptions(EngineOptions& options) override { options.web.timeoutSeconds = 0.4; }
    void BeforeBuild() override {
        engine->Settings().SetString("BRV_USER_ID", kWebPlayerId);
        // Taken from the members at each build, so a test can set new addresses and call Restart
        // to have them used.
        WebAddresses::News = newsUrl;
        WebAddresses::Promotions = promoUrl;
    }
    // A new start of the game on the same data folder.
    void Restart() {
        // Calls the base versions by name. This class's own TearDown would delete the data folder
        // and the server, and with them the loot and the used numbers a restart is meant to find.
        testing::GameFixture::TearDown();
        testing::GameFixture::SetUp();
    }
    // Frames until both files have come in or failed; the deadline only stops a broken build.
    bool WaitForWeb() {
        const auto until = std::chrono::steady_clock::now() + 15s;
        auto pending = [] {
            const TolvNewsManager* news = TolvNewsManager::SharedInstance;
            const PromotionManager* promotions = PromotionManager::Instance;
            // A manager that is absent counts as finished, so the wait cannot hang on it.
            return (news && news->DownloadPending()) || (promotions && promotions->DownloadPending());
        };
        while (pending()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Frames(1);
            // Frames only move the game's clock; the sleep gives the server's threads real time to
            // answer.
            std::this_thread::sleep_for(2ms);
        }
        // Two more frames let a box caused by the answers open before the test looks.
        Frames(2);
        return true;
    }
    ProgressManager& Record() { return *ProgressManager::SharedInstance; }
    DialogBox* TopBox() { return DialogManager::SharedInstance ? DialogManager::SharedInstance->Top() : nullptr; }

    std::filesystem::path folder;
    std::unique_ptr<OutsideWebServer> server;
    std::string newsUrl, promoUrl;
    // Read when the fixture is constructed, before SetUp lets the test addresses in.
    std::string savedNews = WebAddresses::News, savedPromo = WebAddresses::Promotions;
};

TEST_F(OutsideWebTest, NewsFromTheStorageReachesTheMenuUnreadUntilShown) {
    // The highest number stands in the middle, so taking the first or last line as the newest
    // would fail: the list begins with 5, the last line, while the highest number is 7.
    server->Put("news", "// today's news\n3~BRV~*~Jan 1~Three~b~https://example.org/3~~~*\n"
                        "7~*~>=1.5.0~Jan 2~Seven~b~https://example.org/7~~~*\n"
                        "5~BRV~1.5~Jan 3~Five~b~https://example.org/5~~~*\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    TolvNewsManager& news = *TolvNewsManager::SharedInstance;
    ASSERT_EQ(news.CachedNewsItems.size(), 3u);
    EXPECT_EQ(news.CachedNewsItems.front().NewsHeadline, "Five");
    EXPECT_EQ(news.HighestNewsCount, 7);
    EXPECT_TRUE(news.IsUnreadNews());  // a first launch
    MainMenuGUI* menu = GetScene().FindAny("MainMenuGUI")->GetComponent<MainMenuGUI>();
    EXPECT_TRUE(menu->UnreadNews());
    EXPECT_TRUE(GetScene().FindAny("MainMenuGUI/NewsButton")->ActiveSelf());
    Master().CurrentGameMode = GameMode::Menu;
    Frames(1);
    // Opening the news screen is what marks the news as read and stores 7; having downloaded it is
    // not enough.
    GameMaster::SetGameGUI(GetScene().FindAny("NewsGUI"), true);
    EXPECT_FALSE(news.IsUnreadNews());
    EXPECT_FALSE(menu->UnreadNews());
    EXPECT_EQ(engine->Settings().GetInt(TolvNewsManager::HighestNewsReadKey), 7);
}

TEST_F(OutsideWebTest, ACommentOnlyFileGivesNoNewsButIsReady) {
    server->Put("news", "// nothing\n// still nothing\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_TRUE(TolvNewsManager::NewsIsReady);
    EXPECT_TRUE(TolvNewsManager::SharedInstance->CachedNewsItems.empty());
    // On a first launch an empty list still counts as unread, so the button must also depend on
    // there being items.
    EXPECT_FALSE(GetScene().FindAny("MainMenuGUI/NewsButton")->ActiveSelf());
}

TEST_F(OutsideWebTest, AGiftForThePlayerInAnyLetterCasePaysOnce) {
    // Lines are handled in file order. The gift raises the used number to 5, so 4 on the next line
    // is no longer above it. After the restart the same file comes in again, and 5 is not above 5.
    server->Put("promo", "5;AWARD;PLAYER-abc;100\n4;PROMO;yes;Old;Offer;https://example.org/old\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
    EXPECT_EQ(Record().GetLastInstruction(), 5);
    EXPECT_FALSE(PromotionManager::PromoReady);  // 4 is used up by 5
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->Header(), "Coins Awarded!");
    EXPECT_EQ(TopBox()->Body(), "You've been gifted 100 coins!");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
    EXPECT_EQ(TopBox(), nullptr);
}

TEST_F(OutsideWebTest, AGiftForAnotherPlayerUsesTheNumberUpAndPaysNothing) {
    server->Put("promo", "5;AWARD;someone-else;100\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 0);
    // The number is used up although nothing was paid, so a last instruction of 0 means that no
    // such line was handled at all.
    EXPECT_EQ(Record().GetLastInstruction(), 5);
}

TEST_F(OutsideWebTest, GiftsTakeOnlyAPositiveWholeNumberBelowTheCap) {
    // 2147483647 still fits an int, so only the cap can turn it down. The others fail as negative,
    // not whole digits, or zero.
    server->Put("promo", "1;AWARD;player-abc;-500\n2;AWARD;player-abc;1e9\n3;AWARD;player-abc;2147483647\n"
                         "4;AWARD;player-abc;12.5\n5;AWARD;player-abc;0\n6;AWARD;player-abc;%n%s\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 0);
    EXPECT_EQ(TopBox(), nullptr);
    // Numbered above everything in the file, so it cannot be passed over as already used; 999999
    // is still within the cap.
    PromotionManager::Instance->ProcessInstructions("7;AWARD;player-abc;999999\n");
    EXPECT_EQ(Record().GetCurrentLoot(), 999999);
}

TEST_F(OutsideWebTest, APromotionNeedsYesAndSixFieldsAndOpensItsLinkAfterOk) {
    // The first line fails on the capital Y, since this word is compared exactly, unlike the
    // player's name. The second has only five fields.
    server->Put("promo", "1;PROMO;Yes;A;B;https://example.org/a\n2;PROMO;yes;A;B\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_FALSE(PromotionManager::PromoReady);
    EXPECT_EQ(TopBox(), nullptr);

    PromotionManager::Instance->ProcessInstructions("3;PROMO;yes;Vault Sale;Half off <b>today</b>;https://example.org/p\n");
    Frames(2);  // between runs it shows by itself
    DialogBox* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Header(), "Vault Sale");
    EXPECT_EQ(box->Body(), "Half off <b>today</b>");
    EXPECT_EQ(Record().GetLastInstruction(), 3);
    // Counted before the click, so the test sees exactly the one address this button opens.
    const size_t opened = engine->GetPlatform().OpenedAddresses().size();
    box->Button2Click();
    ASSERT_EQ(engine->GetPlatform().OpenedAddresses().size(), opened + 1);
    EXPECT_EQ(engine->GetPlatform().OpenedAddresses().back(), "https://example.org/p");
    EXPECT_EQ(Record().GetCurrentLoot(), 0);  // six fields: no reward
}

TEST_F(OutsideWebTest, APromotionLinkThatIsNoWebAddressIsNeverOpened) {
    Restart();
    ASSERT_TRUE(WaitForWeb());
    // The seventh field is a reward. It is paid even though the link is not opened, so a bad link
    // costs the player nothing.
    PromotionManager::Instance->ProcessInstructions("3;PROMO;yes;T;X;javascript:alert(1);25\n");
    Frames(2);
    ASSERT_NE(TopBox(), nullptr);
    const size_t opened = engine->GetPlatform().OpenedAddresses().size();
    TopBox()->Button2Click();
    EXPECT_EQ(engine->GetPlatform().OpenedAddresses().size(), opened);
    EXPECT_EQ(Record().GetCurrentLoot(), 25);
}

TEST_F(OutsideWebTest, APromotionWaitsWhileTheKnightRuns) {
    Restart();
    ASSERT_TRUE(WaitForWeb());
    PromotionManager& promotions = *PromotionManager::Instance;
    // Keeps the manager from showing the promotion by itself, so what happens comes from the two
    // calls below.
    promotions.OfferPromotions = false;
    promotions.ProcessInstructions("3;PROMO;yes;T;X;https://example.org/p\n");
    Master().CurrentGameMode = GameMode::Running;
    EXPECT_FALSE(promotions.ShowPromo());
    // Being turned down must leave the promotion ready, or it would be lost instead of shown after
    // the run.
    EXPECT_TRUE(PromotionManager::PromoReady);
    EXPECT_EQ(TopBox(), nullptr);
    Master().CurrentGameMode = GameMode::Menu;
    EXPECT_TRUE(promotions.ShowPromo());
    EXPECT_FALSE(PromotionManager::PromoReady);
}

TEST_F(OutsideWebTest, ShowingAnOlderPromotionNeverLowersTheUsedNumber) {
    // With 3 ahead of 5 in the file, the promotion is accepted before the gift raises the used
    // number. Showing it later must not write 3 over the 5, or the gift would pay again at the
    // next start and the loot would be 200.
    server->Put("promo", "3;PROMO;yes;T;X;https://example.org/p\n5;AWARD;player-abc;100\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
    // The gift's box first, then the promotion's.
    while (DialogBox* box = TopBox()) {
        box->Button1Click();
        // Gives the next waiting box time to open; the loop ends when none follows.
        Frames(2);
    }
    EXPECT_EQ(Record().GetLastInstruction(), 5);
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
}

TEST_F(OutsideWebTest, EachAdvertisingSwitchIsReadOnItsOwn) {
    // Lines numbered -1 are settings and apply without using up a number. The value maybe is
    // neither true nor false, so its key is not written at all.
    server->Put("promo", "-1;W3IADS;Incentivized;false\n-1;QYXAD;TRUE\n-1;W3IADS;Interstitial;maybe\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(engine->Settings().GetString("ShowIncentivizedAds"), "false");
    EXPECT_FALSE(engine->Settings().HasKey("ShowInterstitialAds"));
    // With an empty file the second start can take the switches only from the settings. The stored
    // false counts, and the missing key leaves its switch on.
    server->Put("promo", "");
    Restart();  // only the incentivized key is stored: it still counts
    ASSERT_TRUE(WaitForWeb());
    EXPECT_FALSE(PromotionManager::Instance->ShowIncentivizedAds);
    EXPECT_TRUE(PromotionManager::Instance->ShowInterstitialAds);
}

TEST_F(OutsideWebTest, TheSocialLinkChangesOnlyToAWebAddress) {
    server->Put("promo", "-1;TWITTERURL;https://example.org/new\n");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(TweetPile::SharedInstance->TweetURL, "https://example.org/new");
    // A refused address leaves the last good one in place instead of clearing it.
    PromotionManager::Instance->ProcessInstructions("-1;TWITTERURL;javascript:alert(1)\n");
    EXPECT_EQ(TweetPile::SharedInstance->TweetURL, "https://example.org/new");
}

struct HostileCase {
    const char* name;
    // A function rather than a string, because the ports are known only once the servers are
    // running.
    std::string (*url)(OutsideWebServer&);
    bool reachesOurHandler = true;  // a refused certificate never gets that far
};

TEST_F(OutsideWebTest, HostileAnswersAreRefusedOrCutAndPayNothing) {
    ASSERT_TRUE(server->StartSelfSignedTls(folder)) << "openssl could not make a certificate";
    // The length of 11 keeps the text behind the zero byte: four odd bytes and the seven
    // characters of the word with its space.
    server->Put("binary", OutsideWebServer::Hostile(std::string("\0\x01\xff\xfe binary", 11)));
    // The valid lines come last, so a reader that works through all the empty lines would find the
    // gift.
    server->Put("lines", std::string(1000000, '\n') + OutsideWebServer::Hostile(""));
    server->Put("fields", "5;AWARD;player-abc;100;" + std::string(100 * 1024, 'x') + "\n1~BRV~*~Jan 4~Wide~" +
                              std::string(100 * 1024, 'y') + "~https://example.org/~~~*\n");
    server->Put("award", OutsideWebServer::Hostile(""));
    const HostileCase cases[] = {
        {"50 MB body", [](OutsideWebServer& s) { return s.Url("/huge"); }},
        {"binary", [](OutsideWebServer& s) { return s.Url("/files/binary"); }},
        {"a million lines", [](OutsideWebServer& s) { return s.Url("/files/lines"); }},
        {"100 KB fields", [](OutsideWebServer& s) { return s.Url("/files/fields"); }},
        {"never answers", [](OutsideWebServer& s) { return s.Url("/never"); }},
        {"redirect to ftp", [](OutsideWebServer& s) { return s.Url("/to-ftp"); }},
        {"redirect to file", [](OutsideWebServer& s) { return s.Url("/to-file"); }},
        {"self-signed https", [](OutsideWebServer& s) { return s.TlsUrl("/files/award"); }, false},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        newsUrl = promoUrl = c.url(*server);
        // Read before the restart, so a row passes only if its request really arrived. Without
        // this, a server that was down would look like a refusal. The https row is left out
        // because its handshake ends before any route runs.
        const int before = server->requests;
        Restart();
        ASSERT_TRUE(WaitForWeb());
        if (c.reachesOurHandler) {
            EXPECT_GT(server->requests, before);
        }
        EXPECT_EQ(Record().GetCurrentLoot(), 0);
        // Must stay 0 in each row, as the data folder is kept between them: a number used up in
        // one row would make the later ones pass without testing anything.
        EXPECT_EQ(Record().GetLastInstruction(), 0);
        EXPECT_TRUE(TolvNewsManager::SharedInstance->CachedNewsItems.empty());
        EXPECT_EQ(TopBox(), nullptr);
        EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging);
    }
    // Lets handlers still waiting in /never finish, so they do not occupy the server during the
    // last download.
    server->Release();
    // The same gift from an honest answer pays: the rows above were refused, not lost.
    newsUrl = promoUrl = server->Url("/files/award");
    Restart();
    ASSERT_TRUE(WaitForWeb());
    EXPECT_EQ(Record().GetCurrentLoot(), 100);
    EXPECT_EQ(TolvNewsManager::SharedInstance->CachedNewsItems.size(), 1u);
}

}  // namespace
}  // namespace brv
