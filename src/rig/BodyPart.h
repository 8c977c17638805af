#pragma once
// One bone of the ragdoll: its collider shape, mass, joint axes and angular limits, and while
// the body is limp its collider, rigid body and joint to the part it hangs from.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

class Collider;
class Rigidbody;

enum class ShapeType : int32_t { None = 0, Box = 1, Capsule = 2, Sphere = 3 };
enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

class BodyPart : public Component {
public:
    // A limp part whose surface moves slower than this (metres per second) counts as lying still:
    // a limb on the floor trembles a little in its joints, and it may sleep while it does.
    static constexpr float kQuietSpeed = 0.25f;
    ObjectHandle bone;  // its own object when empty
    glm::vec3 positionSnapshot{0.0f};
    float mass = 1.0f;
    bool isCenterOfMassManual = false;
    glm::vec3 centerOfMass{0.0f};
    bool isRigidbody = true;
    ShapeType shapeType = ShapeType::Capsule;
    CapsuleDirection capsuleDirection = CapsuleDirection::X;
    glm::vec3 shapeCenter{0.0f};
    glm::vec3 shapeSize{1.0f};
    bool isCollider = true;
    JointId joint;
    glm::vec3 jointAxis{1, 0, 0};
    glm::vec3 jointSecondaryAxis{0, 1, 0};
    glm::quat jointFrameOffset{1, 0, 0, 0};
    float xMin = 0.0f, xMax = 0.0f, yMax = 0.0f, zMax = 0.0f;
    Handle<BodyPart> parentPart, oppositePart;
    glm::vec3 oppositeRight{1, 0, 0}, oppositeUp{0, 1, 0}, oppositeForward{0, 0, 1};
    glm::quat jointTargetRotation{1, 0, 0, 0};  // the drive's target, in joint space

    void Awake() override;
    // How far its collider reaches from the body's centre, about.
    float Reach() const;

    GameObject* Bone() const;
    const std::string& Name() const;
    // The bind-pose local rotation, captured on first use.
    glm::quat InitialRotation();
    void StoreInitialRotation();
    void ResetToInitialRotation();
    void StorePositionSnapshot();
    void ResetToPositionSnapshot();
    Collider* AddCollider();
    Rigidbody* AddRigidbody(bool isKinematic);
    JointId ConnectTo(BodyPart& target, float resistance, float maxForce);
    JointId ConnectToParent(float resistance, float maxForce);
    bool SetJointTargetRotationUsingLocalRotation(glm::quat targetLocalRotation);
    void SetCapsuleLength(float length);
    void FlipCapsule(CapsuleDirection toDirection);
    // The parent's collider sits half-way towards this part.
    void SetParentShapeCenter();
    void MatchTo(BodyPart& other, bool isCardinalAlignment);
    // Takes the joint, the rigid body and (when asked) the collider away.
    void RemovePhysics(bool removeColliders);

private:
    glm::quat initialRotation{0, 0, 0, 0};  // all zero: not captured yet
};

}  // namespace brv
