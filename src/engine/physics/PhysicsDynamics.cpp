// Rigid-body motion: mass, kinematic switching, gravity, drag, forces and the step.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderShapes.h"
#include "engine/physics/internal/WorldImpl.h"
#include <algorithm>
#include <cmath>

namespace brv {
namespace {

// Drag per second to Bullet's damping, which keeps (1 - damping)^t of the velocity.
float DampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

}  // namespace

// Carries the stored mass, drag and motion type over to Bullet. SetMass calls it on a body still
// in the world, since a new mass never changes whether the body is dynamic; SetKinematic, which
// does change that, takes the body out first.
void PhysicsWorld::Impl::ApplyMotionType(PhysicsBody& body) {
    btRigidBody* rigid = body.Rigid();
    if (!rigid) return;
    if (body.IsDynamic()) {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(body.rigid.mass, inertia);
        rigid->setMassProps(body.rigid.mass, inertia);  // clears the static flag
    } else {
        // Static and kinematic bodies are immovable to the solver; Bullet's kinematic recipe is
        // mass 0 plus the kinematic flag, never sleeping.
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));  // sets the static flag
    }
    // Read after setMassProps, so the static bit it has just set or cleared is carried along. The
    // kinematic bit is dropped first, or a body turned dynamic would keep it.
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid->setCollisionFlags(body.IsKinematic() ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // setMassProps changes only the inertia in the body's own axes; torques use the world-space
    // tensor, which would stay out of date without this.
    rigid->updateInertiaTensor();
    // A drag of 1 gives a damping of 1 - e^-1, about 0.63, so some 37% of the speed is left after
    // a second. Negative drag counts as 0.
    rigid->setDamping(DampingFromDrag(body.rigid.drag), DampingFromDrag(body.rigid.angularDrag));
    // Must follow setMassProps: Bullet turns the acceleration into a force with the mass the body
    // has at that moment.
    ApplyGravity(body);
    ApplyContinuousCollision(body);
}

void PhysicsWorld::Impl::ApplyGravity(PhysicsBody& body) {
    btRigidBody* rigid = body.Rigid();
    if (!rigid) return;
    bool useWorld = body.IsDynamic() && body.rigid.useGravity;
    int flags = rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Without this flag Bullet overwrites the body's own gravity with the world's when the body is
    // added or the world's gravity changes, which would undo useGravity being off.
    rigid->setFlags(useWorld ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(useWorld ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::ApplyContinuousCollision(PhysicsBody& body) {
    btRigidBody* rigid = body.Rigid();
    if (!rigid) return;
    if (body.IsDynamic() && body.rigid.continuousCollision) {
        // Sweep a sphere inside the shape once a step moves it more than half that sphere.
        float inner = ColliderInnerRadius(body.collider, body.scale);
        // With an inner radius of 0.2 the sweep starts once a step moves the body more than 0.1,
        // and uses a sphere of radius 0.18, which stays inside the shape.
        rigid->setCcdMotionThreshold(0.5f * inner);
        rigid->setCcdSweptSphereRadius(0.9f * inner);
    } else {
        // Bullet reads a motion threshold of 0 as no continuous collision at all.
        rigid->setCcdMotionThreshold(0.0f);
        rigid->setCcdSweptSphereRadius(0.0f);
    }
}

// Switches a live body between kinematic and simulated. Bullet sorts a body among the moving or
// fixed ones when it is added, so the body leaves the world before its flags change and returns
// only once they are final.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || body->rigid.kinematic == kinematic) return;
    btRigidBody* rigid = body->Rigid();
    bool inWorld = body->InWorld();
    if (inWorld) impl->RemoveFromWorld(*body);
    // IsDynamic is asked on both sides of the change, so dynamicCount moves only if the answer
    // does.
    if (body->IsDynamic()) --impl->dynamicCount;
    body->rigid.kinematic = kinematic;
    if (body->IsDynamic()) ++impl->dynamicCount;
    impl->ApplyMotionType(*body);
    if (kinematic) {
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet works out a kinematic body's velocity from the gap between this transform and the
        // current one. A stale value would show up as a sudden speed in the next step and push
        // whatever it touches.
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    }
    if (inWorld) impl->AddToWorld(*body);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    PhysicsBody* body = impl->FindRigid(id);
    return body && body->rigid.kinematic;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    PhysicsBody* body = impl->FindRigid(id);
    // Bullet also marks static bodies as ISLAND_SLEEPING when they are added, so the state means
    // rest only for a dynamic body in the world.
    return body && body->IsDynamic() && body->InWorld() && body->Rigid()->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleepThresholds(BodyId id, float linearSpeed, float angularSpeed) {
    // Bullet counts rest time only while both speeds are strictly below their thresholds, so a
    // threshold of 0 keeps the body from dozing off by itself.
    if (PhysicsBody* body = impl->FindRigid(id))
        body->Rigid()->setSleepingThresholds(std::max(linearSpeed, 0.0f), std::max(angularSpeed, 0.0f));
}

// The velocities are cleared so the body does not resume its old motion when woken. Bullet sleeps
// whole islands, so contact with an awake body can wake this one in the next step.
void PhysicsWorld::Sleep(BodyId id) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !body->IsDynamic() || !body->InWorld()) return;
    btRigidBody* rigid = body->Rigid();
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body) return;
    body->rigid.useGravity = useGravity;
    impl->ApplyGravity(*body);
    // A sleeping body is not integrated, so it would hang in the air after gravity is turned on.
    body->Rigid()->activate(true);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !std::isfinite(mass)) return;
    // Bullet takes a mass of 0 to mean static, hence the floor. On a kinematic body the value is
    // only stored and takes effect when SetKinematic makes it dynamic.
    body->rigid.mass = std::max(mass, kMinMass);
    impl->ApplyMotionType(*body);
}

float PhysicsWorld::GetMass(BodyId id) const {
    PhysicsBody* body = impl->FindRigid(id);
    // The stored mass, so a kinematic body reports its own value although Bullet holds 0 for it.
    return body ? body->rigid.mass : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body) return;
    body->rigid.drag = drag;
    body->rigid.angularDrag = angularDrag;
    body->Rigid()->setDamping(DampingFromDrag(drag), DampingFromDrag(angularDrag));
}

void PhysicsWorld::SetFriction(BodyId id, float sliding, float rolling, float spinning) {
    PhysicsBody* body = impl->FindRigid(id);
    // One value that is not finite rejects all three, so friction is never half updated.
    if (!body || !std::isfinite(sliding) || !std::isfinite(rolling) || !std::isfinite(spinning)) return;
    btRigidBody* rigid = body->Rigid();
    rigid->setFriction(std::max(sliding, 0.0f));
    rigid->setRollingFriction(std::max(rolling, 0.0f));
    rigid->setSpinningFriction(std::max(spinning, 0.0f));
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool continuous) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body) return;
    body->rigid.continuousCollision = continuous;
    impl->ApplyContinuousCollision(*body);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    PhysicsBody* body = impl->FindRigid(id);
    return body ? ToGlm(body->Rigid()->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !body->IsDynamic() || !IsFinite(velocity)) return;
    body->Rigid()->setLinearVelocity(ToBt(velocity));
    body->Rigid()->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    PhysicsBody* body = impl->FindRigid(id);
    return body ? ToGlm(body->Rigid()->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !body->IsDynamic() || !IsFinite(angularVelocity)) return;
    body->Rigid()->setAngularVelocity(ToBt(angularVelocity));
    body->Rigid()->activate(true);
}

// Force and Acceleration gather until the next step and are spent over it, so a steady push needs
// a call per step; the other two change the velocity at once. For mass 2, a force of 10 and a step
// of 0.02 s, the speed gained is 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for
// VelocityChange.
void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !body->IsDynamic() || !IsFinite(force)) return;
    btRigidBody* rigid = body->Rigid();
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: rigid->applyCentralForce(f); break;
    case ForceMode::Acceleration: rigid->applyCentralForce(f * body->rigid.mass); break;
    case ForceMode::Impulse: rigid->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid->setLinearVelocity(rigid->getLinearVelocity() + f); break;
    }
    rigid->activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 explosionPosition, float radius,
                                     float upwardsModifier, ForceMode mode) {
    PhysicsBody* body = impl->FindRigid(id);
    if (!body || !body->IsDynamic()) return;
    glm::vec3 centre = ToGlm(body->Rigid()->getCenterOfMassPosition());
    float distance = glm::length(centre - explosionPosition);
    float strength = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // Linear falloff: a centre of mass 4 away in a radius of 10 gets 0.6 of the force. A
        // radius of 0 or less means full force at any distance.
        strength = 1.0f - distance / radius;
    }
    // The lowered origin tilts only the direction; the falloff above uses the real position. With
    // the blast at the origin, the body at (3, 0, 0) and a modifier of 4, away is (3, 4, 0) and
    // the push goes along (0.6, 0.8, 0).
    glm::vec3 from = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 away = centre - from;
    float length = glm::length(away);
    glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // AddForce also drops a force that came out non-finite from bad arguments.
    AddForce(id, direction * (force * strength), mode);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!IsFinite(gravity)) return;
    // Stored before the loop because ApplyGravity reads it. The loop then reaches sleeping bodies
    // too, and wakes those that use gravity so they respond to the change.
    impl->gravity = gravity;
    impl->world->setGravity(ToBt(gravity));  // only reaches awake bodies
    for (Impl::Slot& slot : impl->slots) {
        PhysicsBody* body = slot.body.get();
        if (!body || !body->IsDynamic()) continue;
        impl->ApplyGravity(*body);
        if (body->rigid.useGravity) body->Rigid()->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetGravity() const { return impl->gravity; }

// A dt that is zero, negative or not finite skips the simulation but still refreshes pairs and
// triggers, so bodies moved by hand are noticed.
void PhysicsWorld::Step(float dt) {
    // One substep of exactly dt (Bullet's fixed-step mode lets its CCD box prediction see dt).
    if (dt > 0.0f && std::isfinite(dt)) {
        // Before the simulation, so the drive torques act in this very step. They are pushed once
        // for the whole dt, and Bullet clears them only after the last substep.
        impl->DriveJoints(dt);
        // Jointed bodies (a ragdoll) thrown at a wall at full speed hold together only in short steps.
        const int substeps = impl->jointCount > 0 ? 8 : 1;
        // While a joint exists, a dt of 0.016 is cut into pieces of 0.002.
        impl->world->stepSimulation(dt, substeps, dt / float(substeps));
    }
    // Bodies moved after this step's broadphase: refresh pairs so triggers see where they are now.
    impl->world->updateAabbs();
    impl->world->computeOverlappingPairs();
    impl->UpdateTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl->events; }

}  // namespace brv
