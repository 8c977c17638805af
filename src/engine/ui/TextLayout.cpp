/*
 * Breaks text into lines and gives each glyph a pen position on its line. The layout loop gathers
 * letters into a word until a space, a newline or the end, then hands it to a builder that decides
 * whether the word starts a new line. The builder's state is the pen, the previous code for
 * kerning, and the last line of the result, so NewLine must run before the first glyph is placed.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/UiFont.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace brv {
namespace {
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

struct Builder {
    const UiFont& font;
    float size;
    float maxWidth;
    TextLayout& out;
    float penX = 0.0f;
    uint32_t previous = 0;

    TextLine& Line() { return out.lines.back(); }
    void NewLine() {
        out.lines.push_back({out.glyphs.size(), 0, 0.0f});
        penX = 0.0f;
        previous = 0;
    }
    void Place(uint32_t code) {
        if (previous) penX += font.Kerning(previous, code, size);
        out.glyphs.push_back({code, penX});
        ++Line().count;
        penX += font.Advance(code, size);
        previous = code;
        if (!IsSpace(code)) Line().width = penX;
    }
    // A word that does not fit on its own line goes letter by letter.
    void PlaceWord(const std::vector<uint32_t>& word) {
        const float width = Measure(word);
        const bool wraps = maxWidth > 0.0f;
        // The count test stops an empty line from being left behind when a word is wider than
        // maxWidth.
        if (wraps && Line().count > 0 && penX + width > maxWidth) {
            DropTrailingSpaces();
            NewLine();
        }
        for (uint32_t c : word) {
            // A line takes at least one glyph even if that glyph is wider than maxWidth, so no
            // empty lines appear. The small slack tolerates rounding in the running sum.
            if (wraps && Line().count > 0 && penX + font.Advance(c, size) > maxWidth + 0.001f) NewLine();
            Place(c);
        }
    }
    float Measure(const std::vector<uint32_t>& word) const {
        float w = 0.0f;
        uint32_t p = previous;
        for (uint32_t c : word) {
            if (p) w += font.Kerning(p, c, size);
            w += font.Advance(c, size);
            p = c;
        }
        return w;
    }
    void DropTrailingSpaces() {
        // Line widths need no correction here, since Place never counted the spaces.
        while (Line().count > 0 && IsSpace(out.glyphs.back().code)) {
            out.glyphs.pop_back();
            --Line().count;
        }
    }
};
}  // namespace

TextLayout LayoutText(const UiFont& font, std::string_view utf8, float size, float maxWidth) {
    TextLayout layout;
    layout.size = size;
    layout.lineHeight = font.LineHeight(size);
    layout.ascent = font.Ascent(size);
    if (utf8.empty()) return layout;
    Builder b{font, size, maxWidth, layout};
    b.NewLine();
    std::vector<uint32_t> word;
    for (uint32_t c : DecodeUtf8(utf8)) {
        if (c == '\r') continue;
        if (c == '\n' || IsSpace(c)) {
            b.PlaceWord(word);
            word.clear();
            if (c == '\n') b.NewLine();
            // A space that would start a wrapped line is dropped there.
            else if (!(maxWidth > 0.0f && b.penX + font.Advance(c, size) > maxWidth)) b.Place(c);
            continue;
        }
        word.push_back(c);
    }
    // The last word has no separator after it to trigger its placing.
    b.PlaceWord(word);
    for (const TextLine& line : layout.lines) layout.printedSize.x = std::max(layout.printedSize.x, line.width);
    layout.printedSize.y = float(layout.lines.size()) * layout.lineHeight;
    return layout;
}

}  // namespace brv
