/*
 * Turns loosely given directions into unit axes, mirrored vectors, angles and rotations. The
 * functions keep no state between calls. Vectors shorter than 1e-5 become zero in SafeNormalize,
 * so degenerate input gives a zero vector or a fallback rather than NaN.
 */
#include "rig/RigMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brv::rig {

glm::vec3 NearestCardinalAxis(glm::vec3 v) {
    const float length = glm::length(v);
    const glm::vec3 n = length < 1e-5f ? glm::vec3(0.0f) : v / length;
    static const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    glm::vec3 best(0, 0, 1);
    float bestDot = glm::dot(n, best);
    // Only a strictly larger dot replaces the best, so ties keep the earlier axis: (1, 1, 0) gives
    // right, not up.
    for (const glm::vec3& a : axes) {
        const float d = glm::dot(n, a);
        if (d > bestDot) {
            bestDot = d;
            best = a;
        }
    }
    return best;
}

static glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 1e-5f ? glm::vec3(0.0f) : v / length;
}

Tripod MakeTripod(glm::vec3 forward, glm::vec3 upHint) {
    Tripod t;
    t.forward = SafeNormalize(forward);
    // An up-hint parallel to forward leaves right, and therefore up, zero; LookFrame has a
    // fallback for that case.
    t.right = SafeNormalize(glm::cross(upHint, t.forward));
    t.up = glm::cross(t.forward, t.right);
    return t;
}

glm::vec3 Mirror(glm::vec3 p, glm::vec3 normal) {
    const glm::vec3 n = SafeNormalize(normal);
    // A zero normal returns p unchanged; p (3, 1, 0) with normal (2, 0, 0) gives (-3, 1, 0).
    return p - 2.0f * glm::dot(p, n) * n;
}

bool NearlyZero(float value, float scale) {
    // At scale 1 the tolerance is 1e-6, so a squared distance passes as zero below about a
    // thousandth of a unit.
    const float tolerance = std::max(1e-6f * std::abs(scale), 8.0f * std::numeric_limits<float>::epsilon());
    return std::abs(value) <= tolerance;
}

float BendAngle(glm::vec3 previous, glm::vec3 at, glm::vec3 next) {
    const glm::vec3 a = next - at;
    const glm::vec3 b = at - previous;
    const double lengths = double(glm::length(a)) * double(glm::length(b));
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const double c = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    return float(std::acos(c) * 57.29577951308232);
}

glm::quat LookFrame(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 f = SafeNormalize(forward);
    if (glm::length(f) == 0.0f) return glm::quat(1, 0, 0, 0);
    glm::vec3 r = SafeNormalize(glm::cross(up, f));
    // With up parallel to f, world Y stands in, or X when f is within about 26 degrees of Y.
    if (glm::length(r) == 0.0f) r = SafeNormalize(glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f));
    const glm::vec3 u = glm::cross(f, r);
    // The columns must stay orthonormal and right-handed, since quat_cast expects a pure rotation.
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace brv::rig
