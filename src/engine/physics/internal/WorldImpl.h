#pragma once
// The state behind PhysicsWorld. Internal to the physics folder: only its .cpp files include it.
#include "engine/physics/PhysicsWorld.h"
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <array>
#include <memory>
#include <vector>

namespace brv {

// A contact counts as touching up to this separation (metres); Bullet keeps manifold points
// a little apart from the surfaces, and bounding boxes overlap long before shapes do.
constexpr float kTouchSlop = 0.001f;
constexpr float kMinMass = 0.0001f;

enum class BodyKind { Static, Trigger, Rigid };

struct TriggerTouch {
    BodyId id;
    uint64_t userData = 0;
};

inline bool IdLess(BodyId a, BodyId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

struct PhysicsBody {
    BodyId id;
    BodyKind kind = BodyKind::Static;
    ColliderDesc collider;
    RigidBodyDesc rigid;
    glm::vec3 scale{1.0f};
    bool enabled = true;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;  // btRigidBody, or btPairCachingGhostObject for triggers
    std::vector<TriggerTouch> touching;         // triggers: bodies touched after the last step, by id

    bool IsTrigger() const { return kind == BodyKind::Trigger; }
    bool IsDynamic() const { return kind == BodyKind::Rigid && !rigid.kinematic; }
    bool IsKinematic() const { return kind == BodyKind::Rigid && rigid.kinematic; }
    bool InWorld() const { return object->getBroadphaseHandle() != nullptr; }
    btRigidBody* Rigid() const { return btRigidBody::upcast(object.get()); }
    btPairCachingGhostObject* Ghost() const {
        return IsTrigger() ? static_cast<btPairCachingGhostObject*>(object.get()) : nullptr;
    }
};

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}
inline PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Which layers make contact; bit b of rows[a] is set when a and b collide.
struct LayerMatrix {
    std::array<uint32_t, 32> rows;
    LayerMatrix() { rows.fill(0xFFFFFFFFu); }
    bool Collides(int a, int b) const { return (rows[a] >> b) & 1u; }
};

// Decides which broadphase pairs exist at all: static-static and trigger-trigger pairs would
// only cost narrowphase time, and the layer matrix cuts the rest.
struct PairFilter : btOverlapFilterCallback {
    const LayerMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Near callback of the simulation: trigger pairs get their contacts from the trigger pass only.
void SimulationNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

struct PhysicsJoint {
    JointId id;
    JointDesc desc;
    btTransform frameA, frameB;  // in the bodies' Bullet frames (collider centres)
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Destroyed last: the broadphase pair cache points at both.
    btGhostPairCallback ghostPairs;
    PairFilter pairFilter;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    LayerMatrix layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    struct Slot {
        uint32_t generation = 1;  // 0 once retired: never handed out again
        std::unique_ptr<PhysicsBody> body;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> triggerSlots;  // sorted, so events come in trigger order
    size_t aliveCount = 0;
    size_t dynamicCount = 0;  // simulated rigid bodies: with none, nothing needs waking
    std::vector<TriggerEvent> events;
    struct JointSlot {
        uint32_t generation = 1;
        std::unique_ptr<PhysicsJoint> joint;
    };
    std::vector<JointSlot> jointSlots;
    std::vector<uint32_t> freeJointSlots;
    size_t jointCount = 0;

    PhysicsBody* Find(BodyId id) const;
    PhysicsBody* FindRigid(BodyId id) const;  // rigid bodies only (not triggers)
    BodyId Create(BodyKind kind, const ColliderDesc& collider, const RigidBodyDesc& rigid, glm::vec3 position,
                  glm::quat rotation, glm::vec3 scale);
    void Release(PhysicsBody& body);

    btTransform BulletTransform(const PhysicsBody& body, glm::vec3 position, glm::quat rotation) const;
    void AddToWorld(PhysicsBody& body);
    void RemoveFromWorld(PhysicsBody& body);
    void Readd(PhysicsBody& body);
    void RebuildShape(PhysicsBody& body);
    void ApplyMotionType(PhysicsBody& body);  // mass, kinematic flags, gravity, damping, CCD
    void ApplyGravity(PhysicsBody& body);
    void ApplyContinuousCollision(PhysicsBody& body);
    void WakeAround(const PhysicsBody& body);  // rigid bodies near it may have lost their support

    void UpdateTriggers();
    PhysicsJoint* FindJoint(JointId id) const;
    void ReleaseJoint(PhysicsJoint& joint);
    void ReleaseJointsOf(BodyId body);
    void DriveJoints(float dt);  // before each step
};

}  // namespace brv
