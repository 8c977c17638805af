#pragma once
// Geometry on the ground plane: points are read as (x, z), their height is ignored.
#include <glm/glm.hpp>

namespace brv {

struct MathUtils {
    // Distance from `point` to closestPoint = start + t (end - start), t projected from `point`
    // and clamped to [0, 1] when `segmentClamp` is set. A zero-length segment has no direction:
    // the result is NaN, so it never compares as near anything.
    static float DistanceFromPointToLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, bool segmentClamp,
                                         glm::vec3& closestPoint);
    static float DistanceFromPointToLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, bool segmentClamp);

    // True when the segment start-end passes within `dist` of `point`.
    static bool DoesPointGoNearLine(glm::vec3 start, glm::vec3 end, glm::vec3 point, float dist);

    // Rounds halves to the nearest even whole number (0.5 -> 0, 1.5 -> 2).
    static int RoundToEven(float value);
};

}  // namespace brv
