// Loading a sounds folder, refusing broken ones, and the rendered-clip cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/synth/SoundBank.h"
#include "engine/audio/synth/SoundCache.h"
#include "engine/io/TempFolder.h"

namespace brv {
namespace {

// The first family has a stem and numbers, so its clips must be called blip1 and blip2; the second
// has neither and names its clip freely. A recipe reference is the file name without its
// extension, then the recipe inside it: small/blip is "blip" in small.json.
const char* const clipList = R"({
  "families": [
    {"family": "blips", "channel": "sound", "stem": "blip", "numbers": [1, 2], "clips": [
      {"name": "blip1", "recipe": "small/blip"}, {"name": "blip2", "recipe": "small/blip_high"}]},
    {"family": "lines", "channel": "voice", "clips": [{"name": "hello", "recipe": "small/hello"}]}
  ]
})";

// Both blips take their type and 0.1 s duration from the preset and add their own note. The cache
// test searches this text for "Hello there!" and replaces exactly 12 characters, so a change to
// that line must be made there too.
const char* const recipes = R"({
  "presets": {"short": {"type": "tone", "duration": 0.1, "env": {"release": 0.02}}},
  "recipes": {
    "blip": {"parts": [{"preset": "short", "note": "A5"}]},
    "blip_high": {"parts": [{"preset": "short", "note": "A6", "wave": "square"}]},
    "hello": {"parts": [{"type": "voice", "text": "Hello there!"}]}
  }
})";

// Gives each test its own temporary folder holding a small valid sound set. The data and cache
// folders sit side by side in it, so cached clips never land among the sources.
class SoundBankLoadTest : public ::testing::Test {
protected:
    // Also called from inside a test to undo damage: it must keep working when the folders already
    // exist, and it writes both files anew.
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "data" / "sounds");
        Write("clips.json", clipList);
        Write("small.json", recipes);
    }
    void Write(const std::string& file, const std::string& text) {
        test::WriteFile((folder.Path() / "data" / "sounds" / file).string(), text);
    }
    std::string Data() const { return folder.Sub("data"); }
    std::string Cache() const { return folder.Sub("cache"); }
    // Takes the file name from SoundCache itself, so the tests damage the very file the bank will
    // read.
    std::string CacheFile(const std::string& clip) const { return (folder.Path() / "cache" / SoundCache::FileName(clip)).string(); }

    test::TempFolder folder;
};

TEST_F(SoundBankLoadTest, LoadsChannelsPresetsAndFamilies) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.Load(Data(), "", &error)) << error;
    EXPECT_EQ(bank.Count(), 3u);
    EXPECT_EQ(bank.Names("sound"), (std::vector<std::string>{"blip1", "blip2"}));
    EXPECT_EQ(bank.Names("voice"), (std::vector<std::string>{"hello"}));
    EXPECT_EQ(bank.ChannelOf("hello"), "voice");
    EXPECT_EQ(bank.FamilyOf("blip2"), "blips");
    // RenderAll has not been called here, so Find has to deliver the finished clip by itself.
    const SoundBuffer* blip = bank.Find("blip1");
    ASSERT_NE(blip, nullptr);
    EXPECT_NEAR(blip->Duration(), 0.1f, 0.01f);  // the preset's duration
}

// One way to spoil the folder: the file to overwrite, its new content, and a piece of the error
// that must come back.
struct BrokenFolder {
    const char* what;
    const char* file;
    const char* text;
    const char* message;
};

TEST_F(SoundBankLoadTest, RefusesABrokenFolderSayingWhere) {
    // Each row replaces one file and leaves the other valid, so the error can be tied to that
    // change. In the stem row, blip02 is refused because numbers are written without padding: the
    // second name has to be blip2. In the last row the other two recipes are sound, so the message
    // must single out blip1 and its recipe.
    const BrokenFolder cases[] = {
        {"unknown recipe", "clips.json",
         R"({"families": [{"family": "f", "channel": "sound", "clips": [{"name": "a", "recipe": "small/nope"}]}]})",
         "clip a: no recipe 'small/nope'"},
        {"twice the same name", "clips.json",
         R"({"families": [{"family": "f", "channel": "sound", "clips": [{"name": "a", "recipe": "small/blip"},
            {"name": "a", "recipe": "small/blip"}]}]})",
         "clip a is listed twice"},
        {"stem not matching", "clips.json",
         R"({"families": [{"family": "f", "channel": "sound", "stem": "blip", "numbers": [1, 2],
            "clips": [{"name": "blip1", "recipe": "small/blip"}, {"name": "blip02", "recipe": "small/blip"}]}]})",
         "must be named blip followed by each number, blip1 to blip2"},
        {"unknown channel", "clips.json",
         R"({"families": [{"family": "f", "channel": "music", "clips": [{"name": "a", "recipe": "small/blip"}]}]})",
         "families[0].channel 'music' is not one of"},
        {"not JSON", "clips.json", "{ families: ", "clips.json:"},
        {"unknown preset", "small.json", R"({"recipes": {"blip": {"parts": [{"preset": "long", "note": "A5"}]}}})",
         "small.json: blip.parts[0].preset 'long' is not defined"},
        {"bad recipe", "small.json",
         R"({"recipes": {"blip": {"parts": [{"type": "tone", "wave": "buzz", "note": "A5", "duration": 1}]},
            "blip_high": {"parts": [{"type": "tone", "note": "A5", "duration": 1}]},
            "hello": {"parts": [{"type": "tone", "note": "A5", "duration": 1}]}}})",
         "clip blip1 (recipe small/blip): parts[0].wave 'buzz'"},
    };
    for (const BrokenFolder& c : cases) {
        // Puts both good files back first; otherwise a broken clips.json from one row would still
        // be there when a later row tests small.json.
        SetUp();
        Write(c.file, c.text);
        SoundBank bank;
        std::string error;
        EXPECT_FALSE(bank.Load(Data(), "", &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        // A refused load leaves nothing behind, not even the clips that were fine.
        EXPECT_EQ(bank.Count(), 0u) << c.what;
    }
}

// RenderAll returns how many clips came from the cache, not how many were rendered. With three
// clips the test expects 0 on the first run, 3 on the second, 1 after two files are damaged, and 2
// after one recipe changes.
TEST_F(SoundBankLoadTest, CacheIsReusedAndADamagedFileIsRemade) {
    std::vector<int16_t> fresh;
    {
        SoundBank bank;
        std::string error;
        ASSERT_TRUE(bank.Load(Data(), Cache(), &error)) << error;
        EXPECT_EQ(bank.RenderAll(), 0u);
        // Copied out, because the bank is destroyed at the end of this block and later banks are
        // compared with these samples.
        fresh = bank.Find("hello")->samples;
    }
    ASSERT_TRUE(std::filesystem::exists(CacheFile("hello")));
    {
        SoundBank bank;
        std::string error;
        ASSERT_TRUE(bank.Load(Data(), Cache(), &error)) << error;
        EXPECT_EQ(bank.RenderAll(), 3u);
        EXPECT_EQ(bank.Find("hello")->samples, fresh);
    }
    // One sample flipped, one file cut short: both fail their checks and are rendered again.
    std::string bytes = test::ReadFile(CacheFile("hello"));
    // Flipping a bit keeps the file size, so a check of the length alone would miss this damage.
    bytes[bytes.size() - 3] ^= 0x40;
    test::WriteFile(CacheFile("hello"), bytes);
    const std::string blip = test::ReadFile(CacheFile("blip1"));
    test::WriteFile(CacheFile("blip1"), blip.substr(0, blip.size() / 2));
    {
        SoundBank bank;
        std::string error;
        ASSERT_TRUE(bank.Load(Data(), Cache(), &error)) << error;
        // Only blip2 is still intact on disk.
        EXPECT_EQ(bank.RenderAll(), 1u);
        EXPECT_EQ(bank.Find("hello")->samples, fresh);
    }
    EXPECT_EQ(test::ReadFile(CacheFile("blip1")), blip);  // rewritten whole
    // A changed recipe has a new key: its old file is not used.
    Write("small.json", std::string(recipes).replace(std::string(recipes).find("Hello there!"), 12, "Good morning"));
    {
        SoundBank bank;
        std::string error;
        ASSERT_TRUE(bank.Load(Data(), Cache(), &error)) << error;
        // Both blips stay valid although small.json was rewritten: a key follows the clip's own
        // recipe, not the file that holds it.
        EXPECT_EQ(bank.RenderAll(), 2u);
        EXPECT_NE(bank.Find("hello")->samples, fresh);
    }
}

TEST(SoundCacheTest, DecodeChecksEveryPartOfTheFile) {
    SoundBuffer buffer;
    buffer.sampleRate = 22050;
    // Zero, both signs and values at both ends of the range show that the round trip keeps sign
    // and size.
    buffer.samples = {0, 1, -1, 32767, -32767, 1234};
    const std::string bytes = SoundCache::Encode(42, buffer);
    ASSERT_TRUE(SoundCache::Decode(bytes, 42));
    EXPECT_EQ(SoundCache::Decode(bytes, 42)->samples, buffer.samples);
    EXPECT_EQ(SoundCache::Decode(bytes, 42)->sampleRate, 22050);
    EXPECT_FALSE(SoundCache::Decode(bytes, 43));                                // another recipe's key
    EXPECT_FALSE(SoundCache::Decode(bytes.substr(0, bytes.size() - 1), 42));    // cut short
    EXPECT_FALSE(SoundCache::Decode(bytes + "x", 42));                          // trailing junk
    EXPECT_FALSE(SoundCache::Decode("", 42));
    // No byte may go unchecked: flipping the lowest bit of any one of them has to make the decode
    // fail.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(SoundCache::Decode(damaged, 42)) << "byte " << i;
    }
    EXPECT_EQ(SoundCache::FileName("pause"), "pause.pcm");
    // A name that would lead out of the cache folder gets an empty file name instead of a path.
    EXPECT_EQ(SoundCache::FileName("../x"), "");
}

}  // namespace
}  // namespace brv
