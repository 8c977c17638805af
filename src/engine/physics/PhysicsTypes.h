#pragma once
// Plain data the physics world takes and gives back. No scene types: the scene's collider
// components own bodies through BodyId and keep their own pointer in userData.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace brv {

// Handle to a body. The generation makes a destroyed body's id read dead forever, even after
// its slot is reused. A default id is never alive.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

enum class ColliderShape { Box, Sphere, Capsule };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{1.0f};      // box: full extents
    float radius = 0.5f;       // sphere and capsule
    float height = 2.0f;       // capsule: total height including the caps, along its axis
    int direction = 1;         // capsule: its axis, 0 x, 1 y, 2 z
    glm::vec3 center{0.0f};    // offset in the body's local frame (scaled with the body)
    bool isTrigger = false;
    int layer = 0;             // 0..31, clamped
    uint64_t userData = 0;     // the owner; opaque to physics
};

// Rigid body settings. Drag is per second: velocity decays as exp(-drag * t).
struct RigidBodyDesc {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool continuousCollision = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
};

enum class ForceMode {
    Force,           // newtons, over the next step, scaled by 1 / mass
    Impulse,         // newton-seconds, applied now, scaled by 1 / mass
    VelocityChange,  // metres per second, applied now, mass ignored
    Acceleration,    // metres per second squared, over the next step, mass ignored
};

struct Hit {
    BodyId body;
    uint64_t userData = 0;
    glm::vec3 point{0.0f};   // on the surface of the body hit
    glm::vec3 normal{0.0f};  // that surface's normal, facing the caster
    float distance = 0.0f;   // along the cast direction from the origin; 0 for an initial overlap
};

// Handle to a joint between two bodies, generation-checked like BodyId.
struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const JointId&) const = default;
};

// Cone-twist: wide swings about y and z and a twist about x (a shoulder, a hip). Hinge: turns
// about x only (a knee, an elbow).
enum class JointKind { ConeTwist, Hinge };

// A ball joint that holds `body` to `connected` at `anchor`. The frame's x axis is the primary
// axis, y the secondary. Angles are degrees of the body's frame against the connected body's
// frame, right-handed about each axis; the x range need not be centred on zero.
struct JointDesc {
    JointKind kind = JointKind::ConeTwist;
    BodyId body;
    BodyId connected;
    glm::vec3 anchor{0.0f};                           // world
    glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};          // world, as the body holds it
    glm::quat connectedFrame{1.0f, 0.0f, 0.0f, 0.0f}; // world, as the connected body holds it
    float lowX = 0.0f, highX = 0.0f;  // about x
    float spanY = 0.0f, spanZ = 0.0f; // symmetric about y and z (cone-twist only)
    // Soft drive towards `target`, the body's frame relative to the connected frame: torque =
    // spring x angle (newton-metres per radian), at most maxTorque, minus damper x relative spin.
    float spring = 0.0f, maxTorque = 0.0f, damper = 0.0f;
    glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
    BodyId trigger;
    BodyId other;
    uint64_t triggerUser = 0;
    uint64_t otherUser = 0;
    TriggerPhase phase = TriggerPhase::Enter;
};

}  // namespace brv

template <>
struct std::hash<brv::BodyId> {
    size_t operator()(const brv::BodyId& id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
    }
};
