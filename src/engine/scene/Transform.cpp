/*
 * Holds an object's local position, rotation and scale and derives its world matrix and rotation
 * on demand. Setters store local values and mark the subtree dirty; the first world read
 * afterwards runs Refresh, which cleans the ancestors before itself. World-space setters convert
 * through the parent and end in the local ones, so each change passes through the same marking.
 */
#include "engine/scene/Transform.h"

#include "core/Rotation.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace brv {
Transform* Transform::Parent() const {
    GameObject* p = owner.Parent();
    return p ? &p->transform : nullptr;
}

// A clean transform always has clean ancestors, so a dirty one has only dirty descendants
// and the walk can stop there. Colliders hear of the move when their transform turns dirty;
// the physics reads it back before the next cast, which makes it clean again.
void Transform::MarkDirty() {
    if (dirty) return;
    dirty = true;
    if (!owner.bodies.empty()) owner.GetScene().Physics().Moved(owner);
    for (GameObject* child : owner.Children()) child->transform.MarkDirty();
}

// Unlike MarkDirty, this does not stop at a transform that is already dirty: it visits the whole
// subtree and reports each object with bodies to physics again.
void Transform::ForceDirty() {
    dirty = true;
    if (!owner.bodies.empty()) owner.GetScene().Physics().Moved(owner);
    for (GameObject* child : owner.Children()) child->transform.ForceDirty();
}

void Transform::Refresh() const {
    if (!dirty) return;
    // Scale applies first, then rotation, then translation. With scale 2 and position (1, 0, 0),
    // the local point (1, 0, 0) lands at (3, 0, 0), and under an unrotated, unscaled parent at
    // (10, 0, 0) it lands at (13, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (const Transform* p = Parent()) {
        world = p->LocalToWorld() * local;
        // Combined from quaternions, not read from the matrix, so scale does not affect it;
        // normalizing keeps rounding errors from growing down the chain.
        worldRotation = glm::normalize(p->Rotation() * localRotation);
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
void Transform::SetLocalScale(glm::vec3 s) {
    localScale = s;
    MarkDirty();
}
// Sets all three with a single marking pass over the subtree.
void Transform::SetLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    localPosition = position;
    localRotation = glm::normalize(rotation);
    localScale = scale;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    Refresh();
    return world;
}
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }
glm::quat Transform::Rotation() const {
    Refresh();
    return worldRotation;
}
glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
// Measures the matrix columns, so the sign is lost: a scale of -2 reads as 2.
glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Under an unrotated parent at (10, 0, 0) with scale 2, world x 14 is stored as local x 2.
void Transform::SetPosition(glm::vec3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(glm::quat q) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

// A local delta is turned by the rotation but not scaled.
void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}
void Transform::Rotate(glm::vec3 degrees, bool worldSpace) {
    const glm::quat q = QuatFromEuler(degrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(localRotation * q);
}
void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat q = AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}
void Transform::LookAt(glm::vec3 target, glm::vec3 up) { SetRotation(LookRotation(target - Position(), up)); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f)); }
// Directions use the rotation alone, so they keep their length and ignore position and scale,
// unlike points.
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }

}  // namespace brv
