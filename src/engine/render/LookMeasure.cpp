/*
 * Measures how well hazards, critters and pickups stand out from the scenery in a drawn picture.
 * MakeLookMaskFrame() turns a frame into a second one that paints each item in a flat key colour
 * for its role. MeasureLook() takes the pixels of both pictures, reads roles from the mask, and
 * compares a thin band inside each role's outline with a band of scenery just outside it. The two
 * pictures must have the same size and view, since pixels are matched by index. ToJson() prints
 * the result.
 */
#include "engine/render/LookMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brv {

// Each role gets one full channel so RoleOfMaskPixel() can tell them apart; black means no role.
// The two functions must change together.
glm::vec3 LookMaskColor(LookRole role) {
    switch (role) {
        case LookRole::Hazard: return {1.0f, 0.0f, 0.0f};
        case LookRole::Critter: return {0.0f, 1.0f, 0.0f};
        case LookRole::Pickup: return {0.0f, 0.0f, 1.0f};
        default: return glm::vec3(0.0f);
    }
}

RenderFrame MakeLookMaskFrame(const RenderFrame& frame) {
    RenderFrame mask;
    mask.camera = frame.camera;
    // A black background reads as no role, the same as scenery.
    mask.camera.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    mask.sun = frame.sun;
    mask.sun.intensity = 0.0f;  // no shadow pass
    mask.items.reserve(frame.items.size());
    for (const DrawItem& item : frame.items) {
        // Clear glass of the scenery hides nothing; a see-through critter (the jelly) still counts.
        if (item.material.look == LookRole::Scenery && item.material.color.a < 0.999f) continue;
        // Fully transparent items of a role are left out too, as they show nothing.
        if (item.material.color.a <= 0.0f) continue;
        DrawItem flat = item;
        // Starting from a default material drops everything else the item's look had, so the key
        // colour is all that is set. Opaque scenery is drawn too, in black, so it still covers the
        // roles behind it.
        flat.material = Material{};
        flat.material.unlit = true;
        flat.material.look = item.material.look;
        // Alpha is forced to 1: a critter at 0.4 would otherwise blend with what is behind it and
        // could fall below the half-way threshold.
        flat.material.color = glm::vec4(LookMaskColor(item.material.look), 1.0f);
        mask.items.push_back(std::move(flat));
    }
    mask.palette.rim.fill(glm::vec3(0.0f));
    return mask;
}

namespace {
int RoleOfMaskPixel(const uint8_t* p) {
    // The key colours are pure, but the upscale filter blends their edges: the strongest
    // channel over half way decides.
    const int r = p[0], g = p[1], b = p[2];
    const int top = std::max({r, g, b});
    // An even blend of two keys, such as (127, 127, 0), counts as no role. On a tie at 128 or
    // more, red wins over green and green over blue.
    if (top < 128) return 0;
    if (r == top) return int(LookRole::Hazard);
    if (g == top) return int(LookRole::Critter);
    return int(LookRole::Pickup);
}
// CIE L*a*b* (D65) of a shown sRGB colour in 0-255: distances in it follow what the eye tells apart.
glm::dvec3 LabOf(glm::dvec3 srgb) {
    // Undoes the sRGB curve, since the matrix below holds only for linear light.
    auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const glm::dvec3 l(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    const glm::dvec3 xyz(0.4124 * l.r + 0.3576 * l.g + 0.1805 * l.b, 0.2126 * l.r + 0.7152 * l.g + 0.0722 * l.b,
                         0.0193 * l.r + 0.1192 * l.g + 0.9505 * l.b);
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    // Dividing by the white point puts white at 1 on all three axes: (255, 255, 255) gives fy = 1
    // and L = 116 - 16 = 100, with a and b close to 0. Black gives L = 0.
    const double fx = f(xyz.x / 0.95047), fy = f(xyz.y), fz = f(xyz.z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// The pixels `into` accepts that lie within `ring` steps (8-neighbours) of a pixel `from` accepts.
template <class From, class Into>
std::vector<uint8_t> LookBand(const std::vector<uint8_t>& role, glm::ivec2 size, int ring, From from, Into into) {
    // `reached` holds the `from` pixels plus the band so far, while `band` holds only accepted
    // `into` pixels. Growth passes through `into` pixels alone, so a third role blocks it.
    const size_t count = role.size();
    std::vector<uint8_t> reached(count, 0), band(count, 0);
    for (size_t i = 0; i < count; ++i) reached[i] = from(role[i]) ? 1 : 0;
    for (int step = 0; step < ring; ++step) {
        // Each step reads the old state and writes a copy; in place, one left-to-right sweep would
        // run along a whole row. With roles 1 0 0 0 and a ring of 2, the first step adds the
        // second pixel and the next step the third.
        std::vector<uint8_t> next = reached;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const size_t i = size_t(y) * size_t(size.x) + size_t(x);
                if (reached[i] || !into(role[i])) continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Neighbours beyond the picture are skipped, so its border never counts as
                        // an outline.
                        if (nx >= 0 && ny >= 0 && nx < size.x && ny < size.y)
                            near = reached[size_t(ny) * size_t(size.x) + size_t(nx)] != 0;
                    }
                if (near) next[i] = band[i] = 1;
            }
        reached.swap(next);
    }
    return band;
}
}  // namespace

LookMeasure MeasureLook(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& mask, glm::ivec2 size,
                        int ring) {
    LookMeasure out;
    // Negative sides are clamped before the cast, which would turn them into huge counts.
    const size_t count = size_t(std::max(size.x, 0)) * size_t(std::max(size.y, 0));
    // Both buffers need three bytes per pixel; with less, or an empty picture, the default result
    // is returned.
    if (count == 0 || rgb.size() < count * 3 || mask.size() < count * 3) return out;
    std::vector<uint8_t> role(count);
    double total = 0.0;
    for (size_t i = 0; i < count; ++i) {
        role[i] = uint8_t(RoleOfMaskPixel(&mask[i * 3]));
        total += double(rgb[i * 3]) + rgb[i * 3 + 1] + rgb[i * 3 + 2];
    }
    out.meanBrightness = float(total / (3.0 * double(count)));

    // Weighted straight from the stored bytes, so it runs from 0 to 255 and is not linear light.
    auto luma = [&](size_t i) { return 0.2126 * rgb[i * 3] + 0.7152 * rgb[i * 3 + 1] + 0.0722 * rgb[i * 3 + 2]; };
    // A silhouette reads by its edge: the band of the role's pixels within `ring` of its outline
    // against the band of the scene's pixels (no role's) within `ring` outside it.
    for (int r = 1; r < kLookRoles; ++r) {
        RoleContrast& c = out.roles[size_t(r)];
        for (size_t i = 0; i < count; ++i) c.pixels += role[i] == r ? 1 : 0;
        if (c.pixels == 0) continue;
        // Grows from this role into role 0 only, so pixels of other roles are not taken for
        // surroundings.
        const std::vector<uint8_t> outside = LookBand(role, size, ring, [r](int v) { return v == r; },
                                                      [](int v) { return v == 0; });
        // Grows inwards from everything that is not this role, so an edge shared with another role
        // counts as outline here.
        const std::vector<uint8_t> inside = LookBand(role, size, ring, [r](int v) { return v != r; },
                                                     [r](int v) { return v == r; });
        double in = 0.0, around = 0.0;
        glm::dvec3 inColor(0.0), aroundColor(0.0);
        int inCount = 0;
        for (size_t i = 0; i < count; ++i) {
            const glm::dvec3 pixel(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
            if (inside[i]) {
                in += luma(i);
                inColor += pixel;
                ++inCount;
            }
            if (outside[i]) {
                around += luma(i);
                aroundColor += pixel;
                ++c.surroundPixels;
            }
        }
        c.luminance = inCount > 0 ? float(in / inCount) : 0.0f;
        c.surround = c.surroundPixels > 0 ? float(around / c.surroundPixels) : 0.0f;
        const float hi = std::max(c.luminance, c.surround), lo = std::min(c.luminance, c.surround);
        // Runs from 0 to 1: means of 150 and 50 give 100 / 200 = 0.5. The test avoids dividing by
        // zero when both are black.
        c.contrast = hi + lo > 0.0f ? (hi - lo) / (hi + lo) : 0.0f;
        // The colours are averaged first and converted once. Without pixels in both bands there is
        // nothing to compare, and the distance keeps its default.
        if (inCount > 0 && c.surroundPixels > 0)
            c.colorDistance = float(glm::distance(LabOf(inColor / double(inCount)),
                                                  LabOf(aroundColor / double(c.surroundPixels))));
    }
    return out;
}

std::string LookMeasure::ToJson() const {
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "{\"meanBrightness\":%.1f", meanBrightness);
    std::string json = buffer;
    for (int r = 1; r < kLookRoles; ++r) {
        const RoleContrast& c = roles[size_t(r)];
        // A role that is not in the picture gets no entry, so readers must expect missing keys.
        if (c.pixels == 0) continue;
        // The buffer can be reused because its earlier text is already copied into `json`; the
        // closing brace is added only at the return.
        std::snprintf(buffer, sizeof buffer,
                      ",\"%s\":{\"pixels\":%d,\"luminance\":%.1f,\"surround\":%.1f,\"contrast\":%.3f,"
                      "\"deltaE\":%.1f}",
                      std::string(LookRoleName(LookRole(uint8_t(r)))).c_str(), c.pixels, c.luminance, c.surround,
                      c.contrast, c.colorDistance);
        json += buffer;
    }
    return json + "}";
}

}  // namespace brv
