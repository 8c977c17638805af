#pragma once
// Rotations as the game authors them: Euler angles in degrees, applied z, then x, then y
// about fixed axes (so q = qy * qx * qz). Rotating +z by (0, 90, 0) turns it into +x (East).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

glm::quat QuatFromEuler(glm::vec3 degrees);
inline glm::quat QuatFromEuler(float x, float y, float z) { return QuatFromEuler(glm::vec3(x, y, z)); }
// Angles in [0, 360), such that QuatFromEuler(EulerFromQuat(q)) turns like q.
glm::vec3 EulerFromQuat(glm::quat q);
// Rotation of `degrees` about an axis through the origin.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

inline glm::vec3 Forward(glm::quat q) { return q * glm::vec3(0, 0, 1); }
inline glm::vec3 Right(glm::quat q) { return q * glm::vec3(1, 0, 0); }
inline glm::vec3 Up(glm::quat q) { return q * glm::vec3(0, 1, 0); }

// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));

}  // namespace brv
