#pragma once
// Position, rotation and scale of a scene object relative to its parent, with the world
// values derived on demand and cached until something above changes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    GameObject& Owner() const { return owner; }
    Transform* Parent() const;

    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat q);
    void SetLocalEulerAngles(glm::vec3 degrees);
    void SetLocalScale(glm::vec3 s);
    void SetLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale = glm::vec3(1));

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Moves by `delta`, in world space or along the object's own axes.
    void Translate(glm::vec3 delta, bool worldSpace = false);
    // Turns by Euler degrees about the object's own axes (or the world's).
    void Rotate(glm::vec3 degrees, bool worldSpace = false);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

private:
    friend class GameObject;
    void MarkDirty();
    void ForceDirty();  // after a change of parent
    void Refresh() const;

    GameObject& owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    mutable bool dirty = true;
    mutable glm::mat4 world{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace brv
