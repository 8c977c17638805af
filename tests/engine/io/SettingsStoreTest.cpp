/*
 * Exercises the settings store by changing values and then looking at what a second store, or the
 * raw file, says about them. A store built on a folder loads settings.json from it and writes each
 * change back at once, while a store built without one lives in memory. The damage tests plant
 * bytes in settings.json before constructing the store, because they look at what loading makes of
 * them. Those tests share one rule: content the store cannot use is set aside under a numbered
 * name, not lost.
 */
#include "engine/io/SettingsStore.h"

#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/TempFolder.h"

#include <climits>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // Must stay declared before folder: members are initialised in declaration order, and folder
    // takes its path from temp. Destruction runs in reverse, so the directory goes last.
    test::TempFolder temp;
    DataFolder folder{temp.Path().string()};
};

TEST_F(SettingsStoreTest, EveryChangeSurvivesANewInstanceWithoutSave) {
    {
        SettingsStore settings(folder);
        settings.SetInt("volume", 7);
        settings.SetInt("lowest", INT_MIN);
        settings.SetInt("highest", INT_MAX);
        // Quotes, a two-byte UTF-8 character and a newline all have to survive JSON escaping and
        // the way back.
        settings.SetString("name", "Sir \"Quote\" \xc3\xa9\n");
        settings.SetString("gone", "x");
        // The deletion has to reach the disk too. Five keys are set and one removed, which gives
        // the size of 4 below.
        settings.DeleteKey("gone");
        // no Save(): the store is dropped as if the game had crashed here
    }
    SettingsStore again(folder);
    EXPECT_EQ(again.GetInt("volume"), 7);
    EXPECT_EQ(again.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(again.GetInt("highest"), INT_MAX);
    EXPECT_EQ(again.GetString("name"), "Sir \"Quote\" \xc3\xa9\n");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.Size(), 4u);

    again.DeleteAll();
    EXPECT_EQ(SettingsStore(folder).Size(), 0u);
}

TEST_F(SettingsStoreTest, DefaultsForMissingKeysAndForTheOtherKindOfValue) {
    SettingsStore settings;  // in memory
    settings.SetInt("count", 3);
    settings.SetString("text", "12");
    EXPECT_EQ(settings.GetInt("missing", -5), -5);
    EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
    // The text "12" would parse as a number, yet the default comes back: values are not converted
    // between kinds.
    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetString("count", "none"), "none");
    settings.SetString("count", "now text");  // a key changes kind when set again
    EXPECT_EQ(settings.GetString("count"), "now text");
    // The old integer 3 is gone once the key holds text, so the default 9 is returned.
    EXPECT_EQ(settings.GetInt("count", 9), 9);
}

TEST_F(SettingsStoreTest, InMemoryStoreWritesNothing) {
    SettingsStore settings;
    settings.SetInt("a", 1);
    // Save() succeeds here although there is no file; IsPersistent() is what tells the two kinds
    // of store apart.
    EXPECT_TRUE(settings.Save());
    EXPECT_FALSE(settings.IsPersistent());
    EXPECT_EQ(settings.GetInt("a"), 1);
    EXPECT_TRUE(temp.Entries().empty());
}

TEST_F(SettingsStoreTest, SavesPlainJson) {
    SettingsStore settings(folder);
    settings.SetInt("volume", 7);
    settings.SetString("name", "knight");
    auto saved = nlohmann::json::parse(test::ReadFile(folder.PathOf("settings.json")));
    // Parsed values are compared, so key order and whitespace in the file do not matter.
    EXPECT_EQ(saved, nlohmann::json({{"volume", 7}, {"name", "knight"}}));
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndKept) {
    // In order: no content, truncated JSON, valid JSON that is not an object, no JSON at all, a
    // bare string, and an object holding a byte that UTF-8 does not allow.
    const std::string damaged[] = {"", "{", "[1, 2]", "not json at all", "\"text\"", "{\"a\": \"\xff\"}"};
    int n = 0;
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        ++n;
        test::WriteFile(folder.PathOf("settings.json"), bytes);
        // The sink has to exist before the store, since the messages come while the constructor
        // loads the file.
        MemoryLogSink log;
        SettingsStore settings(folder);
        EXPECT_EQ(settings.Size(), 0u);
        EXPECT_TRUE(log.ContainsSubstring("damaged"));
        // Numbers start at 1 and rise with each damaged file, so the third round, "[1, 2]", ends
        // up in settings.json.damaged-3.
        const std::string aside = "settings.json.damaged-" + std::to_string(n);
        EXPECT_EQ(folder.ReadAll(aside), bytes);  // earlier ones keep their numbers
        EXPECT_TRUE(log.ContainsSubstring(aside));

        // A store that recovered must still be able to save; the next round then overwrites this
        // file with new damage.
        settings.SetInt("after", n);
        EXPECT_EQ(SettingsStore(folder).GetInt("after"), n);
    }
    // Six files set aside plus the current settings.json make seven.
    EXPECT_EQ(folder.List().size(), std::size(damaged) + 1);
}

TEST_F(SettingsStoreTest, KeepsWhatItUnderstandsAndTheOriginalFile) {
    // Only "a" and "c" fit: 2.5 is not an integer, 3000000000 is above INT_MAX (2147483647), and a
    // list is neither an integer nor a string.
    const std::string original = R"({"a": 1, "fraction": 2.5, "huge": 3000000000, "list": [1], "c": "x"})";
    test::WriteFile(folder.PathOf("settings.json"), original);
    MemoryLogSink log;
    SettingsStore settings(folder);
    EXPECT_EQ(settings.GetInt("a"), 1);
    EXPECT_EQ(settings.GetString("c"), "x");
    EXPECT_EQ(settings.Size(), 2u);
    EXPECT_TRUE(log.ContainsSubstring("\"fraction\""));
    // Three entries are dropped from settings.json, so the complete original is kept byte for byte
    // beside it.
    EXPECT_EQ(folder.ReadAll("settings.json.damaged-1"), original);
    EXPECT_EQ(SettingsStore(folder).Size(), 2u);  // the understood part was saved again
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsStoredAsItWillReadBack) {
    SettingsStore settings(folder);
    MemoryLogSink log;
    settings.SetString("name", "bad \xff byte");
    EXPECT_TRUE(log.ContainsSubstring("not UTF-8"));
    // The byte ff cannot occur in UTF-8 and becomes U+FFFD, encoded as ef bf bd. The replacement
    // is visible in memory at once, so it agrees with what a reload gives.
    EXPECT_EQ(settings.GetString("name"), "bad \xef\xbf\xbd byte");
    EXPECT_EQ(SettingsStore(folder).GetString("name"), settings.GetString("name"));
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsLeftAlone) {
    // Not a file we can read, and not one we may replace: the store works in memory only.
    std::filesystem::create_directory(folder.PathOf("settings.json"));
    // With a file inside, the last check can show that the folder was neither removed nor emptied.
    test::WriteFile(folder.PathOf("settings.json") + "/inside", "precious");
    MemoryLogSink log;
    SettingsStore settings(folder);
    settings.SetInt("a", 1);
    EXPECT_EQ(settings.GetInt("a"), 1);
    // Unlike a store that was built in memory, this one was meant to persist, so Save() reports
    // failure while the values stay usable.
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(test::ReadFile(folder.PathOf("settings.json") + "/inside"), "precious");
}

}  // namespace
}  // namespace brv
