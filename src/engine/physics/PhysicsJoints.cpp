// Joints between rigid bodies, and their soft drives.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"
#include <algorithm>
#include <cmath>

namespace brv {
namespace {

// Bullet locks an axis outright below about 0.05 radians, and a range only a few degrees wide
// flips between its two ends from one substep to the next: a neck held that tight keeps a body
// lying on the floor trembling for ever. Some freedom keeps it soft.
constexpr float kMinSpan = 0.25f;

// Solver settings while any joint exists, and Bullet's own otherwise.
constexpr int kJointedIterations = 40, kLooseIterations = 10;
constexpr float kJointedErp = 0.4f, kLooseErp = 0.2f;

float Radians(float degrees) { return degrees * 0.017453292f; }

btTransform FrameIn(const btRigidBody& body, const btTransform& world) {
    return body.getCenterOfMassTransform().inverse() * world;
}

glm::quat AboutX(float radians) { return glm::angleAxis(radians, glm::vec3(1, 0, 0)); }

}  // namespace

PhysicsJoint* PhysicsWorld::Impl::FindJoint(JointId id) const {
    if (!id || id.index >= jointSlots.size()) return nullptr;
    const JointSlot& slot = jointSlots[id.index];
    if (!slot.joint || slot.generation != id.generation) return nullptr;
    return slot.joint.get();
}

void PhysicsWorld::Impl::ReleaseJoint(PhysicsJoint& joint) {
    world->removeConstraint(joint.constraint.get());
    for (BodyId b : {joint.desc.body, joint.desc.connected})
        if (PhysicsBody* body = Find(b); body && body->IsDynamic()) body->Rigid()->activate(true);
    const uint32_t index = joint.id.index;
    JointSlot& slot = jointSlots[index];
    slot.joint.reset();
    --jointCount;
    if (++slot.generation != 0) freeJointSlots.push_back(index);
    if (jointCount == 0) {
        world->getSolverInfo().m_numIterations = kLooseIterations;
        world->getSolverInfo().m_erp = kLooseErp;
    }
}

void PhysicsWorld::Impl::ReleaseJointsOf(BodyId body) {
    if (jointCount == 0) return;
    for (JointSlot& slot : jointSlots)
        if (slot.joint && (slot.joint->desc.body == body || slot.joint->desc.connected == body))
            ReleaseJoint(*slot.joint);
}

void PhysicsWorld::Impl::DriveJoints(float dt) {
    if (jointCount == 0) return;
    for (JointSlot& slot : jointSlots) {
        PhysicsJoint* joint = slot.joint.get();
        if (!joint || (joint->desc.spring <= 0.0f && joint->desc.damper <= 0.0f)) continue;
        PhysicsBody* a = Find(joint->desc.body);
        PhysicsBody* b = Find(joint->desc.connected);
        if (!a || !b || !a->IsDynamic() || !a->InWorld()) continue;
        btRigidBody* ra = a->Rigid();
        btRigidBody* rb = b->Rigid();
        const btQuaternion worldA = ra->getCenterOfMassTransform().getRotation() * joint->frameA.getRotation();
        const btQuaternion worldB = rb->getCenterOfMassTransform().getRotation() * joint->frameB.getRotation();
        const glm::quat relative = ToGlm(worldB.inverse() * worldA);
        // The turn that brings the relative rotation to the target, in the connected frame.
        glm::quat turn = joint->desc.target * glm::inverse(relative);
        if (turn.w < 0.0f) turn = -turn;
        const float s = std::sqrt(std::max(0.0f, 1.0f - turn.w * turn.w));
        // The drive is pushed once a step, implicitly: the spin it leaves is the one a spring and
        // damper reach at the end of the step, so a stiff drive on a light part cannot overshoot
        // and feed energy back in (an explicit push makes hands and forearms shiver for ever).
        btMatrix3x3 invInertia = ra->getInvInertiaTensorWorld();
        if (b->IsDynamic()) invInertia = invInertia + rb->getInvInertiaTensorWorld();
        auto inertiaAbout = [&](const glm::vec3& axis) {
            const float inv = glm::dot(axis, ToGlm(invInertia * ToBt(axis)));
            return inv > 1e-9f ? 1.0f / inv : 0.0f;
        };
        const float k = std::max(joint->desc.spring, 0.0f), c = std::max(joint->desc.damper, 0.0f);
        const glm::vec3 spin = ToGlm(ra->getAngularVelocity() - rb->getAngularVelocity());
        glm::vec3 axis(0.0f);
        float angle = 0.0f;
        if (s > 1e-6f) {
            angle = 2.0f * std::atan2(s, turn.w);
            axis = glm::normalize(ToGlm(btMatrix3x3(worldB) * ToBt(glm::vec3(turn.x, turn.y, turn.z) / s)));
        }
        glm::vec3 torque(0.0f);
        // Along the turn to the target: spring and damper.
        if (angle > 0.0f) {
            const float inertia = inertiaAbout(axis);
            const float along = glm::dot(spin, axis);
            const float after = (inertia * along + dt * k * angle) / (inertia + dt * c + dt * dt * k);
            torque += axis * (inertia * (after - along) / dt);
        }
        // Across it: the damper only.
        const glm::vec3 across = spin - axis * glm::dot(spin, axis);
        if (const float rate = glm::length(across); rate > 1e-6f && c > 0.0f) {
            const glm::vec3 dir = across / rate;
            const float inertia = inertiaAbout(dir);
            const float after = inertia * rate / (inertia + dt * c);
            torque += dir * (inertia * (after - rate) / dt);
        }
        const float length = glm::length(torque);
        if (joint->desc.maxTorque > 0.0f && length > joint->desc.maxTorque) torque *= joint->desc.maxTorque / length;
        if (!IsFinite(torque)) continue;
        ra->applyTorque(ToBt(torque));
        if (b->IsDynamic()) rb->applyTorque(ToBt(-torque));
    }
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    PhysicsBody* a = impl->FindRigid(desc.body);
    PhysicsBody* b = impl->FindRigid(desc.connected);
    if (!a || !b || a == b || !IsFinite(desc.anchor)) return {};
    btRigidBody* ra = a->Rigid();
    btRigidBody* rb = b->Rigid();
    auto joint = std::make_unique<PhysicsJoint>();
    joint->desc = desc;
    joint->desc.frame = SafeRotation(desc.frame);
    joint->desc.connectedFrame = SafeRotation(desc.connectedFrame);
    joint->desc.target = SafeRotation(desc.target);
    joint->frameA = FrameIn(*ra, btTransform(ToBt(joint->desc.frame), ToBt(desc.anchor)));
    joint->frameB = FrameIn(*rb, btTransform(ToBt(joint->desc.connectedFrame), ToBt(desc.anchor)));
    // Bullet's limits are symmetric: turn the body's frame so the x range is centred on zero.
    const float low = Radians(std::min(desc.lowX, desc.highX));
    const float high = Radians(std::max(desc.lowX, desc.highX));
    const float centre = 0.5f * (low + high);
    const float half = std::max(0.5f * (high - low), kMinSpan);
    const btTransform centredA = FrameIn(*ra, btTransform(ToBt(joint->desc.frame * AboutX(-centre)), ToBt(desc.anchor)));
    if (desc.kind == JointKind::Hinge) {
        // A hinge turns about its frame's z axis: quarter-turn the frames so z is our x.
        const btTransform toZ(ToBt(glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0))), btVector3(0, 0, 0));
        auto hinge = std::make_unique<btHingeConstraint>(*ra, *rb, centredA * toZ, joint->frameB * toZ);
        // No bounce off the stops: a limp knee or neck that springs back from its limit feeds a
        // tumbling body energy, and with the floor or a wall against it the part rattles on.
        hinge->setLimit(-half, half, 0.9f, 0.3f, 0.0f);
        joint->constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*ra, *rb, centredA, joint->frameB);
        // Bullet's first swing span turns the twist axis towards y (about z), the second towards z.
        // A gentle push back inside the cone: the stiffer joints below already hold the parts
        // together, and a hard limit correction on top throws shoulders and hips at high impact.
        cone->setLimit(std::max(Radians(desc.spanZ), kMinSpan), std::max(Radians(desc.spanY), kMinSpan), half,
                       1.0f, 0.1f, 1.0f);
        joint->constraint = std::move(cone);
    }
    // A body thrown at a wall at full speed pulls its joints apart before the solver closes them:
    // more iterations and a firmer error correction keep the stretch small, where more substeps
    // would cost the whole world.
    impl->world->getSolverInfo().m_numIterations = kJointedIterations;
    impl->world->getSolverInfo().m_erp = kJointedErp;
    impl->world->addConstraint(joint->constraint.get(), true);
    if (a->IsDynamic()) ra->activate(true);
    if (b->IsDynamic()) rb->activate(true);
    uint32_t index;
    if (!impl->freeJointSlots.empty()) {
        index = impl->freeJointSlots.back();
        impl->freeJointSlots.pop_back();
    } else {
        index = uint32_t(impl->jointSlots.size());
        impl->jointSlots.emplace_back();
    }
    Impl::JointSlot& slot = impl->jointSlots[index];
    joint->id = JointId{index, slot.generation};
    slot.joint = std::move(joint);
    ++impl->jointCount;
    return slot.joint->id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (PhysicsJoint* joint = impl->FindJoint(id)) impl->ReleaseJoint(*joint);
}

bool PhysicsWorld::IsJointAlive(JointId id) const { return impl->FindJoint(id) != nullptr; }

void PhysicsWorld::SetJointTarget(JointId id, glm::quat target) {
    if (PhysicsJoint* joint = impl->FindJoint(id)) {
        joint->desc.target = SafeRotation(target);
        if (PhysicsBody* a = impl->Find(joint->desc.body); a && a->IsDynamic()) a->Rigid()->activate(true);
    }
}

void PhysicsWorld::SetJointDrive(JointId id, float spring, float damper, float maxTorque) {
    if (PhysicsJoint* joint = impl->FindJoint(id)) {
        joint->desc.spring = spring;
        joint->desc.damper = damper;
        joint->desc.maxTorque = maxTorque;
    }
}

glm::quat PhysicsWorld::JointRotation(JointId id) const {
    PhysicsJoint* joint = impl->FindJoint(id);
    PhysicsBody* a = joint ? impl->Find(joint->desc.body) : nullptr;
    PhysicsBody* b = joint ? impl->Find(joint->desc.connected) : nullptr;
    if (!a || !b) return glm::quat(1, 0, 0, 0);
    const btQuaternion worldA = a->Rigid()->getCenterOfMassTransform().getRotation() * joint->frameA.getRotation();
    const btQuaternion worldB = b->Rigid()->getCenterOfMassTransform().getRotation() * joint->frameB.getRotation();
    return ToGlm(worldB.inverse() * worldA);
}

float PhysicsWorld::JointStretch(JointId id) const {
    PhysicsJoint* joint = impl->FindJoint(id);
    PhysicsBody* a = joint ? impl->Find(joint->desc.body) : nullptr;
    PhysicsBody* b = joint ? impl->Find(joint->desc.connected) : nullptr;
    if (!a || !b) return 0.0f;
    const btVector3 pa = a->Rigid()->getCenterOfMassTransform() * joint->frameA.getOrigin();
    const btVector3 pb = b->Rigid()->getCenterOfMassTransform() * joint->frameB.getOrigin();
    return (pa - pb).length();
}

size_t PhysicsWorld::JointCount() const { return impl->jointCount; }

}  // namespace brv
