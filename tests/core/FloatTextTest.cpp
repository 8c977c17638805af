// The portable float text must be exactly what std::to_chars/from_chars give on the desktop,
// since saves, replays and the web build all read each other's numbers.
#include "core/FloatText.h"

#include "support/SanitizedScale.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace brv {
namespace {

// The expected text: std::to_chars without a format or precision gives the shortest text that
// reads back to the same value, in plain or exponent form.
template <class T>
std::string FloatTextLibraryText(T value) {
    // A double's shortest text takes at most 24 characters, as in -2.2250738585072014e-308.
    // to_chars writes no terminating zero, so the string is cut at its end pointer.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Takes raw bits so that NaNs and both zeros can be passed in; Bits must be as wide as T.
template <class T, class Bits>
void FloatTextExpectLikeLibrary(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    const std::string text = ShortestText(value);
    ASSERT_EQ(text, FloatTextLibraryText(value)) << "bits " << bits;
    // A NaN's sign and payload need not survive the text, so only its spelling is compared.
    if (std::isnan(value)) return;
    T back{};
    ASSERT_TRUE(ReadFloat(text, back)) << text;
    // Compared by bytes because -0.0 == 0.0 would hide a lost sign.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
}

TEST(FloatText, ChosenValuesPrintAsTheLibraryDoes) {
    // Whole numbers written out exactly, the switch to exponents, powers of two, the extremes.
    for (float f : {0.0f, -0.0f, 1.0f, 100.0f, 1e7f, 123456789.0f, 16777216.0f, 0.1f, 0.02f, 1e-5f, 1e-45f,
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), 8388608.5f, -3.75f,
                    std::numeric_limits<float>::infinity(), 0.016666668f})
        FloatTextExpectLikeLibrary<float>(std::bit_cast<uint32_t>(f));
    // 9007199254740993 is 2^53 + 1, which no double holds: the literal becomes 9007199254740992
    // before it is printed.
    for (double d : {0.0, 1.0 / 60.0, 0.02, 1e23, 123456789012345680.0, 1e21, 1e15, 0.3, 5e-324, 2.0 / 3.0,
                     std::numeric_limits<double>::max(), -1e-300, 9007199254740993.0})
        FloatTextExpectLikeLibrary<double>(std::bit_cast<uint64_t>(d));
}

TEST(FloatText, RandomValuesPrintAsTheLibraryDoes) {
    std::mt19937_64 draw(20270104);
    for (int i = 0; i < brv::testing::ScanCount(200000, 20000); ++i) {
        FloatTextExpectLikeLibrary<float>(uint32_t(draw()));
        FloatTextExpectLikeLibrary<double>(uint64_t(draw()));
        // Values with few digits, as the game's own numbers mostly are.
        const float cents = float(draw() % 100000) / 100.0f;
        FloatTextExpectLikeLibrary<float>(std::bit_cast<uint32_t>(cents));
        FloatTextExpectLikeLibrary<double>(std::bit_cast<uint64_t>(double(draw() % 1000000) / 1000.0));
    }
}

TEST(FloatText, ReadsOnlyWhatFromCharsReads) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Stricter than a bare from_chars call, which would read the 1 of "1 " and stop there: here
    // the whole text must be the number.
    const Case cases[] = {
        {"1.5", true, 1.5},    {"-0.25", true, -0.25}, {".5", true, 0.5},     {"5.", true, 5.0},
        {"1e3", true, 1000.0}, {"1E-2", true, 0.01},   {"2e+2", true, 200.0}, {"inf", true, INFINITY},
        {"", false, 0},        {"+1", false, 0},       {" 1", false, 0},      {"1 ", false, 0},
        {"0x10", false, 0},    {"1e", false, 0},       {".", false, 0},       {"-", false, 0},
        {"1e400", false, 0},   {"1e-400", false, 0},   {"1.2.3", false, 0},   {"e5", false, 0},
    };
    for (const Case& c : cases) {
        // No case has 42 as its value, so finding it afterwards shows that nothing was written.
        double got = 42.0;
        EXPECT_EQ(ReadFloat(c.text, got), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(got, c.value) << c.text;
        else EXPECT_EQ(got, 42.0) << c.text << ": left alone on failure";
    }
    // The smallest float above zero is about 1.4e-45: 1e-50 lies under it, 1e-40 over it.
    float small = 0;
    EXPECT_FALSE(ReadFloat("1e-50", small)) << "below a float's range";
    EXPECT_TRUE(ReadFloat("1e-40", small)) << "a subnormal float is in range";
    EXPECT_EQ(small, 1e-40f);
}

}  // namespace
}  // namespace brv
