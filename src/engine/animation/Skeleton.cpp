/*
 * Holds bones in an array where a parent's index is lower than its children's, with a map from
 * name to index beside it. AddBone is what keeps both in step and refuses anything that would
 * break that order. The lookups rely on it: a walk up the parents must end at -1.
 */
#include "engine/animation/Skeleton.h"

namespace brv {

int Skeleton::AddBone(std::string name, int parent, const BoneTransform& bind) {
    if (name.empty() || name.find('/') != std::string::npos) return -1;
    // The new bone's own index is refused too, so no cycle can form.
    if (parent < -1 || parent >= BoneCount()) return -1;
    if (byName.count(name) != 0) return -1;
    const int index = BoneCount();
    // The map takes its copy before the next line moves the name away.
    byName.emplace(name, index);
    bones.push_back(Bone{std::move(name), parent, bind});
    return index;
}

int Skeleton::FindBone(std::string_view nameOrPath) const {
    const size_t lastSlash = nameOrPath.rfind('/');
    const std::string_view name = lastSlash == std::string_view::npos ? nameOrPath : nameOrPath.substr(lastSlash + 1);
    auto found = byName.find(std::string(name));
    if (found == byName.end()) return -1;
    if (lastSlash == std::string_view::npos) return found->second;

    // Walk the path backwards against the parent chain.
    int bone = bones[static_cast<size_t>(found->second)].parent;
    // For "Spine/RightArm/RightHand" the parent must be RightArm and its parent Spine; whatever
    // lies above Spine is not checked.
    std::string_view rest = nameOrPath.substr(0, lastSlash);
    while (!rest.empty()) {
        const size_t slash = rest.rfind('/');
        const std::string_view segment = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (bone < 0 || bones[static_cast<size_t>(bone)].name != segment) return -1;
        bone = bones[static_cast<size_t>(bone)].parent;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
    }
    return found->second;
}

bool Skeleton::IsInHierarchy(int bone, int ancestor) const {
    if (ancestor < 0 || ancestor >= BoneCount()) return false;
    while (bone >= 0 && bone < BoneCount()) {
        if (bone == ancestor) return true;
        bone = bones[static_cast<size_t>(bone)].parent;
    }
    return false;
}

std::string Skeleton::PathOf(int bone) const {
    std::string path;
    // An index out of range skips the loop and gives an empty path.
    while (bone >= 0 && bone < BoneCount()) {
        const std::string& name = bones[static_cast<size_t>(bone)].name;
        path = path.empty() ? name : name + "/" + path;
        bone = bones[static_cast<size_t>(bone)].parent;
    }
    return path;
}

}  // namespace brv
