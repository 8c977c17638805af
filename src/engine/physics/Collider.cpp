/*
 * Ties scene objects to bodies in the physics world. A Collider describes its shape and pose,
 * creates a body when enabled and destroys it when disabled or destroyed; a Rigidbody on the same
 * object decides whether that body is rigid or static. The Rigidbody stores settings but no body:
 * its calls find the Collider's body through BodyOf() and forward to the world. Assigning a public
 * field does not touch an existing body, so Refresh() or one of the setters has to follow.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace brv {

bool Collider::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    std::string s = "Box";
    r.String("shape", s, "Box, Sphere or Capsule");
    if (s == "Box") shape = ColliderShape::Box;
    else if (s == "Sphere") shape = ColliderShape::Sphere;
    else if (s == "Capsule") shape = ColliderShape::Capsule;
    else r.Require(false, "unknown collider shape '" + s + "'");
    r.Vec3("size", size);
    r.Float("radius", radius);
    r.Float("height", height);
    r.Vec3("center", center);
    r.Bool("isTrigger", isTrigger);
    if (!r.Ok()) return false;
    // Zero is accepted, since the shape code raises tiny sizes to a minimum. The error pointer may
    // be null, so it is tested before writing.
    if (size.x < 0 || size.y < 0 || size.z < 0 || radius < 0 || height < 0) {
        if (error) *error = "collider sizes must not be negative";
        return false;
    }
    return true;
}

// A null result is cached as well, so an object without a Rigidbody is not searched again until
// its component version changes.
Rigidbody* Collider::AttachedRigidbody() const {
    // Looked up again only when the object's components changed.
    if (componentsSeen != Object().ComponentVersion()) {
        rigidbody = Object().GetComponent<Rigidbody>();
        componentsSeen = Object().ComponentVersion();
    }
    return rigidbody;
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

void Collider::CreateBody() {
    // At most one body exists per collider; a second call changes nothing.
    if (body) return;
    ColliderDesc desc;
    desc.shape = shape;
    desc.size = size;
    desc.radius = radius;
    desc.height = height;
    desc.direction = direction;
    desc.center = center;
    desc.isTrigger = isTrigger;
    desc.layer = Object().Layer();
    desc.userData = PhysicsScene::UserDataOf(this);
    const Transform& t = GetTransform();
    // Records the pose, scale and layer the body is created with, so the synced fields match the
    // new body from the start.
    syncedPosition = t.Position();
    syncedRotation = t.Rotation();
    syncedScale = t.LossyScale();
    syncedLayer = desc.layer;
    PhysicsWorld& world = GetScene().Physics().World();
    if (Rigidbody* rb = AttachedRigidbody()) {
        RigidBodyDesc r;
        r.mass = rb->mass;
        r.kinematic = rb->kinematic;
        r.useGravity = rb->useGravity;
        r.continuousCollision = rb->continuousCollision;
        r.drag = rb->drag;
        r.angularDrag = rb->angularDrag;
        body = world.CreateRigidBody(desc, r, syncedPosition, syncedRotation, syncedScale);
    } else {
        body = world.CreateStatic(desc, syncedPosition, syncedRotation, syncedScale);
    }
    // Registered only once the body exists. DestroyBody() goes the other way round, so the scene's
    // physics never keeps a collider whose body is already destroyed.
    GetScene().Physics().Add(this);
}

void Collider::DestroyBody() {
    if (!body) return;
    GetScene().Physics().Remove(this);
    GetScene().Physics().World().Destroy(body);
    // Clearing the id makes a repeated call harmless, as when OnDisable() is followed by
    // OnDestroy().
    body = {};
}

void Collider::OnEnable() { CreateBody(); }
void Collider::OnDisable() { DestroyBody(); }
void Collider::OnDestroy() { DestroyBody(); }

// Without a body there is nothing to rebuild, and the next OnEnable() reads the current fields
// anyway. The new body starts from the transform and the descriptors, which carry no velocity, so
// the old motion is not passed on.
void Collider::Refresh() {
    if (!body) return;
    DestroyBody();
    CreateBody();
}

bool Rigidbody::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("mass", mass);
    r.Bool("kinematic", kinematic);
    r.Bool("useGravity", useGravity);
    r.Bool("continuousCollision", continuousCollision);
    r.Float("drag", drag);
    r.Float("angularDrag", angularDrag);
    return r.Ok();
}

// If the collider has no body yet, Refresh() does nothing and CreateBody() finds this component
// later.
void Rigidbody::Awake() {
    // A collider made before this body was a static one: make it a rigid body now.
    if (Collider* c = Object().GetComponent<Collider>()) c->Refresh();
}

// Looked up on every call because Refresh() replaces the body, which would leave a stored id
// stale.
BodyId Rigidbody::BodyOf() const {
    Collider* c = Object().GetComponent<Collider>();
    return c ? c->Body() : BodyId{};
}

// The field is set even without a body, so one created later starts with this value.
void Rigidbody::SetKinematic(bool value) {
    kinematic = value;
    if (BodyId b = BodyOf()) GetScene().Physics().World().SetKinematic(b, value);
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (BodyId b = BodyOf()) GetScene().Physics().World().SetUseGravity(b, value);
}
glm::vec3 Rigidbody::Velocity() const {
    BodyId b = BodyOf();
    return b ? GetScene().Physics().World().GetVelocity(b) : glm::vec3(0.0f);
}
// Without a body the answer is false, just as Velocity() is zero.
bool Rigidbody::IsSleeping() const {
    BodyId b = BodyOf();
    return b && GetScene().Physics().World().IsSleeping(b);
}
void Rigidbody::SetVelocity(glm::vec3 v) {
    if (BodyId b = BodyOf()) GetScene().Physics().World().SetVelocity(b, v);
}
void Rigidbody::SetAngularVelocity(glm::vec3 v) {
    if (BodyId b = BodyOf()) GetScene().Physics().World().SetAngularVelocity(b, v);
}
void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (BodyId b = BodyOf()) GetScene().Physics().World().AddForce(b, force, mode);
}
void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (BodyId b = BodyOf())
        GetScene().Physics().World().AddExplosionForce(b, force, position, radius, upwardsModifier, mode);
}

}  // namespace brv
