#pragma once
// A Bullet-backed physics world that knows nothing of scene objects. Bodies are colliders
// (box, sphere, capsule) that are static, triggers or rigid bodies; the scene's collider
// components wrap them and keep their own pointer in ColliderDesc::userData.
//
// Conventions:
// - Layers 0..31; a layer mask has bit i for layer i. The layer matrix decides which layers
//   make contact in the simulation and which layers triggers react to; queries ignore it and
//   use their own mask.
// - Triggers never simulate. They report real contact (not bounding-box overlap) with every
//   non-trigger body on a colliding layer: rigid, kinematic, and static colliders, including
//   those moved by SetTransform. Two triggers never report each other.
// - Queries skip triggers unless hitTriggers is set, and skip disabled bodies.
// - Deterministic: the same calls in the same order give the same results.
#include "engine/physics/PhysicsTypes.h"
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace brv {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. Scale applies to the shape: box size * scale, sphere radius * max |scale|,
    // capsule radius * max(|x|, |z|) and height * |y|; the centre offset is scaled too.
    // A static body (or trigger) only moves by SetTransform.
    BodyId CreateStatic(const ColliderDesc& collider, glm::vec3 position, glm::quat rotation,
                        glm::vec3 scale = glm::vec3(1.0f));
    // A trigger collider given here makes a trigger that is moved by SetTransform only; the
    // rigid-body settings are kept but do nothing while it is a trigger.
    BodyId CreateRigidBody(const ColliderDesc& collider, const RigidBodyDesc& rigidBody, glm::vec3 position,
                           glm::quat rotation, glm::vec3 scale = glm::vec3(1.0f));
    void Destroy(BodyId id);
    bool IsAlive(BodyId id) const;

    // Teleport, keeping velocity. A kinematic body moved here each step pushes rigid bodies with
    // the velocity of that move. The first form keeps the current scale.
    void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation);
    void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    bool GetTransform(BodyId id, glm::vec3& position, glm::quat& rotation) const;  // false if dead
    glm::vec3 GetScale(BodyId id) const;

    // A disabled body is out of the world (no contacts, casts or triggers) but keeps its id.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    void SetLayer(BodyId id, int layer);
    int GetLayer(BodyId id) const;
    uint64_t UserData(BodyId id) const;
    void SetUserData(BodyId id, uint64_t userData);
    bool IsTrigger(BodyId id) const;

    // Symmetric; every pair collides by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Rigid bodies; calls on other bodies do nothing and getters return zero.
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;
    // A simulated body the solver has put to sleep: it lay still long enough.
    bool IsSleeping(BodyId id) const;
    // Below both speeds for two seconds a body falls asleep (0.1 and 0.1 unless set).
    void SetSleepThresholds(BodyId id, float linearSpeed, float angularSpeed);
    // Puts a simulated body to sleep now, stopped; a touch or any change to it wakes it.
    void Sleep(BodyId id);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetMass(BodyId id, float mass);
    float GetMass(BodyId id) const;
    void SetDrag(BodyId id, float drag, float angularDrag);
    // Against what it lies on: sliding friction (0.5 unless set), and the resistance to rolling
    // and to spinning about the contact normal (none unless set; a sphere rolls on for ever).
    void SetFriction(BodyId id, float sliding, float rolling, float spinning);
    void SetContinuousCollision(BodyId id, bool continuous);
    glm::vec3 GetVelocity(BodyId id) const;
    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;  // radians per second
    void SetAngularVelocity(BodyId id, glm::vec3 angularVelocity);
    void AddForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes along the line from the explosion point, lowered by upwardsModifier, to the body's
    // centre of mass. The strength falls linearly from `force` at the explosion point to zero at
    // `radius` (measured to the centre of mass, from the unmodified point); no push beyond it.
    // A radius of 0 pushes with full strength at any distance.
    void AddExplosionForce(BodyId id, float force, glm::vec3 explosionPosition, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Joints. Destroying either body destroys its joints. The bodies of a joint do not collide
    // with each other.
    JointId CreateJoint(const JointDesc& joint);
    void DestroyJoint(JointId id);
    bool IsJointAlive(JointId id) const;
    void SetJointTarget(JointId id, glm::quat target);
    // The soft drive's strength; the bodies are not woken, so a drive fading out lets them sleep.
    void SetJointDrive(JointId id, float spring, float damper, float maxTorque);
    // The body's frame relative to the connected body's frame, now.
    glm::quat JointRotation(JointId id) const;
    // How far apart the two bodies' anchor points are, now: zero for a joint that holds.
    float JointStretch(JointId id) const;
    size_t JointCount() const;

    void SetGravity(glm::vec3 gravity);  // (0, -9.81, 0) by default
    glm::vec3 GetGravity() const;

    // One fixed step of dt seconds: simulate, then find this step's trigger events.
    void Step(float dt);
    // Events of the last Step, by trigger then other body: Enter once, Stay on every later step
    // while touching, Exit once. A body that is destroyed or disabled inside a trigger gets its
    // Exit on the next Step (with its dead id and last userData). A destroyed or disabled trigger
    // drops its contacts without events.
    const std::vector<TriggerEvent>& TriggerEvents() const;

    // Queries. Each cast returns the nearest hit on a layer in layerMask; distance runs along the
    // normalised direction from the origin. maxDistance is clamped to 100000.
    // Shapes already touching or overlapping the cast shape at its start are reported at
    // distance 0, whatever the direction, with the overlapped body's deepest point and its
    // normal; a sweep with zero length or zero direction is only that overlap test.
    // A ray with zero length or direction hits nothing, and a ray starting inside a collider
    // does not hit that collider.
    std::optional<Hit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                               bool hitTriggers = false) const;
    std::optional<Hit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                  uint32_t layerMask, bool hitTriggers = false) const;
    // point1 and point2 are the centres of the capsule's two cap spheres.
    std::optional<Hit> CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                   float maxDistance, uint32_t layerMask, bool hitTriggers = false) const;
    // Every body along the sweep once, nearest first (ties by body index).
    std::vector<Hit> CapsuleCastAll(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                    float maxDistance, uint32_t layerMask, bool hitTriggers = false) const;
    // Bodies touching or overlapping the shape, by body index.
    std::vector<BodyId> OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                      bool hitTriggers = false) const;
    std::vector<BodyId> OverlapCapsule(glm::vec3 point1, glm::vec3 point2, float radius, uint32_t layerMask,
                                       bool hitTriggers = false) const;

    // How far the body must move along `direction` to clear the static and kinematic bodies it
    // overlaps on layers it collides with; 0 when it overlaps none. Contacts facing more than 60
    // degrees away from the direction are left out: moving that way would not clear them.
    float PenetrationAlong(BodyId id, glm::vec3 direction) const;

    size_t BodyCount() const;  // alive bodies, enabled or not

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace brv
