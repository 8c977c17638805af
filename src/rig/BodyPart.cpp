#include "rig/BodyPart.h"

#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "rig/RigMath.h"

#include <algorithm>

namespace brv {
namespace {

// A rigid part without a collider of its own still needs a body to carry its mass and joints.
constexpr float kMassCarrierRadius = 0.08f;

bool AllZero(glm::quat q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f; }

void SetRagdollSleep(Collider& c) {
    if (!c.Body()) return;
    PhysicsWorld& world = c.GetScene().Physics().World();
    world.SetSleepThresholds(c.Body(), BodyPart::kQuietSpeed, 1.5f);
    // Head, chest and pelvis are spheres: without grip and resistance to rolling a body lying on
    // its back rolls and slides on for seconds.
    world.SetFriction(c.Body(), 2.0f, 0.1f, 0.1f);
}

int Axis(CapsuleDirection d) { return std::clamp(int(d), 0, 2); }

}  // namespace

void BodyPart::Awake() {
    StoreInitialRotation();
    StorePositionSnapshot();
}

float BodyPart::Reach() const {
    if (shapeType == ShapeType::None || !isCollider) return kMassCarrierRadius;
    const glm::vec3 size = glm::abs(shapeSize);
    return 0.5f * std::max({size.x, size.y, size.z});
}

GameObject* BodyPart::Bone() const {
    GameObject* b = bone.Get();
    return b ? b : &Object();
}

const std::string& BodyPart::Name() const { return Bone()->Name(); }

glm::quat BodyPart::InitialRotation() {
    if (AllZero(initialRotation)) StoreInitialRotation();
    return initialRotation;
}

void BodyPart::StoreInitialRotation() {
    initialRotation = Bone()->transform.LocalRotation();
    // Primary, secondary and third axes made orthonormal in that order; the frame looks along
    // the third with the secondary up, so its x is the primary axis.
    glm::vec3 primary = glm::dot(jointAxis, jointAxis) < 1.1920929e-7f ? glm::vec3(1, 0, 0) : jointAxis;
    primary = glm::normalize(primary);
    glm::vec3 secondary = jointSecondaryAxis - primary * glm::dot(jointSecondaryAxis, primary);
    if (glm::length(secondary) < 1e-6f)
        secondary = glm::cross(primary, std::abs(primary.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
    secondary = glm::normalize(secondary);
    const glm::vec3 third = glm::cross(primary, secondary);
    jointFrameOffset = rig::LookFrame(third, secondary);
}

void BodyPart::ResetToInitialRotation() { Bone()->transform.SetLocalRotation(InitialRotation()); }
void BodyPart::StorePositionSnapshot() { positionSnapshot = Bone()->transform.LocalPosition(); }
void BodyPart::ResetToPositionSnapshot() { Bone()->transform.SetLocalPosition(positionSnapshot); }

Collider* BodyPart::AddCollider() {
    GameObject* b = Bone();
    if (Collider* c = b->GetComponent<Collider>()) return c;
    if (shapeType == ShapeType::None) return nullptr;
    Collider* c = b->AddComponent<Collider>();
    const glm::vec3 size = glm::abs(shapeSize);
    c->center = shapeCenter;
    switch (shapeType) {
        case ShapeType::Sphere:
            c->shape = ColliderShape::Sphere;
            c->radius = 0.5f * std::max({size.x, size.y, size.z});
            break;
        case ShapeType::Capsule: {
            const int axis = Axis(capsuleDirection);
            c->shape = ColliderShape::Capsule;
            c->direction = axis;
            c->height = size[axis];
            c->radius = 0.5f * std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
            break;
        }
        default:
            c->shape = ColliderShape::Box;
            c->size = size;
            break;
    }
    c->Refresh();
    return c;
}

Rigidbody* BodyPart::AddRigidbody(bool isKinematic) {
    GameObject* b = Bone();
    if (!b->GetComponent<Collider>()) {
        Collider* carrier = b->AddComponent<Collider>();
        carrier->shape = ColliderShape::Sphere;
        carrier->radius = kMassCarrierRadius;
        carrier->center = isCenterOfMassManual ? centerOfMass : glm::vec3(0.0f);
        carrier->Refresh();
    }
    Rigidbody* rb = b->GetComponent<Rigidbody>();
    const float m = mass > 0.0f ? mass : 1.0f;
    if (!rb) {
        rb = b->AddComponent<Rigidbody>();
        rb->mass = m;
        rb->kinematic = isKinematic;
        // Limbs are small and fast at the moment of death: sweep them so they stop at walls.
        rb->continuousCollision = true;
        rb->angularDrag = 3.0f;  // sphere and capsule parts would roll on for ever
        if (Collider* c = b->GetComponent<Collider>()) {
            c->Refresh();
            SetRagdollSleep(*c);
        }
    } else {
        rb->mass = m;
        GetScene().Physics().World().SetMass(b->GetComponent<Collider>()->Body(), m);
        rb->SetKinematic(isKinematic);
    }
    return rb;
}

JointId BodyPart::ConnectTo(BodyPart& target, float resistance, float maxForce) {
    GameObject* b = Bone();
    GameObject* parentBone = b->Parent();
    PhysicsWorld& world = GetScene().Physics().World();
    if (joint) world.DestroyJoint(joint);
    joint = {};
    if (!b->GetComponent<Rigidbody>()) AddRigidbody(true);
    if (!target.Bone()->GetComponent<Rigidbody>()) target.AddRigidbody(false);
    // Bodies stand where their bones are now (the pose it goes limp in).
    GetScene().Physics().SyncTransforms();
    Collider* own = b->GetComponent<Collider>();
    Collider* other = target.Bone()->GetComponent<Collider>();
    if (!own || !other || !own->Body() || !other->Body()) return {};
    const glm::quat pose = b->transform.LocalRotation();
    const glm::quat bind = InitialRotation();
    const glm::quat parentWorld = parentBone ? parentBone->transform.Rotation() : glm::quat(1, 0, 0, 0);
    JointDesc d;
    // Knees and elbows only bend. A joint that barely swings is a hinge too: Bullet's cone-twist
    // with a swing span of a few degrees shivers on a body lying still and never lets it sleep.
    constexpr float kNarrowSwing = 5.0f;
    d.kind = std::min(yMax, zMax) <= kNarrowSwing ? JointKind::Hinge : JointKind::ConeTwist;
    d.body = own->Body();
    d.connected = other->Body();
    d.anchor = b->transform.Position();
    d.frame = parentWorld * pose * jointFrameOffset;
    d.connectedFrame = parentWorld * bind * jointFrameOffset;  // where the bind pose puts it
    // The limits count the other way round from a right-handed turn about the primary axis.
    d.lowX = -xMax;
    d.highX = -xMin;
    d.spanY = yMax;
    d.spanZ = zMax;
    d.spring = resistance;
    d.maxTorque = maxForce;
    d.damper = 0.05f * resistance;  // a touch of damping so a settled body stops shivering
    jointTargetRotation = glm::inverse(jointFrameOffset) * (glm::inverse(pose) * bind) * jointFrameOffset;
    d.target = glm::inverse(jointTargetRotation);
    joint = world.CreateJoint(d);
    if (Rigidbody* rb = b->GetComponent<Rigidbody>()) rb->SetKinematic(false);
    return joint;
}

JointId BodyPart::ConnectToParent(float resistance, float maxForce) {
    BodyPart* p = parentPart.Get();
    return p ? ConnectTo(*p, resistance, maxForce) : JointId{};
}

bool BodyPart::SetJointTargetRotationUsingLocalRotation(glm::quat targetLocalRotation) {
    PhysicsWorld& world = GetScene().Physics().World();
    if (!joint || !world.IsJointAlive(joint)) {
        Log::Error("No joint exists.");
        return false;
    }
    jointTargetRotation =
        glm::inverse(jointFrameOffset) * (glm::inverse(targetLocalRotation) * InitialRotation()) * jointFrameOffset;
    world.SetJointTarget(joint, glm::inverse(jointTargetRotation));
    return true;
}

void BodyPart::SetCapsuleLength(float length) { shapeSize[Axis(capsuleDirection)] = length; }

void BodyPart::FlipCapsule(CapsuleDirection toDirection) {
    const int from = Axis(capsuleDirection), to = Axis(toDirection);
    if (from == to) return;
    std::swap(shapeSize[from], shapeSize[to]);
    capsuleDirection = toDirection;
}

void BodyPart::SetParentShapeCenter() {
    BodyPart* p = parentPart.Get();
    if (!p) return;
    p->shapeCenter = 0.5f * p->Bone()->transform.InverseTransformPoint(Bone()->transform.Position());
}

void BodyPart::MatchTo(BodyPart& other, bool isCardinalAlignment) {
    oppositePart = &other;
    other.oppositePart = this;
    const Transform& mine = Bone()->transform;
    const Transform& theirs = other.Bone()->transform;
    const glm::vec3 between = mine.Position() - theirs.Position();
    if (rig::NearlyZero(glm::dot(between, between))) {
        Log::Warning("Could not compute corresponding axes for BodyParts " + Name() + " and " + other.Name() +
                     " because they are coincident.");
    }
    auto fill = [&](BodyPart& to, const Transform& self, const Transform& from, glm::vec3 n) {
        auto map = [&](glm::vec3 worldDir) {
            const glm::vec3 m = rig::Mirror(worldDir, n);
            glm::vec3 local = self.InverseTransformDirection(m);
            const float l = glm::length(local);
            local = l < 1e-5f ? glm::vec3(0.0f) : local / l;
            return isCardinalAlignment ? rig::NearestCardinalAxis(local) : local;
        };
        to.oppositeForward = map(from.Forward());
        to.oppositeRight = map(from.Right());
        to.oppositeUp = map(from.Up());
    };
    fill(*this, mine, theirs, between);
    fill(other, theirs, mine, -between);
}

void BodyPart::RemovePhysics(bool removeColliders) {
    GameObject* b = Bone();
    if (joint) GetScene().Physics().World().DestroyJoint(joint);
    joint = {};
    if (removeColliders) {
        if (Rigidbody* rb = b->GetComponent<Rigidbody>()) GetScene().Destroy(rb);
        if (Collider* c = b->GetComponent<Collider>()) GetScene().Destroy(c);
    } else if (Rigidbody* rb = b->GetComponent<Rigidbody>()) {
        rb->SetKinematic(true);
    }
}

}  // namespace brv
