/*
 * Supplies collider descriptions, rotations and stepping helpers so that physics tests can set up
 * a PhysicsWorld in a few lines. The builders fill in only the fields their shape needs and leave
 * the rest at their defaults.
 */
#pragma once
// Small builders shared by the physics tests.
#include "engine/physics/PhysicsWorld.h"
#include <glm/gtc/quaternion.hpp>

namespace brv::physics_test {

// Bit n of a mask selects layer n.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kStep = 1.0f / 60.0f;
// glm's quaternion constructor takes w first, so this is the identity.
inline const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

inline ColliderDesc Box(glm::vec3 size, int layer = 0, uint64_t user = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.layer = layer;
    d.userData = user;
    return d;
}

inline ColliderDesc Sphere(float radius, int layer = 0, uint64_t user = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.layer = layer;
    d.userData = user;
    return d;
}

// The height runs from tip to tip, round ends included.
inline ColliderDesc Capsule(float radius, float height, int layer = 0, uint64_t user = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.layer = layer;
    d.userData = user;
    return d;
}

inline ColliderDesc Trigger(ColliderDesc d) {
    d.isTrigger = true;
    return d;
}

inline glm::quat AroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

inline glm::vec3 PositionOf(const PhysicsWorld& world, BodyId id) {
    glm::vec3 p(0.0f);
    glm::quat r;
    world.GetTransform(id, p, r);
    return p;
}

inline void StepFor(PhysicsWorld& world, float seconds) {
    // Adding 0.5 rounds to the nearest step, because a quotient just under 30 would otherwise be
    // cut to 29.
    int steps = int(seconds / kStep + 0.5f);
    for (int i = 0; i < steps; ++i) world.Step(kStep);
}

}  // namespace brv::physics_test
