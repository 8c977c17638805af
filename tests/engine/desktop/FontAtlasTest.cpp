/*
 * Checks text layout against a real font, and the UTF-8 decoding of strings on its own. Layout
 * gives one quad per visible glyph, with y growing upwards from the first line's baseline at 0.
 * The tolerances grow with the font size, so the same checks hold for small and large text.
 */
#include "engine/desktop/FontAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brv {
namespace {

const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The font tests need this system font and skip without it; the decoding test doesn't use
        // the fixture and still runs.
        if (!std::filesystem::exists(fontPath)) GTEST_SKIP() << "no DejaVu font installed";
        std::string error;
        ASSERT_TRUE(font.Load(fontPath, &error)) << error;
    }
    FontAtlas font;
};

TEST_F(FontAtlasTest, GlyphsSitOnTheBaselineAndScaleWithTheSize) {
    for (float size : {12.0f, 24.0f, 48.0f, 100.0f}) {
        std::vector<GlyphQuad> quads = font.Layout("Hxg", size);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_NEAR(quads[0].min.y, 0.0f, size * 0.06f) << "H rests on the baseline at " << size;
        EXPECT_NEAR(quads[0].max.y, size * 0.6f, size * 0.12f) << "H cap height at " << size;
        EXPECT_LT(quads[2].min.y, -size * 0.1f) << "g descends at " << size;
        EXPECT_LT(quads[0].max.x, quads[1].min.x + 1.0f);
        for (const GlyphQuad& q : quads) {
            EXPECT_GE(q.uvMin.x, 0.0f);
            EXPECT_LE(q.uvMax.x, 1.0f);
            EXPECT_GE(q.uvMin.y, 0.0f);
            EXPECT_LE(q.uvMax.y, 1.0f);
        }
    }
    float small = font.Width("Brevarion 1234", 20.0f);
    EXPECT_GT(small, 50.0f);
    EXPECT_NEAR(font.Width("Brevarion 1234", 80.0f), 4.0f * small, 0.06f * 4.0f * small);
}

TEST_F(FontAtlasTest, NewLinesStackDownwardsAndTheWidestLineCounts) {
    std::vector<GlyphQuad> quads = font.Layout("A\nB", 30.0f);
    // The line break moves the pen but yields no quad of its own.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[1].max.y, quads[0].min.y);
    // The left edges may differ a little, since A and B have different side bearings.
    EXPECT_NEAR(quads[1].min.x, quads[0].min.x, 3.0f);
    EXPECT_FLOAT_EQ(font.Width("WWWW\nW", 30.0f), font.Width("WWWW", 30.0f));
}

TEST(Utf8Test, DecodesAndReplacesBrokenBytes) {
    // C3 A9 carries the bits 00011 and 101001, which join to 0xE9.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), (std::vector<uint32_t>{'A', 0xE9}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), std::vector<uint32_t>{0x20AC});
    EXPECT_EQ(DecodeUtf8("\xC3"), std::vector<uint32_t>{0xFFFD});
    // The broken lead byte becomes one replacement character and the bracket after it survives, so
    // a bad byte doesn't swallow the next one.
    EXPECT_EQ(DecodeUtf8("\xC3("), (std::vector<uint32_t>{0xFFFD, '('}));
}

}  // namespace
}  // namespace brv
