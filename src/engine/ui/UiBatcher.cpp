/*
 * Collects a frame's interface as triangles in the layers of a draw list. Begin or BeginTop must
 * come first, since they choose the layer that the drawing calls append to; without one those
 * calls do nothing. Sprites and fills go to the layer's sprite vertices and text to its glyph
 * vertices, mostly through Quad. Positions are in pixels with y up, while v in the atlases runs
 * down.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/Widget.h"

#include <cmath>

namespace brv {

UiBatcher::UiBatcher(UiDrawList& out, const SpriteAtlas& sprites, UiFont& font) : out(out), sprites(sprites), font(font) {
    out.spriteAtlas = &sprites.Image();
    out.glyphAtlas = &font.Atlas();
}

// Joins the current layer only if order and clip match exactly. Earlier layers are not searched,
// so widgets in layers 1, 2, 1 make three entries. An unclipped widget gets a zero clip, so
// leftover clip values cannot split a layer.
void UiBatcher::Begin(const Widget& w) {
    const UiPlacement& p = w.placement;
    const bool clipped = p.clipId >= 0;
    const glm::vec4 clip = clipped ? glm::vec4(p.clip.min, p.clip.size) : glm::vec4(0.0f);
    if (current && current->order == p.layer && current->clipped == clipped && current->clip == clip) return;
    out.layers.push_back({p.layer, clipped, clip, {}, {}});
    // Points into the vector, which may move its elements when it grows: this has to be set again
    // after each push, and nothing else may add or remove layers while the batcher is in use.
    current = &out.layers.back();
}

void UiBatcher::BeginTop() {
    out.layers.push_back({current ? current->order + 1 : 0, false, glm::vec4(0.0f), {}, {}});
    current = &out.layers.back();
}

void UiBatcher::Quad(std::vector<UiVertex>& to, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                     glm::vec4 color) {
    // Empty or reversed rectangles add nothing, which lets callers pass collapsed slices and zero
    // fills unchecked.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const UiVertex a{lo, uvLo, color}, b{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, c{hi, uvHi, color},
        d{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color};
    to.insert(to.end(), {a, b, c, a, c, d});
}

void UiBatcher::Sprite(std::string_view name, const UiRect& rect, glm::vec4 color, float borderPixels) {
    const SpriteInfo* s = sprites.Find(name);
    Sprite(s ? *s : sprites.White(), rect, color, borderPixels);
}

void UiBatcher::Sprite(const SpriteInfo& s, const UiRect& rect, glm::vec4 color, float borderPixels) {
    if (!current || color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    // One width divides both the u and the v cuts, so this relies on a square atlas. A sprite at x
    // = 100, 32 wide with side borders of 8, is cut at texels 108 and 124.
    const float atlas = float(sprites.Image().size.x);
    // Texel columns and rows of the slices; v runs down the image, so the bottom takes the larger v.
    const float u[4] = {s.uvMin.x, (float(s.origin.x) + s.border.x) / atlas,
                        (float(s.origin.x + s.size.x) - s.border.z) / atlas, s.uvMax.x};
    const float v[4] = {s.uvMax.y, (float(s.origin.y + s.size.y) - s.border.y) / atlas,
                        (float(s.origin.y) + s.border.w) / atlas, s.uvMin.y};
    if (s.border == glm::vec4(0.0f)) {
        Quad(current->sprites, rect.min, rect.Max(), {u[0], v[0]}, {u[3], v[3]}, color);
        return;
    }
    glm::vec4 b = s.border * borderPixels;  // left, bottom, right, top on screen
    // Borders too wide for the rectangle shrink in proportion so that they do not cross. Two of 12
    // in a width of 18 give 0.75, so 9 each, and the middle column vanishes.
    const float fx = b.x + b.z > rect.size.x ? rect.size.x / (b.x + b.z) : 1.0f;
    const float fy = b.y + b.w > rect.size.y ? rect.size.y / (b.y + b.w) : 1.0f;
    b *= glm::vec4(fx, fy, fx, fy);
    const float x[4] = {rect.min.x, rect.min.x + b.x, rect.Max().x - b.z, rect.Max().x};
    const float y[4] = {rect.min.y, rect.min.y + b.y, rect.Max().y - b.w, rect.Max().y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(current->sprites, {x[i], y[j]}, {x[i + 1], y[j + 1]}, {u[i], v[j]}, {u[i + 1], v[j + 1]}, color);
}

void UiBatcher::FillHorizontal(const SpriteInfo& s, const UiRect& rect, glm::vec4 color, float amount,
                               float borderPixels) {
    if (!current || color.a <= 0.0f) return;
    amount = glm::clamp(amount, 0.0f, 1.0f);
    if (s.border != glm::vec4(0.0f)) return Sprite(s, {rect.min, {rect.size.x * amount, rect.size.y}}, color, borderPixels);
    const glm::vec2 hi{rect.min.x + rect.size.x * amount, rect.Max().y};
    // Cuts the texture by the same fraction as the width, so the picture is cropped, not squeezed:
    // 0.25 of a 200 pixel bar draws 50 pixels with the first quarter of its texels.
    const float uHi = s.uvMin.x + (s.uvMax.x - s.uvMin.x) * amount;
    Quad(current->sprites, rect.min, hi, {s.uvMin.x, s.uvMax.y}, {uHi, s.uvMin.y}, color);
}

void UiBatcher::FillRadial(const SpriteInfo& s, const UiRect& rect, glm::vec4 color, float amount) {
    if (!current || color.a <= 0.0f) return;
    amount = glm::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const glm::vec2 centre = rect.Centre(), half = rect.size * 0.5f;
    // Maps a pixel position to the atlas, with v reversed; the lower bound on the size avoids
    // dividing by zero.
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 f = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
        return glm::vec2(s.uvMin.x + (s.uvMax.x - s.uvMin.x) * f.x, s.uvMax.y + (s.uvMin.y - s.uvMax.y) * f.y);
    };
    // The sweep's edge meets the rectangle's border; corners are steps of their own.
    auto edge = [&](float angle) {
        const glm::vec2 d{std::sin(angle), std::cos(angle)};
        // Stretches the direction until it touches the nearer side. With half sizes 50 and 25, an
        // angle of 90 degrees gives t = 50, the middle of the right side.
        const float t = 1.0f / std::max(std::abs(d.x) / half.x, std::abs(d.y) / half.y);
        return centre + d * t;
    };
    std::vector<float> angles;
    const float end = amount * 2.0f * float(M_PI);
    angles.push_back(0.0f);
    for (int k = 1; k <= 4; ++k) {
        const float corner = std::atan2(half.x, half.y);  // angle of the top right corner from the top
        const float cornerAngles[4] = {corner, float(M_PI) - corner, float(M_PI) + corner, 2.0f * float(M_PI) - corner};
        // Corners already passed become steps, or a triangle would cut straight across them. In a
        // square, an amount of 0.5 gives 0, 45, 135 and 180 degrees, hence three triangles.
        if (cornerAngles[k - 1] < end) angles.push_back(cornerAngles[k - 1]);
    }
    angles.push_back(end);
    const UiVertex c{centre, uvAt(centre), color};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
        // Clockwise on screen; the renderer does not cull, so the winding does not matter.
        current->sprites.insert(current->sprites.end(), {c, UiVertex{a, uvAt(a), color}, UiVertex{b, uvAt(b), color}});
    }
}

void UiBatcher::Text(const TextLayout& text, const UiRect& rect, HAlign h, VAlign v, glm::vec4 color,
                     float unitPixels) {
    if (!current || color.a <= 0.0f || text.lines.empty()) return;
    const int pixelSize = int(std::lround(text.size * unitPixels));
    if (pixelSize <= 0) return;
    const float printedHeight = text.printedSize.y * unitPixels;
    // Negative when the text is taller than the rectangle; it then sticks out below, on both sides
    // equally, or above, for Top, Middle and Bottom.
    const float spare = rect.size.y - printedHeight;
    const float top = rect.Max().y - (v == VAlign::Top ? 0.0f : v == VAlign::Middle ? spare * 0.5f : spare);
    for (size_t li = 0; li < text.lines.size(); ++li) {
        const TextLine& line = text.lines[li];
        const float width = line.width * unitPixels;
        const float left = rect.min.x + (h == HAlign::Left ? 0.0f : h == HAlign::Center ? (rect.size.x - width) * 0.5f
                                                                                        : rect.size.x - width);
        // Each baseline is counted from the top and rounded once, so rounding errors do not add up
        // from line to line and a line's glyphs share one pixel row.
        const float baseline = std::round(top - (text.ascent + float(li) * text.lineHeight) * unitPixels);
        for (size_t gi = line.first; gi < line.first + line.count; ++gi) {
            const PlacedGlyph& pg = text.glyphs[gi];
            const UiFont::Glyph g = font.Rasterized(pg.code, pixelSize);
            // Glyphs without a picture, such as spaces, draw nothing and are not counted; the gap
            // is already in the next glyph's pen position.
            if (g.size.x <= 0) continue;
            const glm::vec2 lo = glm::vec2(std::round(left + pg.x * unitPixels), baseline) + glm::vec2(g.offset);
            Quad(current->glyphs, lo, lo + glm::vec2(g.size), {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color);
            ++glyphs;
        }
    }
}

}  // namespace brv
