#pragma once
// Colliders and rigid bodies on scene objects. A collider follows its object's transform; with
// a (non-kinematic) rigid body on the same object, physics moves the object instead.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

class Rigidbody;

class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    BodyId Body() const { return body; }
    Rigidbody* AttachedRigidbody() const;
    // Rebuilds the body after a change of shape, size, trigger switch or layer.
    void Refresh();
    // World-space centre of the collider's shape.
    glm::vec3 WorldCenter() const;

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    void CreateBody();
    void DestroyBody();
    BodyId body;
    uint64_t syncOrder = 0;  // when its body joined the scene's physics
    bool queued = false;     // in the scene's list of moved colliders
    bool inRigid = false;    // in the scene's list of colliders with a rigid body
    mutable Rigidbody* rigidbody = nullptr;  // AttachedRigidbody, as of componentsSeen
    mutable uint32_t componentsSeen = ~0u;
    glm::vec3 syncedPosition{0.0f};
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale{1.0f};
    int syncedLayer = 0;
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool continuousCollision = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

    void SetKinematic(bool value);
    bool IsKinematic() const { return kinematic; }
    void SetUseGravity(bool value);
    glm::vec3 Velocity() const;
    bool IsSleeping() const;
    void SetVelocity(glm::vec3 velocity);
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

private:
    BodyId BodyOf() const;
};

}  // namespace brv
