/*
 * Composes the matrix by scaling the rotation's columns, which applies scale first, then rotation.
 */
#include "engine/animation/BoneTransform.h"

namespace brv {

glm::mat4 BoneTransform::ToMatrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

}  // namespace brv
