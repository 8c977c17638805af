/*
 * Computes small square RGBA images on the CPU from a texture name. ShaderFor turns the name into
 * a function from a UV point to a colour, and MakeProceduralTexture calls it once per texel and
 * stores bytes. The patterns are built from an integer hash, smooth lattice noise and cell
 * distances. They repeat at the edges because lattice indices are wrapped and features are counted
 * in whole numbers per tile; keep both when changing a pattern. No random state is kept: fixed
 * seeds give each layer its own look and the same result on every run.
 */
#include "engine/desktop/ProceduralTextures.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <algorithm>
#include <cmath>
#include <functional>

namespace brv {
namespace {

// Mixes coordinates and seed into 32 bits. Unsigned arithmetic makes the overflow in the products
// well defined, also for negative coordinates.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Uses the low 24 bits, which a float holds exactly, so the result covers 0 to 1 with both ends
// included.
float Hash01(int32_t x, int32_t y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffffffu) / float(0xffffff); }

// C++ remainders keep the sign of the dividend, hence the added period: Wrap(-1, 8) goes from -1
// to 7.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise repeating every `period` lattice cells in each direction.
float TiledNoise(float x, float y, glm::ivec2 period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Eases the blend so its slope is zero at lattice points, which hides the grid: 0.25 becomes
    // about 0.156.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    auto at = [&](int dx, int dy) { return Hash01(Wrap(ix + dx, period.x), Wrap(iy + dy, period.y), seed); };
    float bottom = glm::mix(at(0, 0), at(1, 0), tx);
    float top = glm::mix(at(0, 1), at(1, 1), tx);
    return glm::mix(bottom, top, ty);
}

// Fractal noise over the unit square, seamless at its edges; result in about [0, 1].
float TiledFbm(glm::vec2 uv, glm::ivec2 baseCells, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    glm::ivec2 cells = baseCells;
    // Each octave doubles the cell count and halves the weight. The count stays whole and is also
    // passed as the wrap period, so every octave tiles. Dividing by the total weight (0.875 for
    // three octaves) restores the range, so at least one octave is required.
    for (int o = 0; o < octaves; ++o) {
        sum += weight * TiledNoise(uv.x * cells.x, uv.y * cells.y, cells, seed + uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

struct Cells {
    float nearest;  // distance to the closest feature point, in cell units
    float second;
    glm::ivec2 cell;  // the closest point's cell, wrapped
};

// Worley cells repeating `count` times across the unit square.
Cells TiledCells(glm::vec2 uv, int count, uint32_t seed) {
    glm::vec2 p = uv * float(count);
    glm::ivec2 base{int(std::floor(p.x)), int(std::floor(p.y))};
    Cells result{1e9f, 1e9f, {0, 0}};
    // A feature point in a neighbouring cell can be nearer than the one in the point's own cell,
    // so all nine are tried.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            glm::ivec2 c = base + glm::ivec2(dx, dy);
            glm::ivec2 wrapped{Wrap(c.x, count), Wrap(c.y, count)};
            // The hash uses the wrapped cell but the position uses the unwrapped one. With 5
            // cells, a point in column 0 sees column -1 just to its left, carrying the feature of
            // column 4, so the pattern joins across the edge.
            glm::vec2 feature = glm::vec2(c) + glm::vec2(0.15f + 0.7f * Hash01(wrapped.x, wrapped.y, seed),
                                                         0.15f + 0.7f * Hash01(wrapped.x, wrapped.y, seed + 7u));
            float d = glm::length(p - feature);
            if (d < result.nearest) {
                // The old nearest becomes the second before it is overwritten; swapping these
                // lines would lose it.
                result.second = result.nearest;
                result.nearest = d;
                result.cell = wrapped;
            } else if (d < result.second) {
                result.second = d;
            }
        }
    }
    return result;
}

using Shader = std::function<glm::vec3(glm::vec2 uv, float texel)>;

// Eight squares a side is even, so the colours still alternate where tiles meet.
glm::vec3 Checker(glm::vec2 uv, float) {
    int i = int(uv.x * 8.0f), j = int(uv.y * 8.0f);
    return ((i + j) & 1) ? glm::vec3(0.93f) : glm::vec3(0.45f);
}

glm::vec3 Stone(glm::vec2 uv, float texel) {
    Cells c = TiledCells(uv, 5, 11u);
    float cellTone = 0.78f + 0.22f * Hash01(c.cell.x, c.cell.y, 12u);
    float grain = TiledFbm(uv, {8, 8}, 5, 13u);
    // The two distances are equal on the border between cells, so their difference is near 0 there
    // and draws a dark joint. The upper limit grows with texel size, 0.12 plus about 0.08 at 256
    // pixels, to soften joints in small images.
    float edge = glm::smoothstep(0.03f, 0.12f + 20.0f * texel, c.second - c.nearest);
    float tone = cellTone * (0.72f + 0.4f * grain) * (0.35f + 0.65f * edge);
    return glm::vec3(0.86f, 0.84f, 0.8f) * tone;
}

glm::vec3 Brick(glm::vec2 uv, float) {
    const int rows = 8, perRow = 4;
    const float mortar = 0.07f;
    float row = uv.y * rows;
    int rowIndex = int(row);
    // Odd rows shift by half a brick. In row 1, u = 0.95 gives 4.3, brick 4, which wraps to 0: the
    // same brick, and the same tone, as at the left edge.
    float shifted = uv.x * perRow + ((rowIndex & 1) ? 0.5f : 0.0f);
    int brickIndex = Wrap(int(std::floor(shifted)), perRow);
    float fx = shifted - std::floor(shifted), fy = row - float(rowIndex);
    // A brick is a quarter tile wide and an eighth high, so the horizontal distance is doubled to
    // make mortar equally thick on all sides.
    float toEdge = std::min(std::min(fx, 1.0f - fx) * 2.0f, std::min(fy, 1.0f - fy));  // in brick heights
    float grain = TiledFbm(uv, {16, 16}, 4, 21u);
    if (toEdge < mortar) return glm::vec3(0.78f, 0.76f, 0.72f) * (0.85f + 0.2f * grain);
    float tone = 0.8f + 0.3f * Hash01(brickIndex, rowIndex, 22u);
    return glm::vec3(0.75f, 0.42f, 0.32f) * tone * (0.8f + 0.3f * grain);
}

glm::vec3 Wood(glm::vec2 uv, float) {
    float warp = TiledFbm(uv, {3, 3}, 4, 31u);
    // Five whole waves over v keep the grain tileable, and the warp bends them without breaking
    // that because it tiles itself.
    float rings = 0.5f + 0.5f * std::sin(glm::two_pi<float>() * (5.0f * uv.y + 2.0f * warp));
    float streak = TiledNoise(uv.x * 4.0f, uv.y * 96.0f, {4, 96}, 32u);
    float tone = glm::mix(0.72f, 1.0f, rings) * (0.85f + 0.2f * streak);
    return glm::vec3(0.78f, 0.56f, 0.34f) * tone;
}

glm::vec3 Noise(glm::vec2 uv, float) {
    float n = TiledFbm(uv, {4, 4}, 6, 41u);
    return glm::vec3(0.3f + 0.7f * n);
}

glm::vec3 Metal(glm::vec2 uv, float texel) {
    // Two cells across against 160 up stretch the noise into fine horizontal brush lines.
    float brushed = TiledNoise(uv.x * 2.0f, uv.y * 160.0f, {2, 160}, 51u);
    float blotch = TiledFbm(uv, {4, 4}, 3, 52u);
    float tone = 0.78f + 0.12f * brushed + 0.1f * blotch;
    // Panel seams at the tile edges and a rivet near each corner.
    float seam = std::min(std::min(uv.x, 1.0f - uv.x), std::min(uv.y, 1.0f - uv.y));
    if (seam < 2.5f * texel) tone *= 0.45f;
    for (glm::vec2 corner : {glm::vec2(0.08f, 0.08f), glm::vec2(0.92f, 0.08f), glm::vec2(0.08f, 0.92f),
                             glm::vec2(0.92f, 0.92f)}) {
        float d = glm::length(uv - corner);
        // Replaces the plate tone instead of scaling it. The rim falls to 0.55 below the rivet's
        // centre but only to 0.83 above, so it looks lit from the top.
        if (d < 0.03f) tone = 0.95f - 0.4f * (d / 0.03f) * (uv.y < corner.y ? 1.0f : 0.3f);
    }
    return glm::vec3(0.8f, 0.82f, 0.86f) * tone;
}

glm::vec3 Lava(glm::vec2 uv, float) {
    float n = TiledFbm(uv, {3, 3}, 6, 61u);
    // Peaks at 1 where the noise crosses 0.5 and drops to 0 at either extreme, which turns blobs
    // into thin veins. The cube then narrows them: a ridge of 0.8 gives a heat of 0.512.
    float ridge = 1.0f - std::abs(2.0f * n - 1.0f);
    float heat = std::pow(ridge, 3.0f);
    float crust = TiledFbm(uv, {12, 12}, 3, 62u);
    glm::vec3 rock = glm::vec3(0.42f, 0.14f, 0.07f) * (0.6f + 0.6f * crust);
    glm::vec3 hot = glm::mix(glm::vec3(1.0f, 0.35f, 0.05f), glm::vec3(1.0f, 0.92f, 0.45f), heat * heat);
    return glm::mix(rock, hot, glm::smoothstep(0.15f, 0.7f, heat));
}

// Diagonal bands, light and dark: the hazard stripes of the high-contrast look.
glm::vec3 Stripes(glm::vec2 uv, float) {
    // Moving one tile in u or v adds exactly 4 to the product, so the fraction and the stripe are
    // unchanged.
    const float band = std::fmod((uv.x + uv.y) * 4.0f, 1.0f);
    return glm::vec3(band < 0.5f ? 1.0f : 0.12f);
}

// Floor slabs: rows of rectangular flags, each its own tone, with dark joints and worn grain.
glm::vec3 Flagstone(glm::vec2 uv, float texel) {
    const int rows = 4;
    float row = uv.y * rows;
    int rowIndex = int(row);
    // Hashing the row index alone gives all texels of a row the same slab count.
    const int perRow = 2 + (Hash(rowIndex, 0, 71u) & 1u);  // rows of two or three slabs
    // The growing offset staggers the upright joints from row to row; the slab index is wrapped
    // below, so a slab cut by the tile edge keeps one tone.
    float shifted = uv.x * perRow + 0.37f * float(rowIndex);
    int slab = Wrap(int(std::floor(shifted)), perRow);
    float fx = shifted - std::floor(shifted), fy = row - float(rowIndex);
    // Joints in slab heights; two texels wide at least so they hold up when mipmapped.
    float toEdge = std::min(std::min(fx, 1.0f - fx) * float(rows) / float(perRow), std::min(fy, 1.0f - fy));
    float joint = glm::smoothstep(0.02f, 0.05f + 8.0f * texel, toEdge);
    float grain = TiledFbm(uv, {16, 16}, 4, 72u);
    float tone = (0.84f + 0.2f * Hash01(slab, rowIndex, 73u)) * (0.82f + 0.3f * grain);
    return glm::vec3(0.9f, 0.88f, 0.85f) * tone * (0.4f + 0.6f * joint);
}

// Rough hewn rock for ceilings: soft, low-contrast lumps that stay dark and quiet overhead.
glm::vec3 Rough(glm::vec2 uv, float) {
    float lumps = TiledFbm(uv, {6, 6}, 5, 81u);
    Cells c = TiledCells(uv, 7, 82u);
    // Creases darken by 0.12 at most, much weaker than the joints in Stone.
    float chisel = glm::smoothstep(0.0f, 0.25f, c.second - c.nearest);
    float tone = 0.62f + 0.35f * lumps + 0.12f * chisel;
    return glm::vec3(0.86f, 0.84f, 0.82f) * tone;
}

// Gives an empty function for an unknown name, which the callers test for. A new texture needs an
// entry both here and in ProceduralTextureNames.
Shader ShaderFor(std::string_view name) {
    if (name == "stripes") return Stripes;
    if (name == "checker") return Checker;
    if (name == "stone") return Stone;
    if (name == "brick") return Brick;
    if (name == "wood") return Wood;
    if (name == "noise") return Noise;
    if (name == "metal") return Metal;
    if (name == "lava") return Lava;
    if (name == "flagstone") return Flagstone;
    if (name == "rough") return Rough;
    return {};
}

// Adding a half rounds to nearest, so 0.5 becomes 128. The clamp matters because some tones pass
// 1: Flagstone can reach about 1.05 in red.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

const std::vector<std::string>& ProceduralTextureNames() {
    static const std::vector<std::string> names{"checker", "stone", "brick", "wood",      "noise",
                                                   "metal",   "lava",  "stripes", "flagstone", "rough"};
    return names;
}

bool IsProceduralTextureName(std::string_view name) { return bool(ShaderFor(name)); }

TextureImage MakeProceduralTexture(std::string_view name, int size) {
    TextureImage image;
    Shader shader = ShaderFor(name);
    if (!shader || size <= 0) return image;
    image.width = image.height = size;
    // Widening to size_t before multiplying keeps the byte count from overflowing int.
    image.rgba.resize(size_t(size) * size * 4);
    const float texel = 1.0f / float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples texel centres. At 256 pixels u runs from about 0.002 to 0.998, so it never
            // hits 1, where a row or square index would step past the last one.
            glm::vec3 c = shader({(float(x) + 0.5f) * texel, (float(y) + 0.5f) * texel}, texel);
            uint8_t* out = &image.rgba[(size_t(y) * size + x) * 4];
            out[0] = ToByte(c.r);
            out[1] = ToByte(c.g);
            out[2] = ToByte(c.b);
            out[3] = 255;
        }
    }
    return image;
}

}  // namespace brv
