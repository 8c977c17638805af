#pragma once
// Bones in parent-before-child order with their bind (rest) local transforms.
// Animation clips refer to bones by name or by a slash-separated path ending in the name.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/BoneTransform.h"

namespace brv {

struct Bone {
    std::string name;
    int parent = -1;  // -1 for a root
    BoneTransform bind;
};

class Skeleton {
public:
    // Returns the new bone's index, or -1 (nothing added) for an empty or duplicate name,
    // a name containing '/', or a parent that is not an existing bone (-1 means root).
    int AddBone(std::string name, int parent, const BoneTransform& bind = {});

    int BoneCount() const { return static_cast<int>(bones.size()); }
    const Bone& GetBone(int index) const { return bones[static_cast<size_t>(index)]; }
    const std::vector<Bone>& Bones() const { return bones; }

    // "RightHand" finds the bone by name; "Spine/RightArm/RightHand" also requires the
    // ancestors just above it to match, nearest last. -1 when not found.
    int FindBone(std::string_view nameOrPath) const;
    // True when ancestor is bone itself or any of its parents.
    bool IsInHierarchy(int bone, int ancestor) const;
    // Root-first path of names, "Hips/Spine/RightArm".
    std::string PathOf(int bone) const;

private:
    std::vector<Bone> bones;
    std::unordered_map<std::string, int> byName;
};

}  // namespace brv
