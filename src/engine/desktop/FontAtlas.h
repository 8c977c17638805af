#pragma once
// Glyphs of one TrueType font baked into a single-channel atlas (stb_truetype), at a small and a
// large size so both HUD labels and titles stay crisp; any pixel height is scaled from the nearer one.
#include "engine/ui/Utf8.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};      // pixels, y up, relative to the start of the baseline
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates, v down the atlas rows
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Load(const std::string& ttfPath, std::string* error);
    bool Loaded() const { return !pixels.empty(); }

    // UTF-8 text laid out from the baseline start; '\n' starts a new line below.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float pixelHeight) const;
    // Advance width of the widest line.
    float Width(std::string_view utf8, float pixelHeight) const;

    glm::ivec2 Size() const { return size; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }  // rows from the top

private:
    struct Baked;
    const Baked& Pick(float pixelHeight) const;
    float Walk(std::string_view utf8, float pixelHeight, std::vector<GlyphQuad>* quads) const;

    std::vector<uint8_t> fontData;
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
    std::vector<std::unique_ptr<Baked>> baked;
    struct FontInfo;
    std::unique_ptr<FontInfo> info;
};

}  // namespace brv
