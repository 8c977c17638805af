/*
 * Converts between Euler angles in degrees, quaternions and look directions. QuatFromEuler and
 * EulerFromQuat share the order y * x * z, so a change to one must be matched in the other.
 */
#include "core/Rotation.h"

#include <cmath>

namespace brv {

glm::quat AngleAxis(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

glm::quat QuatFromEuler(glm::vec3 d) {
    const glm::quat qx = AngleAxis(d.x, {1, 0, 0});
    const glm::quat qy = AngleAxis(d.y, {0, 1, 0});
    const glm::quat qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(glm::quat q) {
    // R = Ry * Rx * Rz. Row/column picks follow from that product.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    // Near a sine of 1 or -1 both arguments of the two atan2 calls approach zero, and y and z turn
    // about the same line, so only their combination is defined.
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold z into y.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float deg = glm::degrees(radians);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself; folding it to 0 keeps the result
        // below 360.
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    // A direction without length cannot be normalised, so it gives the identity.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // Forward parallel to up leaves no sideways axis, so world z stands in for up; if forward lies
    // along z as well, x is taken directly.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace brv
