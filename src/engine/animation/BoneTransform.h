#pragma once
// A bone's local transform relative to its parent: translate * rotate * scale.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

struct BoneTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 ToMatrix() const;
};

}  // namespace brv
