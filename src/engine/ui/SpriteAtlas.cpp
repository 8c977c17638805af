#include "engine/ui/SpriteAtlas.h"

#include "engine/ui/FeatIcons.h"
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brv {
namespace {
constexpr int kAtlas = 1024;  // room for the screens' icons

// Signed distances (negative inside) in pixels, sampled at pixel centres; coverage follows
// from them with one pixel of smoothing.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    // q is measured from the centre of the corner arc. With half 23 and radius 12, the point (23,
    // 0) gives q = (12, -11) and distance 12 + 0 - 12 = 0, exactly on the edge.
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping h to the ends gives the stroke round caps; a and b must differ, or the division is
    // by zero.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that a horizontal ray from p crosses flips the sign, so an odd number of
        // crossings leaves it negative, meaning inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A distance of -0.5 or less is fully covered, 0 is half covered, and 0.5 or more is empty.
float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }
}  // namespace

SpriteAtlas::SpriteAtlas(bool paintPixels) {
    image.size = {kAtlas, kAtlas};
    image.channels = 4;
    if (paintPixels) image.pixels.assign(size_t(kAtlas) * kAtlas * 4, 0);
    image.version = 1;
    glm::ivec2 cursor{1, 1};
    int rowHeight = 0;
    // `shade` gives (coverage, brightness) at a point relative to the sprite's centre (y up).
    // `paint` gives the colour (r, g, b, alpha) at a point relative to the sprite's centre (y up).
    auto addColour = [&](const std::string& name, glm::ivec2 size, glm::vec4 border,
                         const std::function<glm::vec4(glm::vec2)>& paint) {
        if (cursor.x + size.x + 1 > kAtlas) {
            cursor = {1, cursor.y + rowHeight + 2};
            rowHeight = 0;
        }
        SpriteInfo s;
        s.origin = cursor;
        s.size = size;
        s.border = border;
        // Half a texel in, so filtering at the edges stays inside the sprite.
        s.uvMin = (glm::vec2(cursor) + 0.5f) / float(kAtlas);
        s.uvMax = (glm::vec2(cursor + size) - 0.5f) / float(kAtlas);
        const glm::vec2 centre = glm::vec2(size) * 0.5f;
        for (int y = 0; y < size.y && paintPixels; ++y)
            for (int x = 0; x < size.x; ++x) {
                const glm::vec2 p(float(x) + 0.5f - centre.x, centre.y - (float(y) + 0.5f));
                const glm::vec4 v = glm::clamp(paint(p), glm::vec4(0.0f), glm::vec4(1.0f));
                uint8_t* px = &image.pixels[(size_t(cursor.y + y) * kAtlas + size_t(cursor.x + x)) * 4];
                for (int c = 0; c < 4; ++c) px[c] = uint8_t(std::lround(v[c] * 255.0f));
            }
        sprites[name] = s;
        cursor.x += size.x + 2;
        rowHeight = std::max(rowHeight, size.y);
    };
    // `shade` gives (coverage, brightness): white sprites that a widget's colour tints.
    auto add = [&](const std::string& name, glm::ivec2 size, glm::vec4 border,
                   const std::function<glm::vec2(glm::vec2)>& shade) {
        addColour(name, size, border, [&](glm::vec2 p) {
            const glm::vec2 v = shade(p);
            return glm::vec4(v.y, v.y, v.y, v.x);
        });
    };
    const auto solid = [](float distance) { return glm::vec2(Coverage(distance), 1.0f); };

    add("white", {4, 4}, {}, [](glm::vec2) { return glm::vec2(1.0f); });
    // A frame lit from above: a little brighter at the top, a soft rim at the edge.
    add("frame", {48, 48}, {16, 16, 16, 16}, [](glm::vec2 p) {
        const float d = RoundedBox(p, {23.0f, 23.0f}, 12.0f);
        const float light = 0.86f + 0.14f * (p.y + 24.0f) / 48.0f;
        const float rim = d > -2.5f ? 0.8f : 1.0f;
        return glm::vec2(Coverage(d), light * rim);
    });
    add("frame_outline", {48, 48}, {16, 16, 16, 16}, [&](glm::vec2 p) {
        const float d = RoundedBox(p, {23.0f, 23.0f}, 12.0f);
        return solid(std::max(d, -d - 3.0f));
    });
    add("bar", {32, 16}, {8, 0, 8, 0}, [&](glm::vec2 p) { return solid(RoundedBox(p, {15.0f, 7.0f}, 7.0f)); });
    add("disc", {64, 64}, {}, [&](glm::vec2 p) { return solid(glm::length(p) - 31.0f); });
    add("ring", {64, 64}, {}, [&](glm::vec2 p) {
        const float d = glm::length(p) - 31.0f;
        return solid(std::max(d, -d - 6.0f));
    });
    add("knob", {48, 48}, {}, [](glm::vec2 p) {
        const float d = glm::length(p) - 23.0f;
        return glm::vec2(Coverage(d), d > -4.0f ? 0.75f : 1.0f);
    });
    add("check", {48, 48}, {}, [&](glm::vec2 p) {
        return solid(std::min(Segment(p, {-15, 1}, {-5, -11}, 7.0f), Segment(p, {-5, -11}, {16, 13}, 7.0f)));
    });
    add("cross", {48, 48}, {}, [&](glm::vec2 p) {
        return solid(std::min(Segment(p, {-14, -14}, {14, 14}, 7.0f), Segment(p, {-14, 14}, {14, -14}, 7.0f)));
    });
    add("arrow", {48, 48}, {}, [&](glm::vec2 p) { return solid(Polygon(p, {{-12, -18}, {18, 0}, {-12, 18}})); });
    add("arrow_left", {48, 48}, {}, [&](glm::vec2 p) { return solid(Polygon(p, {{12, 18}, {-18, 0}, {12, -18}})); });
    add("arrow_up", {48, 48}, {}, [&](glm::vec2 p) { return solid(Polygon(p, {{-18, -12}, {18, -12}, {0, 18}})); });
    add("arrow_down", {48, 48}, {}, [&](glm::vec2 p) { return solid(Polygon(p, {{18, 12}, {-18, 12}, {0, -18}})); });
    // A hand pointing up, for swipe hints: the index finger, the palm with the folded fingers
    // a shade darker, the thumb at its side.
    add("finger", {64, 64}, {}, [&](glm::vec2 p) {
        const float index = Segment(p, {-4, -4}, {-4, 22}, 11.0f);
        const float palm = RoundedBox(p - glm::vec2(3, -15), {14.0f, 13.0f}, 6.0f);
        const float knuckles = std::min({glm::length(p - glm::vec2(5, 0)) - 5.5f, glm::length(p - glm::vec2(13, -2)) - 5.0f});
        const float thumb = Segment(p, {-12, -14}, {-20, -2}, 9.0f);
        const float d = std::min({index, palm, knuckles, thumb});
        const float shade = index <= 0.0f ? 1.0f : (knuckles <= 0.0f || palm <= -3.0f ? 0.9f : 0.8f);
        return glm::vec2(Coverage(d), d > -2.0f ? 0.55f : shade);
    });
    add("star", {48, 48}, {}, [&](glm::vec2 p) {
        std::vector<glm::vec2> v;
        for (int i = 0; i < 10; ++i) {
            const float a = glm::radians(90.0f + 36.0f * float(i));
            const float r = i % 2 ? 9.5f : 22.0f;
            v.push_back({r * std::cos(a), r * std::sin(a) - 1.0f});
        }
        return solid(Polygon(p, v));
    });
    // A speech bubble: a rounded body with a tail at its lower left.
    add("bubble", {48, 48}, {}, [&](glm::vec2 p) {
        const float body = RoundedBox(p - glm::vec2(0.0f, 4.0f), {21.0f, 15.0f}, 9.0f);
        const float tail = Polygon(p, {{-14, -6}, {-17, -21}, {-2, -6}});
        return solid(std::min(body, tail));
    });
    add("gem", {48, 48}, {}, [](glm::vec2 p) {
        const float d = Polygon(p, {{0, -21}, {19, 4}, {11, 14}, {-11, 14}, {-19, 4}});
        return glm::vec2(Coverage(d), p.y > 4.0f ? 1.0f : 0.8f);
    });
    // The run display's icons: read at a glance, so bold shapes with a little shading.
    add("sword", {48, 48}, {}, [](glm::vec2 p) {
        // Blade up and to the right, cross-guard, grip and pommel.
        const glm::vec2 d(0.7071f, 0.7071f), n(-0.7071f, 0.7071f);
        const glm::vec2 q(glm::dot(p, d), glm::dot(p, n));  // along the blade, across it
        const float blade = Polygon(q, {{-4, -4.5f}, {19, -4.5f}, {25, 0}, {19, 4.5f}, {-4, 4.5f}});
        const float guard = RoundedBox(q - glm::vec2(-6.0f, 0.0f), {2.5f, 12.0f}, 2.0f);
        const float grip = RoundedBox(q - glm::vec2(-14.0f, 0.0f), {6.0f, 2.8f}, 1.5f);
        const float pommel = glm::length(q - glm::vec2(-22.0f, 0.0f)) - 4.0f;
        const float d1 = std::min(std::min(blade, guard), std::min(grip, pommel));
        const float shade = blade <= 0.0f ? (q.y > 0.0f ? 1.0f : 0.78f) : 0.85f;
        return glm::vec2(Coverage(d1), shade);
    });
    add("shield", {48, 48}, {}, [](glm::vec2 p) {
        const std::vector<glm::vec2> outline = {{-19, 19}, {19, 19}, {19, 2}, {12, -12}, {0, -22}, {-12, -12}, {-19, 2}};
        const float d = Polygon(p, outline);
        // A rim and a cross on the face.
        const float cross = std::min(RoundedBox(p - glm::vec2(0, 1), {2.5f, 15.0f}, 1.0f),
                                     RoundedBox(p - glm::vec2(0, 6), {12.0f, 2.5f}, 1.0f));
        const float shade = d > -3.5f ? 0.72f : cross <= 0.0f ? 0.72f : p.x < 0.0f ? 1.0f : 0.88f;
        return glm::vec2(Coverage(d), shade);
    });
    const auto crystal = [](glm::vec2 p, bool lit) {
        const float d = Polygon(p, {{0, 22}, {13, 6}, {8, -20}, {-8, -20}, {-13, 6}});
        if (!lit) return glm::vec2(Coverage(std::max(d, -d - 3.5f)), 1.0f);  // an empty socket: outline
        const float facet = p.x > 0.0f ? 0.8f : 1.0f;
        return glm::vec2(Coverage(d), p.y > 6.0f ? facet : facet * 0.9f);
    };
    add("mana_collected", {48, 48}, {}, [crystal](glm::vec2 p) { return crystal(p, true); });
    add("mana_empty", {48, 48}, {}, [crystal](glm::vec2 p) { return crystal(p, false); });
    add("pause", {48, 48}, {}, [](glm::vec2 p) {
        const float d = std::min(RoundedBox(p - glm::vec2(-8, 0), {5.0f, 17.0f}, 2.0f),
                                 RoundedBox(p - glm::vec2(8, 0), {5.0f, 17.0f}, 2.0f));
        return glm::vec2(Coverage(d), 1.0f);
    });
    add("coin", {48, 48}, {}, [](glm::vec2 p) {
        const float r = glm::length(p);
        const float d = r - 21.0f;
        const float shade = r > 16.0f ? 0.78f : (p.x + p.y > 0.0f ? 1.0f : 0.9f);
        return glm::vec2(Coverage(d), shade);
    });
    // The store's icons come through its painters' sheet, in their own colours like the feats'.
    struct Sheet : paint::SpriteSheet {
        std::function<void(const std::string&, glm::ivec2, const std::function<glm::vec4(glm::vec2)>&)> put;
        void AddColoured(const std::string& name, glm::ivec2 size,
                         const std::function<glm::vec4(glm::vec2)>& colour) override {
            put(name, size, colour);
        }
    } sheet;
    sheet.put = [&](const std::string& name, glm::ivec2 size, const std::function<glm::vec4(glm::vec2)>& colour) {
        addColour(name, size, {}, colour);
    };
    paint::PaintStoreIcons(sheet);
    DrawFeatIcons([&](const std::string& name, glm::ivec2 size, const IconPaint& paint) {
        addColour(name, size, {}, paint);
    });
}

const SpriteAtlas& SpriteAtlas::Default() {
    static const SpriteAtlas atlas(false);
    return atlas;
}

const UiImage& SpriteAtlas::Image() const {
    // Painting the icons is most of a headless start-up, and only a window shows them: the
    // pixels come from a second pass of the same layout, made the first time they are wanted.
    static const SpriteAtlas painted(true);
    return painted.image;
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    // std::less<> lets the map search by string_view without building a string. The result points
    // into the map, so it lives as long as the atlas.
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : sprites) names.push_back(name);
    return names;
}

}  // namespace brv
