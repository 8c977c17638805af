/*
 * Keeps a corner and a size, from which the far corner, centre, hit test, overlap and bounding box
 * are computed on demand.
 */
#pragma once
// An axis-aligned rectangle of the interface in screen pixels, origin bottom left.
#include <glm/glm.hpp>
#include <algorithm>

namespace brv {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Centre() const { return min + size * 0.5f; }
    // The max edges are left out, so a point on the edge between two touching rectangles hits only
    // one.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 lo = glm::max(min, o.min), hi = glm::min(Max(), o.Max());
        // Rectangles that do not overlap give size 0, which contains no point.
        return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
    }
    UiRect Union(const UiRect& o) const {
        const glm::vec2 lo = glm::min(min, o.min), hi = glm::max(Max(), o.Max());
        return {lo, hi - lo};
    }
};

}  // namespace brv
