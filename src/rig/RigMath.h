#pragma once
// Vector helpers of the rig set-up: cardinal axes, axis tripods and mirrors.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv::rig {

// Right, up, forward, left, down, back; the one nearest the vector, forward for a zero vector.
glm::vec3 NearestCardinalAxis(glm::vec3 v);
// Forward along f; right = up-hint x forward; up = forward x right.
struct Tripod {
    glm::vec3 right, up, forward;
};
Tripod MakeTripod(glm::vec3 forward, glm::vec3 upHint);
glm::vec3 Mirror(glm::vec3 p, glm::vec3 normal);
// Zero within a relative tolerance of 1e-6 of the larger value, and at least 8 float epsilons.
bool NearlyZero(float value, float scale = 1.0f);
// Degrees between (next - at) and (at - previous); 0 for a zero-length leg.
float BendAngle(glm::vec3 previous, glm::vec3 at, glm::vec3 next);
// The rotation whose forward is f and whose up is as near u as it can be.
glm::quat LookFrame(glm::vec3 forward, glm::vec3 up);

}  // namespace brv::rig
