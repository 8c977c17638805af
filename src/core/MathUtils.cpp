/*
 * Projects points onto lines in the (x, z) plane and rounds numbers; the shorter distance overload
 * and the nearness test both rely on the first function.
 */
#include "core/MathUtils.h"

#include <cmath>
#include <limits>

namespace brv {

float MathUtils::DistanceFromPointToLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, bool segmentClamp,
                                         glm::vec3& closestPoint) {
    const glm::vec2 a(start.x, start.z);
    const glm::vec2 b(end.x, end.z);
    const glm::vec2 p(point.x, point.z);
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) {
        closestPoint = start;
        return std::numeric_limits<float>::quiet_NaN();
    }
    // From (0, 0, 0) to (4, 2, 0) with point (3, 9, 2), t = 12 / 16 = 0.75, the closest point is
    // (3, 1.5, 0) and the distance is 2.
    float t = glm::dot(ab, p - a) / lengthSquared;
    if (segmentClamp) t = glm::clamp(t, 0.0f, 1.0f);
    const glm::vec2 c = a + t * ab;
    closestPoint = glm::vec3(c.x, start.y + t * (end.y - start.y), c.y);
    return glm::length(p - c);
}

float MathUtils::DistanceFromPointToLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, bool segmentClamp) {
    glm::vec3 ignored;
    return DistanceFromPointToLine(start, end, point, segmentClamp, ignored);
}

bool MathUtils::DoesPointGoNearLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, float dist) {
    // A zero-length segment yields NaN, which makes this comparison false.
    return DistanceFromPointToLine(start, end, point, true) <= dist;
}

// Relies on the default floating-point rounding mode, which nearbyint follows.
int MathUtils::RoundToEven(float value) { return int(std::nearbyint(value)); }

}  // namespace brv
