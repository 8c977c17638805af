/*
 * Builds the bind pose of a skeleton and composes local transforms into model-space matrices. The
 * overload that fills a caller's vector does the work, so a vector kept between calls can reuse
 * its storage.
 */
#include "engine/animation/Pose.h"

namespace brv {

Pose Pose::Bind(const Skeleton& skeleton) {
    Pose pose;
    pose.locals.reserve(skeleton.Bones().size());
    for (const Bone& bone : skeleton.Bones()) pose.locals.push_back(bone.bind);
    return pose;
}

std::vector<glm::mat4> Pose::WorldMatrices(const Skeleton& skeleton) const {
    std::vector<glm::mat4> out;
    WorldMatrices(skeleton, out);
    return out;
}

void Pose::WorldMatrices(const Skeleton& skeleton, std::vector<glm::mat4>& out) const {
    const std::vector<Bone>& bones = skeleton.Bones();
    out.resize(bones.size());
    // Parents come before children, so one forward pass composes the chain.
    for (size_t i = 0; i < bones.size(); ++i) {
        const glm::mat4 local = (i < locals.size() ? locals[i] : bones[i].bind).ToMatrix();
        const int parent = bones[i].parent;
        // For a child of bone 0, out[0] is already final and is multiplied on the left.
        out[i] = parent < 0 ? local : out[static_cast<size_t>(parent)] * local;
    }
}

}  // namespace brv
