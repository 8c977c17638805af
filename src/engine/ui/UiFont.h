#pragma once
// One TrueType font for the interface (stb_truetype): metrics for laying text out, the same
// with or without a window, and glyphs rasterized on demand at the exact pixel size they are
// shown at, packed into one coverage image that the renderer draws from.
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brv {

class UiFont {
public:
    UiFont();
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    // DejaVu Sans, loaded at the first call; without it text measures empty (one warning).
    static UiFont& Default();

    bool Load(const std::string& ttfPath, std::string* error);
    bool Loaded() const { return info != nullptr; }

    // Metrics at a text size: `size` is the height from the font's ascent to its descent.
    float Advance(uint32_t code, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    float Ascent(float size) const { return ascent * size; }
    float LineHeight(float size) const { return lineHeight * size; }
    // Whether the font has a glyph of its own for the code point (others draw as '?').
    bool HasGlyph(uint32_t code) const;

    struct Glyph {
        glm::ivec2 offset{0};  // the bitmap's bottom left from the pen on the baseline, y up
        glm::ivec2 size{0};    // 0 for blanks
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    };
    // The glyph at a whole pixel size, rasterized into the atlas the first time it is asked for.
    Glyph Rasterized(uint32_t code, int pixelSize);
    const UiImage& Atlas() const { return atlas; }
    // When the atlas ran full, forgets every glyph (between frames: they come back as drawn).
    void ClearIfFull();

private:
    int GlyphIndex(uint32_t code) const;
    struct Info;
    std::unique_ptr<Info> info;
    std::vector<uint8_t> fontData;
    float ascent = 0, lineHeight = 0;  // per unit of size
    float unitScale = 0;               // font units to size units
    mutable std::unordered_map<uint32_t, int> glyphIndex;
    mutable std::unordered_map<int, int> advances;          // font units, by glyph index
    mutable std::unordered_map<uint64_t, int> kerns;        // font units, by index pair
    std::unordered_map<uint64_t, Glyph> glyphs;              // by code point and pixel size
    UiImage atlas;
    glm::ivec2 shelf{1, 1};
    int shelfHeight = 0;
    bool full = false;
};

}  // namespace brv
