#pragma once
// Critically damped smoothing towards a target: a spring with smoothing time T that arrives
// without overshoot, keeping its velocity between calls and limited to a top speed.
#include <glm/glm.hpp>

namespace brv {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float maxSpeed,
                     float dt);

}  // namespace brv
