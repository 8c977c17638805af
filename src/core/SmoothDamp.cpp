/*
 * Moves a value or a vector one time step towards a target, with the caller's velocity carrying
 * the motion from call to call. Both overloads take the same steps: limit the distance, advance
 * the damped spring, then stop at the target if the step went past it. The vector form works on
 * whole lengths instead of calling the scalar form per axis, which keeps the direction when the
 * speed is limited.
 */
#include "core/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brv {

// The usual rational approximation of the spring's exponential decay.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    // No time has passed, so the velocity stays untouched, and the division by dt below is never
    // reached with zero.
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    // With current 0, target 10, smoothTime 0.5 and maxSpeed 4, the change is limited to -2 and
    // the spring aims at 2 for this step.
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    // temp must be computed from the old velocity first, since the result below uses it too.
    velocity = (velocity - omega * temp) * decay;
    float result = limitedTarget + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // result was just set to target, so this leaves a velocity of zero.
        velocity = (result - target) / dt;
    }
    return result;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float maxSpeed,
                     float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    // Scaling keeps the direction: (3, 4, 0) with a limit of 2.5 becomes (1.5, 2, 0).
    if (length > maxChange && length > 0.0f) change *= maxChange / length;
    const glm::vec3 limitedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = limitedTarget + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

}  // namespace brv
