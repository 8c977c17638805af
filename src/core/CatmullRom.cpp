/*
 * Finds one point of the curve by spreading t over count - 3 spans and blending the four points
 * around the chosen span.
 */
#include "core/CatmullRom.h"

#include <algorithm>
#include <cmath>

namespace brv {

glm::vec3 CatmullRom(const std::vector<glm::vec3>& pts, float t) {
    const int count = int(pts.size());
    if (count < 4) return glm::vec3(0.0f);
    const float s = float(count - 3) * t;
    // At t = 1 the cap keeps the last span with u = 1: 6 points give s = 3, a = 2 and the result
    // pts[4].
    const int a = std::min(int(std::floor(s)), count - 4);
    const float u = s - float(a);
    const glm::vec3& p0 = pts[size_t(std::max(a, 0))];
    const glm::vec3& p1 = pts[size_t(a + 1)];
    const glm::vec3& p2 = pts[size_t(a + 2)];
    const glm::vec3& p3 = a + 3 < count ? pts[size_t(a + 3)] : pts[size_t(a + 2)];
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (u * u) +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (u * u * u));
}

}  // namespace brv
