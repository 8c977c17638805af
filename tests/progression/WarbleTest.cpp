/*
 * Checks the scrambler that the progress file is written with: its layers one at a time, the full
 * round trip, and the refusal of altered bytes. BlabidyJibber adds two check values of four bytes,
 * an inner and an outer one, and BlopJabber verifies and removes them, giving nothing if either
 * fails. Jibber and Jabber add and strip a single check value, with a flag choosing which; the
 * outer layer uses true. Payloads come from fixed seeds, so a failure repeats with the same bytes.
 */
#include "progression/Warble.h"

#include "core/Random.h"
#include "progression/ProgressFile.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

using Bytes = Warble::Bytes;

Bytes RandomBytes(size_t size, uint64_t seed) {
    SeededByteGenerator generator(seed);
    Bytes bytes(size);
    generator.Fill(bytes);
    return bytes;
}

TEST(WarbleTest, UsesTheSeedOfTheBuild) {
    EXPECT_EQ(Warble::BuildSeed(), uint32_t(BRV_WARBLE_SEED));
    EXPECT_EQ(Warble().Pad(), Warble(uint32_t(BRV_WARBLE_SEED)).Pad());
    EXPECT_NE(Warble(1).Pad(), Warble(2).Pad());
}

TEST(WarbleTest, ScrambleAndUnscrambleAreInverseForEverySize) {
    // The sizes sit around the edges: empty, either side of the four-byte check value, and either
    // side of the 256-byte pad. An empty payload still makes a file of 8 bytes.
    for (size_t size : {0u, 1u, 3u, 4u, 5u, 255u, 256u, 257u, 4096u, 10000u}) {
        SCOPED_TRACE(size);
        const Bytes payload = RandomBytes(size, size + 7);
        Warble warble;
        const Bytes file = warble.BlabidyJibber(payload);
        EXPECT_EQ(file.size(), size + 8);
        EXPECT_EQ(warble.BlopJabber(file), payload);
        // A fresh scrambler reads it too: nothing depends on what the first one did before.
        EXPECT_EQ(Warble().BlopJabber(file), payload);
    }
}

TEST(WarbleTest, PadXorRestartsAtThePadsFirstByteEveryCall) {
    Warble warble;
    const Bytes zeros(600, 0);
    const Bytes first = warble.Blabidy(zeros);
    EXPECT_EQ(warble.Blabidy(zeros), first);
    // XOR with zeros gives the pad itself, so 600 bytes show it twice in full and then its first
    // 88. Had the position carried over, the second call would have started at pad byte 88 and
    // differed.
    for (size_t i = 0; i < zeros.size(); ++i) ASSERT_EQ(first[i], warble.Pad()[i % 256]) << i;
    EXPECT_EQ(warble.Blop(first), zeros);
}

TEST(WarbleTest, MoveToFrontCodesAsTheStandardTransform) {
    // 'b' = 98 and 'a' = 97 start at their own positions; repeats become 0.
    const Bytes text = {'b', 'a', 'n', 'a', 'n', 'a', 'a'};
    const Bytes encoded = Warble::Willy(text);
    // Coding 'b' moves it to the front and pushes 'a' from 97 to 98. 'n' stays at 110, as both
    // moved values were below it. From then on 'a' and 'n' take turns at position 1, and the final
    // repeated 'a' is at 0.
    EXPECT_EQ(encoded, (Bytes{98, 98, 110, 1, 1, 1, 0}));
    EXPECT_EQ(Warble::Wonka(encoded), text);
    const Bytes noise = RandomBytes(5000, 3);
    EXPECT_EQ(Warble::Wonka(Warble::Willy(noise)), noise);
    EXPECT_EQ(Warble::Willy(Warble::Wonka(noise)), noise);
}

TEST(WarbleTest, CheckValuesAreFourBytesAndDiffer) {
    Warble warble;
    const Bytes data = RandomBytes(1000, 11);
    EXPECT_EQ(warble.Bonkus(data).size(), 4u);
    EXPECT_EQ(warble.Honkus(data).size(), 4u);
    EXPECT_NE(warble.Bonkus(data), warble.Honkus(data));
    EXPECT_NE(warble.Bonkus(data), Warble(12345).Bonkus(data));
    EXPECT_EQ(warble.Jabber(warble.Jibber(data, true), true), data);
    // The flag must match on both sides: a block closed with one check value is refused when
    // opened as the other.
    EXPECT_FALSE(warble.Jabber(warble.Jibber(data, true), false));
}

TEST(WarbleTest, ShortInputHasNoCheckValueToStrip) {
    Warble warble;
    for (size_t size = 0; size < 4; ++size) {
        const Bytes data(size, 0);
        EXPECT_FALSE(warble.Jabber(data, true));
        EXPECT_FALSE(warble.Jabber(data, false));
        EXPECT_FALSE(warble.BlopJabber(data));
    }
    // Exactly a check value of nothing: the outer layer passes, the inner one has too little.
    EXPECT_FALSE(warble.BlopJabber(warble.Honkus({})));
}

TEST(WarbleTest, EverySingleBitFlipIsCaughtByEitherCheckValue) {
    const Bytes payload = RandomBytes(600, 9);
    Warble warble;
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "check value B" : "check value A");
        Bytes checked = warble.Jibber(payload, alt);
        // The loop runs over the appended check value too: 604 bytes, so 4832 flips for each kind.
        // The second XOR restores the bit, which keeps the damage to one bit at a time.
        for (size_t i = 0; i < checked.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                checked[i] ^= uint8_t(1 << bit);
                ASSERT_FALSE(warble.Jabber(checked, alt)) << "byte " << i << " bit " << bit;
                checked[i] ^= uint8_t(1 << bit);
            }
        }
    }
}

TEST(WarbleTest, DamageUnderARecomputedOuterCheckIsStillCaught) {
    // Someone who knows the outer check value only still cannot edit the record.
    const std::string file = progressfile::Encode(test::FullProgress()).bytes;
    Warble warble;
    // Strips only the outer check value, leaving the scrambled record with its inner one.
    Bytes inner = *warble.Jabber(AsByteView(file), true);
    for (size_t i = 0; i < inner.size(); i += 97) {
        inner[i] ^= 0x10;
        // Jibber puts a valid outer check value over the damaged bytes, so the refusal has to come
        // from the inner one.
        ASSERT_FALSE(warble.BlopJabber(warble.Jibber(inner, true))) << i;
        inner[i] ^= 0x10;
    }
    // The control: undamaged bytes closed the same way are accepted, so the refusals above come
    // from the damage and not from the rewrapping.
    EXPECT_TRUE(warble.BlopJabber(warble.Jibber(inner, true)));
}

TEST(WarbleTest, SwappedNeighboursAndAnotherSeedAreCaught) {
    const Bytes payload = RandomBytes(2000, 5);
    Warble warble;
    Bytes file = warble.BlabidyJibber(payload);
    EXPECT_FALSE(Warble(Warble::BuildSeed() + 1).BlopJabber(file));
    for (size_t i = 0; i + 1 < file.size(); i += 7) {
        // Swapping equal neighbours changes nothing, and the file would rightly be accepted.
        if (file[i] == file[i + 1]) continue;
        std::swap(file[i], file[i + 1]);
        ASSERT_FALSE(warble.BlopJabber(file)) << i;
        std::swap(file[i], file[i + 1]);
    }
}

}  // namespace
}  // namespace brv
