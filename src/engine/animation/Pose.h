#pragma once
// Local transforms of every bone of one skeleton, as the animator samples them.
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/BoneTransform.h"
#include "engine/animation/Skeleton.h"

namespace brv {

struct Pose {
    std::vector<BoneTransform> locals;  // one per bone, skeleton order

    static Pose Bind(const Skeleton& skeleton);

    // Model-space matrix of every bone (parent world * local). Bones missing from locals use
    // their bind transform.
    std::vector<glm::mat4> WorldMatrices(const Skeleton& skeleton) const;
    void WorldMatrices(const Skeleton& skeleton, std::vector<glm::mat4>& out) const;
};

}  // namespace brv
