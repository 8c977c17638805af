#pragma once
// A small biped shared by the animation tests, and helpers to read poses back as Euler angles.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Rotation.h"
#include "engine/animation/Skeleton.h"

namespace brv::animtest {

enum RigBone {
    Hips, LeftThigh, LeftShin, RightThigh, RightShin, Spine,
    RightShoulder, RightElbow, RightHand, LeftShoulder, Head,
};

inline BoneTransform At(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    BoneTransform t;
    t.position = position;
    t.rotation = QuatFromEuler(eulerDegrees);
    return t;
}

inline Skeleton MakeBiped() {
    Skeleton s;
    s.AddBone("Hips", -1, At({0, 1, 0}));
    s.AddBone("LeftThigh", Hips, At({-0.1f, 0, 0}));
    s.AddBone("LeftShin", LeftThigh, At({0, -0.5f, 0}));
    s.AddBone("RightThigh", Hips, At({0.1f, 0, 0}));
    s.AddBone("RightShin", RightThigh, At({0, -0.5f, 0}));
    s.AddBone("Spine", Hips, At({0, 0.2f, 0}));
    s.AddBone("RightShoulder", Spine, At({0.2f, 0.3f, 0}, {0, 45, 0}));  // bind turned, to test partial channels
    s.AddBone("RightElbow", RightShoulder, At({0.3f, 0, 0}));
    s.AddBone("RightHand", RightElbow, At({0.25f, 0, 0}));
    s.AddBone("LeftShoulder", Spine, At({-0.2f, 0.3f, 0}));
    s.AddBone("Head", Spine, At({0, 0.4f, 0}));
    return s;
}

// Quaternions equal as rotations (q and -q are the same turn).
inline ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-4f) {
    const float d = std::abs(glm::dot(a, b));
    if (d > 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

inline ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::vec3& eulerDegrees) {
    return SameRotation(a, QuatFromEuler(eulerDegrees));
}

}  // namespace brv::animtest
