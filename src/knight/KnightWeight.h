#pragma once
// The knight's body weight, laid over the animation as looks only: it leans into lane shifts and
// turns the way a runner leans against the push, squashes on landing and stretches on take-off.
// Nothing here feeds the run: it reads the knight and bends the hips bone after the clips have
// posed it (the triggers and the camera points hang elsewhere).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

namespace brv {

class Character;

class KnightWeight : public Component {
public:
    float LeanPerShiftSpeed = 0.4f;  // degrees per unit/s of sideways speed (a lane shift)
    float TurnLean = 16.0f;          // degrees for a right-angle turn, fading over TurnLeanTime
    float TurnLeanTime = 0.3f;
    float MaxLean = 16.0f;           // degrees
    float LeanSmoothTime = 0.1f;     // seconds
    float LandSquash = 0.2f;           // share of the height lost at the landing's deepest
    float LandTime = 0.26f;            // seconds the landing takes to spring back
    float JumpStretch = 0.07f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Straightens the body at once: a death hands the rig to the ragdoll as the clips left it.
    void Settle();
    float Lean() const { return lean; }
    glm::vec3 Squash() const { return squash; }

    // The lean wanted now, in degrees along the way the body tips (horizontal).
    glm::vec3 Push() const { return push; }
    // The squash for `t` seconds after a landing of `depth` (0 none): a damped spring that
    // starts at its deepest and settles back through a small rebound.
    static float LandingCurve(float t, float length, float depth);

private:
    Character* Knight() const;
    GameObject* Hips() const;
    mutable ObjectHandle hips;
    glm::vec3 lastStage{0.0f}, lastForward{0.0f, 0.0f, 1.0f}, turnPush{0.0f}, push{0.0f};
    bool hasLast = false, wasAirborne = false;
    float landClock = 1e3f, landDepth = 0.0f;
    float lean = 0.0f, leanVelocity = 0.0f, stretch = 0.0f;
    glm::vec3 leanAxis{0.0f, 0.0f, 1.0f};
    glm::vec3 squash{1.0f};
};

}  // namespace brv
