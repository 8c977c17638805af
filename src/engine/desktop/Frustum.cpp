/*
 * Takes the six clip planes straight out of the rows of a matrix and tests spheres against them.
 */
#include "engine/desktop/Frustum.h"

namespace brv {

Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // A point is in view when x, y and z each lie between -w and w, so each plane is the w row
    // plus or minus another row.
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes) {
        float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::IntersectsSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace brv
