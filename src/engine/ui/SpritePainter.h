#pragma once
// Tools for painting the atlas's sprites: signed distances in pixels (negative inside), and a
// pixel that shapes are laid over one after the other. Icons in colour are painted with these
// by painters of their own (StoreIcons.cpp: the store's wares).
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brv::paint {

inline float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

inline float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float Line(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

inline float Shape(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A star of `points` tips between two radii, the first tip straight up.
inline float Star(glm::vec2 p, glm::vec2 centre, int points, float outer, float inner, float turn = 0.0f) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(90.0f + turn + 180.0f * float(i) / float(points));
        const float r = i % 2 ? inner : outer;
        v.push_back(centre + glm::vec2(r * std::cos(a), r * std::sin(a)));
    }
    return Shape(p, v);
}

inline float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

// Straight colour and coverage; shapes go over what is there.
struct Pixel {
    glm::vec4 c{0.0f};
    void Over(glm::vec3 rgb, float a) {
        if (a <= 0.0f) return;
        const float out = a + c.a * (1.0f - a);
        const glm::vec3 mixed = (rgb * a + glm::vec3(c) * c.a * (1.0f - a)) / out;
        c = glm::vec4(mixed, out);
    }
    // A shape with a dark rim `rim` pixels wide around it, so it reads on any background.
    void Fill(float d, glm::vec3 rgb, float rim = 0.0f) {
        if (rim > 0.0f) Over(glm::vec3(0.08f, 0.07f, 0.1f), Coverage(d - rim));
        Over(rgb, Coverage(d));
    }
};

// Where painters put their sprites: `paint` gives the colour and coverage at a point relative
// to the sprite's centre (y up), in pixels.
class SpriteSheet {
public:
    virtual ~SpriteSheet() = default;
    virtual void AddColoured(const std::string& name, glm::ivec2 size,
                             const std::function<glm::vec4(glm::vec2)>& paint) = 0;
};

// The store's wares: upgrades, potions, trinkets, outfits.
void PaintStoreIcons(SpriteSheet& sheet);

}  // namespace brv::paint
