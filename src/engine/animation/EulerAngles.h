#pragma once
// Euler angles in degrees, applied z first, then x, then y: q = qy * qx * qz.
// Animation channels author rotations this way; blending happens on the quaternions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Inverse of EulerToQuat: x in [-90, 90], y and z in (-180, 180]. At x = +-90 z is 0.
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace brv
