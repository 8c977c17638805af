#pragma once
// A humanoid skeleton that can go limp: on demand its bones get colliders, rigid bodies and
// joints so the body falls under physics, each joint softly held towards the pose it had when
// it went limp; removing the ragdoll hands the bones back to the animation. The set-up finds the
// bones by name and fills in shapes, sizes, joint axes, limits and masses (BipedSetup.cpp).
#include "core/AuthoredCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "rig/BodyPart.h"

#include <string>
#include <vector>

namespace brv {

class AnimationComponent;

enum class FallenOrientation : int32_t { Supine = 0, Prone = 1 };
enum class DCCApplication : int32_t { Max = 0, Maya = 1, HumanIK = 2, Custom = 3 };

struct BipedNamingConvention {
    std::string characterNamePrefix, centerPrefix, leftPrefix = "Left", rightPrefix = "Right";
    std::string head = "Head", neck = "Neck", spine = "Spine", pelvis = "Hips", upperLeg = "UpLeg",
                lowerLeg = "Leg", foot = "Foot", toe = "FootMiddle", collar = "Shoulder", upperArm = "Arm",
                forearm = "ForeArm", hand = "Hand", handTip = "HandMiddle";
    static BipedNamingConvention Max(const std::string& characterNamePrefix);
    static BipedNamingConvention Maya();
    static BipedNamingConvention HumanIK();
};

class Biped : public Component {
public:
    using Part = Handle<BodyPart>;
    float mass = 80.0f;
    bool autoDistributeMass = true;
    bool addCollidersOnStart = false;
    BipedNamingConvention namingConvention;
    ObjectHandle anim;  // the object whose animation plays the character's clips
    Part head, headTip;
    std::vector<Part> neck;
    std::vector<Part> spine{Part()};
    Part pelvis;
    Part leftCollar, leftUpperArm, leftForearm, leftHand, leftHandTip;
    Part rightCollar, rightUpperArm, rightForearm, rightHand, rightHandTip;
    Part leftHip, leftLowerLeg, leftFoot, leftToe, leftToeTip;
    Part rightHip, rightLowerLeg, rightFoot, rightToe, rightToeTip;
    float xMinSpine = -40.0f, xMaxSpine = 120.0f, yMaxSpine = 40.0f, zMaxSpine = 60.0f;
    AuthoredCurve spineAngularDistribution = AuthoredCurve::Linear(0, 0, 1, 1);
    float xMinNeck = -2.5f, xMaxNeck = 2.5f, yMaxNeck = 2.5f, zMaxNeck = 2.5f;
    AuthoredCurve neckAngularDistribution = AuthoredCurve::Linear(0, 0, 1, 1);
    // Set up from bone names when the rig starts (the knight is built from scene data).
    bool automateOnStart = false;
    DCCApplication automateFrom = DCCApplication::Custom;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void FixedUpdate() override;

    bool isRagdoll() const { return _isRagdoll; }
    void CreateRagdoll() { CreateRagdoll(15.0f, 85.0f); }
    void CreateRagdoll(float resistence, float maxForce);
    void RemoveRagdoll() { RemoveRagdoll(!addCollidersOnStart); }
    void RemoveRagdoll(bool removeColliders);
    void AddColliders(bool isKinematic);
    void DistributeMass();
    bool ValidateMinimumRequirements() const;
    void SnapshotPosition();
    FallenOrientation GetCharacterFallenOrientation() const;
    // Every part that takes part, in the fixed order head tip first, right toe tip last.
    std::vector<BodyPart*> AllParts() const;
    float SpineLength() const;
    float NeckLength() const;
    // Ragdoll state for tests and the status line.
    GameObject* PelvisBone() const;
    // Every limp part lies still: the physics has put the whole body to sleep.
    bool AtRest() const;

    // Set-up from bone names.
    bool AutomateSetup() { return AutomateSetup(DCCApplication::Custom); }
    bool AutomateSetup(DCCApplication fromApplication);
    void FindBonesUsingNamingConvention();
    void MapSymmetry(bool isCardinalAlignment);
    void SetParentParts();
    void SetDefaultColliders() {
        SetDefaultColliderShapes();
        SetDefaultColliderSizes();
    }
    void SetDefaultColliderShapes();
    void SetDefaultColliderSizes();
    float ComputeSphereColliderOverlap(BodyPart& p1, BodyPart& p2) const;
    void SetDefaultJoints(bool useCardinalAxes) {
        SetDefaultJointAxes(useCardinalAxes);
        SetDefaultJointLimits();
    }
    void SetDefaultJointAxes(bool useCardinalAxes);
    void SetDefaultJointLimits();
    float CharacterHeight() const;

private:
    AnimationComponent* Animation() const;
    BodyPart* LastSpine() const;
    void LiftClearOfTheFloor();
    bool _isRagdoll = false;
    float _resistance = 0.0f, _maxForce = 0.0f, _limpTime = 0.0f, _quietTime = 0.0f;
};

namespace BipedHelpers {
std::string FindCharacterNamePrefixOnMaxBiped(const GameObject& root);
BodyPart* AddPartByName(const std::string& boneName, GameObject& hierarchy);
BodyPart* FindLimbTip(GameObject* tipParent, GameObject& hierarchy, const std::string& tipName);
std::vector<float> ComputeChainParameterValues(const std::vector<BodyPart*>& parts, float chainLength,
                                               float parameterOffset);
void SetJointChainLimits(const std::vector<BodyPart*>& chain, float chainLength, const AuthoredCurve& curve,
                         float xMin, float xMax, float yMax, float zMax);
// The first bone (self first, then depth first) named `name`, or whose name after its last ':' is.
GameObject* GetTransformInHierarchy(GameObject& hierarchy, const std::string& name);
}  // namespace BipedHelpers

}  // namespace brv
