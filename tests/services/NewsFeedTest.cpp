/*
 * Checks how the news manager turns a downloaded text file into a list of items, from the single
 * field up to the whole file. The first two tests need no game: they try the version conditions,
 * the text cleaning and the web address check alone. The rest use the scene's own manager with a
 * fixed date and feed it lines of ten fields separated by tildes. Parsing fills the cached items,
 * newest line first, updates the highest number and raises the ready event. Whether news is unread
 * follows from comparing that number with the one stored in the settings.
 */
#include "engine/io/SettingsStore.h"
#include "services/PlainText.h"
#include "services/TolvNewsManager.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brv {
namespace {

struct NewsVersionCase {
    const char* field;
    bool accepted;
};

TEST(NewsVersionConditions, TheGameIsOneFiveFortyTwo) {
    // A bare version matches as the beginning of 1.5.42, which is why 1.5.4 is accepted.
    // Comparisons need all three parts, so <=1.5 fails. With a bar between conditions one match is
    // enough, and an empty field matches nothing.
    const NewsVersionCase cases[] = {
        {"*", true},          {"<=1.5.42", true},  {">=1.5.42", true},  {"<1.5.42", false},
        {">1.5.42", false},   {"1.5", true},       {"1.6", false},      {"1.4|1.5", true},
        {"1", true},          {"1.5.4", true},     {">1.5.41", true},   {"<1.5.43", true},
        {"<=1.5", false},     {">=banana", false}, {"", false},         {"2.0.0|<1.0.0", false},
    };
    for (const NewsVersionCase& c : cases) EXPECT_EQ(TolvNewsManager::VersionsApply(c.field), c.accepted) << c.field;
    // 1 * 100000 + 5 * 1000 + 42 = 105042. A version without three parts gives -1.
    EXPECT_EQ(TolvNewsManager::GetVersionInteger("1.5.42"), 105042);
    EXPECT_EQ(TolvNewsManager::GetVersionInteger("1.5"), -1);
}

TEST(NewsPlainText, DownloadedTextIsShownAsWrittenAndLinksOnlyWhenPlainWebAddresses) {
    // Only the control characters go: the escape and the bell vanish, while the [31m behind the
    // escape stays as ordinary text.
    EXPECT_EQ(PlainText("<b>bold</b> [ff0000]red\x1b[31m\x07", 100), "<b>bold</b> [ff0000]red[31m");
    // The lone 0xff byte is not UTF-8 and is dropped, which leaves the two spaces around it side
    // by side.
    EXPECT_EQ(PlainText("caf\xc3\xa9 \xff ok", 100), "caf\xc3\xa9  ok");
    // The limit counts bytes. Each of these letters takes two, so a limit of 3 has room for one
    // and the second is left out whole.
    EXPECT_EQ(PlainText("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9");  // never half a letter
    EXPECT_TRUE(LooksLikeText("plain\ntext \xc3\xa9"));
    // The explicit length keeps the zero byte in the string; a bare literal would end before it.
    EXPECT_FALSE(LooksLikeText(std::string("a\0b", 3)));
    EXPECT_FALSE(LooksLikeText("\xff\xfe"));
    for (const char* good : {"https://example.org/a", "http://example.org", "HTTPS://x.example:8443/p?q=1#f",
                             "http://127.0.0.1:8080/news"})
        EXPECT_TRUE(IsWebAddress(good)) << good;
    // Besides other schemes, this covers an empty or broken host, a user name before the host, a
    // backslash, a port above 65535 and a trailing line break.
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "market://details?id=x",
                            "ftp://example.org/", "https://", "https://exa mple.org/", "https://user@example.org/",
                            "https://example.org\\@evil/", "https://-x.org/", "https://a..b/", "http://x.org:99999/",
                            "https://example.org/\n"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

// The game's own news manager, with today fixed at 2027-01-04.
class NewsFeedTest : public testing::GameFixture {
protected:
    void SetUp() override {
        testing::GameFixture::SetUp();
        news = TolvNewsManager::SharedInstance;
        ASSERT_NE(news, nullptr);
        // The manager belongs to the scene, so its clock can only be replaced once the base SetUp
        // has built it.
        news->Today = [] { return *TolvNewsManager::ParseIsoDay("2027-01-04"); };
        readyHandler = TolvNewsManager::AddNewsReadyHandler([this] { ++readyEvents; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture and the handler list is static, so it must
        // go before the fixture does.
        TolvNewsManager::RemoveNewsReadyHandler(readyHandler);
        testing::GameFixture::TearDown();
    }
    // Writes the ten fields in file order: number, tag, versions, shown date, headline, body,
    // link, first day, last day, platform. The defaults pass every filter, so a test changes just
    // the field it is about.
    static std::string Line(const std::string& number, const std::string& versions = "*", const std::string& start = "",
                            const std::string& end = "", const std::string& body = "Body",
                            const std::string& tag = "*", const std::string& platform = "*") {
        return number + "~" + tag + "~" + versions + "~Jan 4~Headline " + number + "~" + body +
               "~https://example.org/" + number + "~" + start + "~" + end + "~" + platform + "\n";
    }
    std::vector<int> Numbers() const {
        std::vector<int> n;
        for (const TolvNewsItem& item : news->CachedNewsItems) n.push_back(item.NewsItemCount);
        return n;
    }
    TolvNewsManager* news = nullptr;
    int readyEvents = 0;
    int readyHandler = 0;
};

TEST_F(NewsFeedTest, CommentsOnlyGiveAnEmptyListAndStillRaiseTheEvent) {
    news->ParseNewsItems("// nothing today\n//~1~2~3~4~5~6~7~8~9\n");
    EXPECT_TRUE(news->CachedNewsItems.empty());
    EXPECT_EQ(news->HighestNewsCount, 0);
    // The event comes even for an empty list, so a listener learns that the news has been dealt
    // with.
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(TolvNewsManager::NewsIsReady);
}

TEST_F(NewsFeedTest, FiltersByTagPlatformVersionAndIsoDates) {
    const std::string file = Line("1") + Line("2", "<1.5.42") + Line("3", "1.4|1.5") + Line("4", "*", "", "2027-01-03") +
                             Line("5", "*", "2027-01-05") + Line("6", "*", "2027-01-04", "2027-01-04") +
                             Line("7", "*", "", "", "Body", "OTHER") + Line("8", "*", "", "", "Body", "*", "Phone") +
                             Line("9", "*", "", "", "Body", "BRV,XYZ", std::string(TolvNewsManager::PlatformName)) +
                             // Dates in a culture's own order do not read: the line is dropped.
                             Line("10", "*", "01/02/2026") + Line("11", "*", "", "4 Jan 2099") +
                             // Fewer than ten fields, or no number: dropped.
                             "12~*~*~Jan 4~Short~Body\n" + Line("x13");
    news->ParseNewsItems(file);
    EXPECT_EQ(Numbers(), (std::vector<int>{9, 6, 3, 1}));  // the last line of the file first
    // Dropped lines do not raise the highest number: 10 and 11 are in the file, yet 9 is the
    // result.
    EXPECT_EQ(news->HighestNewsCount, 9);
}

TEST_F(NewsFeedTest, ItemsThreeSevenFiveGiveSevenAndReadStaysReadUntilAHigherOne) {
    SettingsStore& settings = engine->Settings();
    EXPECT_FALSE(settings.HasKey(TolvNewsManager::HighestNewsReadKey));
    EXPECT_TRUE(news->IsUnreadNews());  // a first launch, with no items at all
    news->ParseAndStoreNewsItems(Line("3") + Line("7") + Line("5"));
    // The highest number counts, not the last one read, which is 5.
    EXPECT_EQ(news->HighestNewsCount, 7);
    // The file is stored as it came, in its own order.
    EXPECT_EQ(settings.GetString(TolvNewsManager::StoredNewsKey), Line("3") + Line("7") + Line("5"));
    EXPECT_TRUE(news->IsUnreadNews());
    news->SetNewsRead();
    EXPECT_FALSE(news->IsUnreadNews());
    // SetNewsRead has stored 7. A list whose highest is 7 is not above that and stays read; 8 is
    // unread again.
    news->ParseNewsItems(Line("7"));
    EXPECT_FALSE(news->IsUnreadNews());
    news->ParseNewsItems(Line("8"));
    EXPECT_TRUE(news->IsUnreadNews());
}

TEST_F(NewsFeedTest, BodiesBreakAtTheTagAndKeepEveryOtherTagAsText) {
    // The second line comes out as item 0, because the list runs from the end of the file. In the
    // first, the break tag becomes a line break and the control character is dropped.
    news->ParseNewsItems(Line("1", "*", "", "", "one<br>two <i>three</i>\x01") + "2~*~*~d~h~b~javascript:x~~~*\n");
    ASSERT_EQ(news->CachedNewsItems.size(), 2u);
    EXPECT_EQ(news->CachedNewsItems[1].NewsBody, "one\ntwo <i>three</i>");
    EXPECT_EQ(news->CachedNewsItems[1].NewsLinkURL, "https://example.org/1");
    EXPECT_EQ(news->CachedNewsItems[0].NewsLinkURL, "");  // not a web address: no link
}

}  // namespace
}  // namespace brv
