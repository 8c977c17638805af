#pragma once
// Lays text out the way a label prints it: lines broken at spaces to fit a width (a word wider
// than the width breaks between letters), '\n' breaks always, and the printed size of it all.
// Units are the caller's (the interface's virtual units); the font's metrics scale linearly.
#include <glm/glm.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brv {

class UiFont;

struct PlacedGlyph {
    uint32_t code = 0;
    float x = 0.0f;  // pen position from the start of its line
};

struct TextLine {
    size_t first = 0, count = 0;  // into TextLayout::glyphs
    float width = 0.0f;           // trailing spaces not counted
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 printedSize{0.0f};
    float size = 0.0f;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
};

// `maxWidth` 0 or less never wraps.
TextLayout LayoutText(const UiFont& font, std::string_view utf8, float size, float maxWidth);

}  // namespace brv
