// Deterministic mutation fuzzing of the progress loader: thousands of damaged files, each
// must load without a crash into something sensible.
#include "progression/ProgressManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/io/SettingsStore.h"
#include "progression/ProgressFile.h"
#include "progression/RecordXml.h"
#include "progression/Warble.h"
#include "ProgressTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brv {
namespace {

// Values that our reader has opinions about.
const std::string_view values[] = {
    "", " ", "0", "-1", "2147483647", "2147483648", "-2147483649", "1e-45", "3.4028235e38", "nan", "-inf", "0x10",
    "+5", "true", "false", "TRUE", "Max", "MAX", "None", "Brevarion", "BlackPearl", "A-&amp;&lt;", "&#9;",
    "2024-02-29T23:59:59+14:00", "2023-02-29T00:00:00Z", "9999-12-31T23:59:59-18:00", "\xc3\x28",
};

// Fragments that XML parsers and our reader have opinions about.
const std::string_view fragments[] = {
    "<", ">", "</", "/>", "&", "&amp;", "&#0;", "&#x110000;", "<![CDATA[", "]]>", "<!--", "-->", "<?", "?>",
    "<!DOCTYPE Progress>", "<!ENTITY e \"x\">", "xsi:nil=\"true\"", "<HighScore>", "</HighScore>",
    "<CollectibleType>Max</CollectibleType>", "<boolean>true</boolean>", "99999999999999999999", "-2147483648",
    "nan", "1e39", "\xff\xfe", "\xc3(", std::string_view("\0", 1), "\"", "'", "<Progress>", "</Progress>",
};

// Damages strings with random edits for the two fuzz tests below, which load the results and check
// what comes out. The choices come from one seeded generator, so the same seed with the same
// sequence of calls gives the same damage, and a failing mutation number fails again on the next
// run. Adding or reordering a draw changes the mutations that follow it.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : random(seed) {}

    // Works on its own copy, so the caller's good text can be reused. The result may equal the
    // input, because some edits change nothing.
    std::string Mutate(std::string bytes, bool xmlAware) {
        // The upper bound of Range is exclusive. About one time in three the text gets two to four
        // edits, otherwise a single one.
        const int count = random.Range(0, 3) == 0 ? random.Range(2, 5) : 1;
        for (int i = 0; i < count; ++i) MutateOnce(bytes, xmlAware);
        return bytes;
    }

private:
    // The + 1 makes the end of the text a possible position: ten bytes give 0 to 10, and an empty
    // string gives 0. Insert, erase and substr accept that position, but indexing a byte to change
    // it needs the narrower range used in the bit flips.
    size_t Position(const std::string& bytes) { return size_t(random.Range(0, int(bytes.size()) + 1)); }

    // One whole line of the indented text: mostly one element, or the start or end of a list.
    std::pair<size_t, size_t> Line(const std::string& bytes) {
        // In "ab\ncd\n" with position 4, the newline before it is at 2, so the line begins at 3;
        // the next newline is at 5, so it ends at 6. The result is {3, 3}, the text "cd\n" with
        // its newline.
        const size_t at = Position(bytes);
        size_t begin = bytes.rfind('\n', at == 0 ? 0 : at - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        // If the text starts with a newline and the position is 0, begin and end are both 1 and
        // the length is 0. The min keeps the unsigned subtraction from wrapping around.
        return {begin, end - std::min(end, begin)};
    }

    void MutateOnce(std::string& bytes, bool xmlAware) {
        // Without xmlAware only cases 0 to 5 can be drawn, the edits that make sense on scrambled
        // bytes. With it the draw goes up to 10, which lands in the default case.
        switch (random.Range(0, xmlAware ? 11 : 6)) {
            case 0:  // bit flips
                if (!bytes.empty()) {
                    // One to eight flips. The same bit may be drawn twice, which undoes the
                    // change.
                    for (int n = random.Range(1, 9); n > 0; --n) {
                        const size_t at = size_t(random.Range(0, int(bytes.size())));
                        bytes[at] = char(bytes[at] ^ (1 << random.Range(0, 8)));
                    }
                }
                break;
            case 1:  // truncation, sometimes to almost nothing
                // One time in four the size becomes 0 to 4 bytes. If the text is already shorter
                // than that, resize lengthens it with zero bytes instead.
                bytes.resize(random.Range(0, 4) == 0 ? size_t(random.Range(0, 5)) : Position(bytes));
                break;
            case 2: {  // random bytes inserted
                std::string noise(size_t(random.Range(1, 33)), '\0');
                for (char& c : noise) c = char(random.Range(0, 256));
                bytes.insert(Position(bytes), noise);
                break;
            }
            case 3: {  // a stretch removed
                const size_t at = Position(bytes);
                // Erase stops at the end of the text, so the length needs no limit here; at the
                // very end it removes nothing.
                bytes.erase(at, size_t(random.Range(1, 200)));
                break;
            }
            case 4: {  // a stretch repeated
                const size_t at = Position(bytes);
                const std::string piece = bytes.substr(at, size_t(random.Range(1, 300)));
                bytes.insert(Position(bytes), piece);
                break;
            }
            case 5:  // a stretch overwritten with one byte
                if (!bytes.empty()) {
                    const size_t at = size_t(random.Range(0, int(bytes.size())));
                    // fill_n does not check bounds, so the length is cut to what is left. With 10
                    // bytes and a start at 7, at most 3 are overwritten.
                    const size_t length = std::min(bytes.size() - at, size_t(random.Range(1, 64)));
                    std::fill_n(bytes.begin() + std::ptrdiff_t(at), length, char(random.Range(0, 256)));
                }
                break;
            case 6: {  // an XML fragment inserted
                const std::string_view fragment = fragments[random.Range(0, int(std::size(fragments)))];
                bytes.insert(Position(bytes), fragment);
                break;
            }
            case 7: {  // an element's text replaced
                // In "<a>5</a>" the '>' is at 2 and the next '<' at 4, so the one byte at 3 is
                // replaced. The text between two elements may be hit as well. If either bracket is
                // missing, the text stays as it is.
                const size_t open = bytes.find('>', Position(bytes));
                if (open == std::string::npos) break;
                const size_t close = bytes.find('<', open);
                if (close == std::string::npos) break;
                bytes.replace(open + 1, close - open - 1, values[random.Range(0, int(std::size(values)))]);
                break;
            }
            case 8: {  // a line removed
                auto [begin, length] = Line(bytes);
                bytes.erase(begin, length);
                break;
            }
            case 9: {  // a line repeated
                auto [begin, length] = Line(bytes);
                bytes.insert(begin, bytes.substr(begin, length));
                break;
            }
            default: {  // a line moved elsewhere
                auto [begin, length] = Line(bytes);
                const std::string line = bytes.substr(begin, length);
                bytes.erase(begin, length);
                // The target line is looked up again after the erase, because positions found
                // earlier no longer fit the shorter text.
                bytes.insert(Line(bytes).first, line);
                break;
            }
        }
    }

    RandomGenerator random;
};

class ProgressFuzzTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    Progress LoadWith(std::optional<std::string> main, std::optional<std::string> side) {
        // Also drops the files that the previous load moved aside, so a damaged main file gets the
        // name .damaged-1 on each call. A nullopt argument then means that the file does not
        // exist.
        files.files.clear();
        if (main) files.files.emplace(std::string(ProgressManager::defaultFileName), *main);
        if (side) files.files.emplace("ALT_newprogress.txt", *side);
        ProgressManager manager(&files, &settings);
        manager.StartUp();
        return manager.ProgressStore;
    }

    MemoryProgressFiles files;
    SettingsStore settings;
};

TEST_F(ProgressFuzzTest, DamagedScrambledFilesFallBackToTheSideFileOrAFreshRecord) {
    const std::string good = progressfile::Encode(test::FullProgress()).bytes;
    Progress sideRecord;
    sideRecord.CurrentLoot = 4242;
    const std::string side = progressfile::Encode(sideRecord).bytes;
    Mutator mutator(0xF022);
    int compared = 0;
    for (int i = 0; i < 2500; ++i) {
        SCOPED_TRACE("mutation " + std::to_string(i));
        const std::string damaged = mutator.Mutate(good, false);
        // An edit that changed nothing leaves a good file, which would rightly load as the full
        // record and fail the checks below.
        if (damaged == good) continue;
        const int sideCase = i % 3;  // none, good, damaged too
        std::optional<std::string> sideFile;
        if (sideCase == 1) sideFile = side;
        if (sideCase == 2) sideFile = mutator.Mutate(side, false);
        const Progress loaded = LoadWith(damaged, sideFile);
        // Only an undamaged side file can supply a record. With none, or with a damaged one, the
        // player must get a fresh record and not a partly read one.
        ASSERT_EQ(loaded, sideCase == 1 ? sideRecord : Progress());
        ASSERT_EQ(files.ReadAll("newprogress.txt.damaged-1"), damaged);
        ++compared;
    }
    // Guards against a loop that skips too much: of 2500 mutations, at most 99 may have left the
    // file unchanged.
    EXPECT_GT(compared, 2400);
}

TEST_F(ProgressFuzzTest, DamagedRecordTextNeverCrashesAndWhatReadsWritesBackTheSame) {
    const std::string xml = recordxml::PadToBufferCapacity(recordxml::WriteRecord(test::FullProgress()));
    Mutator mutator(0xB0B);
    int accepted = 0, refused = 0;
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE("mutation " + std::to_string(i));
        const std::string text = mutator.Mutate(xml, true);
        Progress loaded;
        // 500 of the 4000 texts take the route through scrambling and start-up. The others go
        // straight to the parse step, where a refused text must leave the manager's record at its
        // defaults.
        if (i % 8 == 0) {
            // The whole way from the disk, scrambling included (the slow part, so not every time).
            Warble warble;
            loaded = LoadWith(AsString(warble.BlabidyJibber(AsByteView(text))), std::nullopt);
        } else {
            ProgressManager manager(&files, &settings);
            if (!manager.DeserializeProgress(text)) {
                ASSERT_EQ(manager.ProgressStore, Progress());
            }
            loaded = manager.ProgressStore;
        }

        std::string error;
        // The reader is asked directly as well, and its verdict must agree with the manager: a
        // text it refuses must have given a fresh record.
        const bool readable = recordxml::ReadRecord<Progress>(text, &error).has_value();
        if (!readable) {
            ++refused;
            ASSERT_EQ(loaded, Progress()) << error;
            continue;
        }
        ++accepted;
        // Never more items than the text has item elements.
        auto occurrences = [&](std::string_view tag) {
            size_t n = 0;
            for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++n;
            return n;
        };
        ASSERT_LE(loaded.AchievementProgresses.size(), occurrences("<AchievementProgress>"));
        ASSERT_LE(loaded.Collectibles.size(), occurrences("<CollectibleType>"));
        // Both trinket lists use the same element name, so their sizes are added before comparing
        // with the count.
        ASSERT_LE(loaded.UnlockedTrinkets.size() + loaded.EquippedTrinkets.size(), occurrences("<boolean>"));
        // Whatever the reader accepted, the writer writes so that it reads back the same.
        const std::string rewritten = recordxml::WriteRecord(loaded);
        std::optional<Progress> again = recordxml::ReadRecord<Progress>(rewritten, &error);
        ASSERT_TRUE(again) << error;
        // Comparing the written text also works for a floating-point NaN, which does not equal
        // itself under ==.
        ASSERT_EQ(recordxml::WriteRecord(*again), rewritten);
    }
    ::testing::Test::RecordProperty("Accepted", accepted);
    ::testing::Test::RecordProperty("Refused", refused);
    // Both outcomes must actually be exercised for the loop to mean anything.
    EXPECT_GT(accepted, 800);
    // The two counts add up to 4000, so together the limits require between 801 and 2999 accepted
    // texts.
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace brv
