// Labels break their lines at spaces to fit a width and report the size they print at.
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFont.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Rebuilds each line as a string from its run of `count` glyphs starting at `first` in the shared
// glyph array. The cast to char keeps one byte, so this suits ASCII texts only.
std::vector<std::string> Lines(const TextLayout& t) {
    std::vector<std::string> lines;
    for (const TextLine& line : t.lines) {
        std::string s;
        for (size_t i = line.first; i < line.first + line.count; ++i) s += char(t.glyphs[i].code);
        lines.push_back(s);
    }
    return lines;
}

// The width of the text unwrapped at size 20, the size the wrapping cases use, so limits can be
// set relative to real text instead of fixed pixels.
float Width(const std::string& text) { return LayoutText(UiFont::Default(), text, 20.0f, 0.0f).printedSize.x; }

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests need no font check of
        // their own.
        if (!UiFont::Default().Loaded()) GTEST_SKIP() << "no DejaVu font installed";
    }
};

TEST_F(TextLayoutTest, BreaksLinesAtTheWidthAndPrintsTheirSize) {
    struct Case {
        std::string text;
        float width;  // 0: no wrapping
        std::vector<std::string> lines;
    };
    // A text exactly as wide as the limit stays whole, and one pixel less breaks it. Spaces at a
    // break vanish, even three in a row, while a blank line between newlines is kept. Empty text
    // has no lines at all, so its expected size is zero.
    const Case cases[] = {
        {"Hello world", 0.0f, {"Hello world"}},
        {"Hello world", Width("Hello world"), {"Hello world"}},
        {"Hello world", Width("Hello world") - 1.0f, {"Hello", "world"}},
        {"one two three four", Width("three four") + 1.0f, {"one two", "three four"}},
        {"a\nb\n\nc", 0.0f, {"a", "b", "", "c"}},
        {"wrap   spaces", Width("spaces") + 1.0f, {"wrap", "spaces"}},
        // A word wider than the line goes letter by letter.
        {"abcdefgh", Width("abcd") + 0.5f, {"abcd", "efgh"}},
        {"", 100.0f, {}},
    };
    const float lineHeight = UiFont::Default().LineHeight(20.0f);
    for (const Case& c : cases) {
        const TextLayout t = LayoutText(UiFont::Default(), c.text, 20.0f, c.width);
        EXPECT_EQ(Lines(t), c.lines) << c.text << " at " << c.width;
        // The expected lines are measured one by one without the spaces at their breaks, so a
        // printed size that counted those spaces would fail.
        float widest = 0.0f;
        for (const std::string& line : c.lines) widest = std::max(widest, Width(line));
        EXPECT_NEAR(t.printedSize.x, widest, 0.01f) << c.text;
        EXPECT_NEAR(t.printedSize.y, lineHeight * float(c.lines.size()), 0.01f) << c.text;
        if (c.width > 0.0f) {
            EXPECT_LE(t.printedSize.x, c.width + 0.01f) << c.text;
        }
    }
}

TEST_F(TextLayoutTest, SizesScaleTheTextLinearly) {
    const TextLayout small = LayoutText(UiFont::Default(), "Réglages", 20.0f, 0.0f);
    const TextLayout large = LayoutText(UiFont::Default(), "Réglages", 40.0f, 0.0f);
    EXPECT_NEAR(large.printedSize.x, small.printedSize.x * 2.0f, 0.01f);
    EXPECT_NEAR(large.printedSize.y, small.printedSize.y * 2.0f, 0.01f);
}

TEST_F(TextLayoutTest, AccentsAndSignsHaveGlyphsOfTheirOwn) {
    UiFont& font = UiFont::Default();
    for (uint32_t code : {uint32_t(0xE9) /* é */, uint32_t(0xD7) /* × */, uint32_t(0x20AC) /* € */}) {
        // Asked separately because a '?' drawn in place of a missing glyph would also have a size
        // above zero.
        EXPECT_TRUE(font.HasGlyph(code)) << code;
        const UiFont::Glyph g = font.Rasterized(code, 24);
        EXPECT_GT(g.size.x, 0) << code;
        EXPECT_GT(g.size.y, 0) << code;
    }
    // Three glyphs, decoded from UTF-8; a code point the font lacks draws as '?'.
    const TextLayout t = LayoutText(font, "é×€", 24.0f, 0.0f);
    // The text is seven bytes long (2 + 2 + 3), so reading bytes as characters would give seven
    // glyphs.
    ASSERT_EQ(t.glyphs.size(), 3u);
    EXPECT_EQ(t.glyphs[2].code, 0x20ACu);
    EXPECT_FALSE(font.HasGlyph(0x10FFFD));
    EXPECT_EQ(font.Advance(0x10FFFD, 24.0f), font.Advance('?', 24.0f));
}

TEST_F(TextLayoutTest, GlyphsAreRasterizedAtTheSizeTheyAreShown) {
    UiFont& font = UiFont::Default();
    const UiFont::Glyph small = font.Rasterized('H', 16), large = font.Rasterized('H', 48);
    // Glyph sizes are whole pixels, and a pixel of rounding at size 16 counts three times here,
    // hence the tolerance of 3.
    EXPECT_NEAR(float(large.size.y), float(small.size.y) * 3.0f, 3.0f);
    // Asking again finds the same place in the atlas, without drawing it anew.
    const uint64_t version = font.Atlas().version;
    EXPECT_EQ(font.Rasterized('H', 48).uvMin, large.uvMin);
    // The version was read after both sizes had been drawn, so only the repeated request could
    // have changed it.
    EXPECT_EQ(font.Atlas().version, version);
}

}  // namespace
}  // namespace brv
