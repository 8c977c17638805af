/*
 * Bakes the glyphs of a TrueType file into one bitmap at two heights and turns UTF-8 strings into
 * positioned quads or a width. Load fills the pixels and the baked tables together; until it
 * succeeds, Walk returns zero and adds no quads. Layout and Width share Walk, so measured and
 * drawn text agree. Glyph tables are indexed by CharIndex, which relies on the same codeRanges
 * order that Load packs in.
 */
#include "engine/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace brv {
namespace {

// Printable ASCII and Latin-1: enough for names and the usual European accents.
struct CodeRange {
    int first;
    int count;
};
constexpr CodeRange codeRanges[] = {{32, 95}, {160, 96}};

}  // namespace

struct FontAtlas::FontInfo {
    stbtt_fontinfo font{};
};

struct FontAtlas::Baked {
    float pixelHeight = 0;
    float lineAdvance = 0;  // baked pixels
    float kernScale = 0;
    std::vector<stbtt_packedchar> chars;  // all ranges one after another
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& ttfPath, std::string* error) {
    std::ifstream file(ttfPath, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open font " + ttfPath;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes, and Walk reads kerning through it later, so
    // fontData must stay unchanged as long as info is in use.
    fontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    info = std::make_unique<FontInfo>();
    if (!stbtt_InitFont(&info->font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
        if (error) *error = "not a TrueType font: " + ttfPath;
        return false;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &lineGap);

    struct Request {
        float height;
        unsigned oversample;
    };
    // Heights must ascend, since Pick takes the first one that is large enough.
    const Request requests[] = {{22.0f, 2}, {64.0f, 1}};
    // A size that cannot hold all glyphs is dropped with its bitmap, and the next larger one
    // starts from scratch.
    for (glm::ivec2 atlasSize : {glm::ivec2(1024, 1024), glm::ivec2(2048, 1024), glm::ivec2(2048, 2048)}) {
        std::vector<uint8_t> bitmap(size_t(atlasSize.x) * atlasSize.y, 0);
        std::vector<std::unique_ptr<Baked>> made;
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, bitmap.data(), atlasSize.x, atlasSize.y, 0, 2, nullptr)) break;
        bool packed = true;
        for (const Request& r : requests) {
            auto b = std::make_unique<Baked>();
            b->pixelHeight = r.height;
            float scale = stbtt_ScaleForPixelHeight(&info->font, r.height);
            b->kernScale = scale;
            // Descent is negative in font units: 800 - (-200) + 100 gives 1100 units, which at a
            // scale of 0.022 is a line step of 24.2 baked pixels.
            b->lineAdvance = float(ascent - descent + lineGap) * scale;
            for (const CodeRange& range : codeRanges) {
                std::vector<stbtt_packedchar> chars(size_t(range.count));
                stbtt_PackSetOversampling(&pack, r.oversample, r.oversample);
                if (!stbtt_PackFontRange(&pack, fontData.data(), 0, r.height, range.first, range.count, chars.data()))
                    packed = false;
                b->chars.insert(b->chars.end(), chars.begin(), chars.end());
            }
            made.push_back(std::move(b));
        }
        stbtt_PackEnd(&pack);
        if (packed) {
            pixels = std::move(bitmap);
            size = atlasSize;
            baked = std::move(made);
            return true;
        }
    }
    if (error) *error = "font atlas does not fit: " + ttfPath;
    return false;
}

const FontAtlas::Baked& FontAtlas::Pick(float pixelHeight) const {
    for (const auto& b : baked) {
        // Up to 30 percent enlargement is accepted: 28 px uses the 22 px set (limit 28.6), 30 px
        // goes to the 64 px set, and heights above 83.2 px stretch that last one.
        if (pixelHeight <= b->pixelHeight * 1.3f) return *b;
    }
    return *baked.back();
}

namespace {

int CharIndex(uint32_t code) {
    int offset = 0;
    for (const CodeRange& range : codeRanges) {
        // For code 233 the first range adds 95 to the offset and the second gives 95 + 233 - 160 =
        // 168.
        if (code >= uint32_t(range.first) && code < uint32_t(range.first + range.count))
            return offset + int(code) - range.first;
        offset += range.count;
    }
    return -1;
}

}  // namespace

float FontAtlas::Walk(std::string_view utf8, float pixelHeight, std::vector<GlyphQuad>* quads) const {
    if (!Loaded() || pixelHeight <= 0.0f) return 0.0f;
    const Baked& b = Pick(pixelHeight);
    const float scale = pixelHeight / b.pixelHeight;
    float penX = 0.0f, penY = 0.0f;  // baked pixels, y down as stb_truetype counts
    float widest = 0.0f;
    uint32_t previous = 0;
    for (uint32_t code : DecodeUtf8(utf8)) {
        if (code == '\n') {
            widest = std::max(widest, penX);
            penX = 0.0f;
            penY += b.lineAdvance;
            previous = 0;
            continue;
        }
        int index = CharIndex(code);
        if (index < 0) {
            // The code is replaced too, so kerning on both sides uses the question mark that is
            // drawn.
            code = '?';
            index = CharIndex(code);
        }
        if (previous) penX += float(stbtt_GetCodepointKernAdvance(&info->font, int(previous), int(code))) * b.kernScale;
        stbtt_aligned_quad q;
        // This call also moves penX on by the glyph's advance, so it must run for spaces and when
        // just measuring.
        stbtt_GetPackedQuad(b.chars.data(), size.x, size.y, index, &penX, &penY, &q, 0);
        previous = code;
        if (!quads || q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // spaces have no quad
        GlyphQuad g;
        // The edges swap as y changes sign: y0 = -15 and y1 = 3 at scale 1 become min.y = -3 and
        // max.y = 15.
        g.min = {q.x0 * scale, -q.y1 * scale};
        g.max = {q.x1 * scale, -q.y0 * scale};
        g.uvMin = {q.s0, q.t0};
        g.uvMax = {q.s1, q.t1};
        quads->push_back(g);
    }
    return std::max(widest, penX) * scale;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, float pixelHeight) const {
    std::vector<GlyphQuad> quads;
    Walk(utf8, pixelHeight, &quads);
    return quads;
}

float FontAtlas::Width(std::string_view utf8, float pixelHeight) const { return Walk(utf8, pixelHeight, nullptr); }

}  // namespace brv
