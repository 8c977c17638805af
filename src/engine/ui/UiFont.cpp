/*
 * Loads a TrueType font, answers metric queries and packs rasterized glyphs into a one-channel
 * atlas. Metrics are cached in font units and scaled on each call, while bitmaps are cached per
 * pixel size. Until a Load succeeds the metric calls return 0 and Rasterized gives an empty glyph.
 * A glyph that doesn't fit marks the atlas full, and ClearIfFull later starts it afresh.
 */
#include "engine/ui/UiFont.h"

#include "core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace brv {
namespace {
constexpr glm::ivec2 kAtlasSize{1024, 1024};
constexpr uint32_t kMissing = '?';
}  // namespace

// Defined here so that the header needs no stb_truetype include.
struct UiFont::Info {
    stbtt_fontinfo font{};
};

UiFont::UiFont() {
    atlas.size = kAtlasSize;
    atlas.channels = 1;
    atlas.pixels.assign(size_t(kAtlasSize.x) * kAtlasSize.y, 0);
    // The version goes up whenever pixels change, so a holder of a copy can tell that it is stale.
    atlas.version = 1;
}
// The unique_ptr needs Info complete to delete it, so the destructor can't be defaulted in the
// header.
UiFont::~UiFont() = default;

UiFont& UiFont::Default() {
    static UiFont font;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failure is neither retried nor logged again.
        tried = true;
        std::string error;
        if (!font.Load(BRV_UI_FONT_PATH, &error)) Log::Warning("Interface: text is off: " + error);
    }
    return font;
}

bool UiFont::Load(const std::string& ttfPath, std::string* error) {
    std::ifstream file(ttfPath, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open font " + ttfPath;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
    // place as long as info is in use.
    fontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    auto made = std::make_unique<Info>();
    if (fontData.empty() ||
        !stbtt_InitFont(&made->font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
        if (error) *error = "not a TrueType font: " + ttfPath;
        return false;
    }
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&made->font, &a, &d, &gap);
    // The descent d is negative. With a = 1900 and d = -500 the scale is 1 / 2400, so text of size
    // 24 has an ascent of 19.
    unitScale = 1.0f / float(a - d);
    ascent = float(a) * unitScale;
    lineHeight = float(a - d + gap) * unitScale;
    info = std::move(made);
    return true;
}

int UiFont::GlyphIndex(uint32_t code) const {
    if (!info) return 0;
    auto it = glyphIndex.find(code);
    if (it != glyphIndex.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&info->font, int(code));
    // A code point the font lacks takes the glyph of '?', and that answer is cached under the
    // original code.
    if (index == 0 && code != kMissing) index = stbtt_FindGlyphIndex(&info->font, int(kMissing));
    glyphIndex.emplace(code, index);
    return index;
}

bool UiFont::HasGlyph(uint32_t code) const { return info && stbtt_FindGlyphIndex(&info->font, int(code)) != 0; }

float UiFont::Advance(uint32_t code, float size) const {
    if (!info) return 0.0f;
    const int index = GlyphIndex(code);
    auto it = advances.find(index);
    if (it == advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info->font, index, &advance, &bearing);
        it = advances.emplace(index, advance).first;
    }
    return float(it->second) * unitScale * size;
}

float UiFont::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!info) return 0.0f;
    const int a = GlyphIndex(left), b = GlyphIndex(right);
    // The left glyph fills the high half, so "AV" and "VA" have separate entries.
    const uint64_t key = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    auto it = kerns.find(key);
    if (it == kerns.end()) it = kerns.emplace(key, stbtt_GetGlyphKernAdvance(&info->font, a, b)).first;
    return float(it->second) * unitScale * size;
}

UiFont::Glyph UiFont::Rasterized(uint32_t code, int pixelSize) {
    if (!info || pixelSize <= 0) return {};
    // The pixel size takes the low 16 bits and the code point sits above them, so each size of a
    // character is a glyph of its own.
    const uint64_t key = (uint64_t(code) << 16) | uint32_t(pixelSize & 0xFFFF);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    const int index = GlyphIndex(code);
    const float scale = float(pixelSize) * unitScale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info->font, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    const glm::ivec2 size{x1 - x0, y1 - y0};
    // A blank such as a space has an empty box: it takes no atlas room but is still cached below.
    if (size.x > 0 && size.y > 0) {
        // Shelves from the top, one pixel apart so linear filtering never bleeds.
        if (shelf.x + size.x + 1 > atlas.size.x) {
            // The next shelf starts under the tallest glyph of this one: from y 1 with height 20
            // it goes to y 22.
            shelf = {1, shelf.y + shelfHeight + 1};
            shelfHeight = 0;
        }
        if (shelf.y + size.y + 1 > atlas.size.y || size.x + 2 > atlas.size.x) {
            // Returned without caching, so the glyph is tried again on a later call, once
            // ClearIfFull has made room.
            full = true;
            return {};
        }
        uint8_t* at = atlas.pixels.data() + size_t(shelf.y) * atlas.size.x + shelf.x;
        // The atlas width is passed as the stride, so the rows land straight in the shared image.
        stbtt_MakeGlyphBitmap(&info->font, at, size.x, size.y, atlas.size.x, scale, scale, index);
        const glm::vec2 texel = 1.0f / glm::vec2(atlas.size);
        g.size = size;
        // For a glyph reaching 5 pixels below the baseline y1 is 5, which gives an offset of -5
        // with y up.
        g.offset = {x0, -y1};  // stb counts y down from the baseline
        g.uvMin = glm::vec2(shelf) * texel;
        g.uvMax = glm::vec2(shelf + size) * texel;
        shelf.x += size.x + 1;
        shelfHeight = std::max(shelfHeight, size.y);
        ++atlas.version;
    }
    glyphs.emplace(key, g);
    return g;
}

void UiFont::ClearIfFull() {
    if (!full) return;
    full = false;
    // The cached glyphs must go together with the pixels, as their texture coordinates point at
    // what is wiped here.
    glyphs.clear();
    std::fill(atlas.pixels.begin(), atlas.pixels.end(), 0);
    shelf = {1, 1};
    shelfHeight = 0;
    ++atlas.version;
}

}  // namespace brv
