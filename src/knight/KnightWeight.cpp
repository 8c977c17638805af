#include "knight/KnightWeight.h"

#include "core/SmoothDamp.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>

namespace brv {

bool KnightWeight::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("LeanPerShiftSpeed", LeanPerShiftSpeed);
    r.Float("TurnLean", TurnLean);
    r.Float("TurnLeanTime", TurnLeanTime);
    r.Float("MaxLean", MaxLean);
    r.Float("LeanSmoothTime", LeanSmoothTime);
    r.Float("LandSquash", LandSquash);
    r.Float("LandTime", LandTime);
    r.Float("JumpStretch", JumpStretch);
    return r.Ok();
}

Character* KnightWeight::Knight() const { return Character::SharedInstance; }

GameObject* KnightWeight::Hips() const {
    if (!hips.Get())
        if (Character* k = Knight())
            if (AnimationComponent* anim = k->Animation()) hips = ObjectHandle(anim->Bone("Hips"));
    return hips.Get();
}

float KnightWeight::LandingCurve(float t, float length, float depth) {
    if (t < 0.0f || t >= length || length <= 0.0f) return 0.0f;
    const float x = t / length;
    // Deepest at the touch, back through zero at two thirds, a small rebound, then still.
    return depth * std::cos(x * 3.0f * 1.5708f) * (1.0f - x) * (1.0f - x);
}

// The push is measured on the physics step, where the knight moves, so frames with no step or
// two do not jolt it. A lane shift tips the body towards the new lane while it moves; a turn
// tips it into the turn and fades.
void KnightWeight::FixedUpdate() {
    Character* k = Knight();
    GameObject* stage = k ? k->CharacterStage.Get() : nullptr;
    const float dt = GetScene().Time().DeltaTime();
    if (!stage || dt <= 0.0f) return;
    const Transform& root = k->GetTransform();
    const glm::vec3 at = stage->transform.LocalPosition();
    glm::vec3 forward = root.Forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    if (!hasLast || k->Mode != CharacterMode::Run) {
        lastStage = at;
        lastForward = forward;
        turnPush = push = glm::vec3(0.0f);
        hasLast = true;
        wasAirborne = false;
        return;
    }
    glm::vec3 sideways = root.TransformDirection(at - lastStage) / dt;
    sideways.y = 0.0f;
    turnPush = turnPush * std::exp(-dt / std::max(TurnLeanTime, 1e-3f)) + (forward - lastForward) * (TurnLean / 1.4142f);
    push = sideways * LeanPerShiftSpeed + turnPush;
    lastStage = at;
    lastForward = forward;

    const bool airborne = k->Jumping || k->Falling;
    if (wasAirborne && !airborne) {
        landClock = 0.0f;
        landDepth = LandSquash;
    }
    wasAirborne = airborne;
    stretch = airborne && k->VerticalSpeed < 0.0f ? JumpStretch : 0.0f;
}

void KnightWeight::Settle() {
    lean = leanVelocity = 0.0f;
    landClock = 1e3f;
    squash = glm::vec3(1.0f);
    push = glm::vec3(0.0f);
    hasLast = false;
    if (GameObject* h = Hips()) h->transform.SetLocalScale(glm::vec3(1.0f));
}

void KnightWeight::LateUpdate() {
    Character* k = Knight();
    GameObject* h = Hips();
    AnimationComponent* anim = k ? k->Animation() : nullptr;
    // Only over a pose the clips wrote this frame: bending a held pose would add up.
    if (!k || !h || !anim || !anim->IsPlaying() || k->Mode != CharacterMode::Run) {
        if (squash != glm::vec3(1.0f) || lean != 0.0f) Settle();
        return;
    }
    const float dt = GetScene().Time().DeltaTime();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The top of the body goes the way of the push.
    const float strength = glm::length(push);
    float target = std::min(strength, MaxLean);
    if (strength > 1e-2f) leanAxis = glm::normalize(glm::cross(up, push / strength));
    else target = 0.0f;
    lean = SmoothDamp(lean, target, leanVelocity, LeanSmoothTime, 1e4f, std::max(dt, 1e-4f));

    landClock += dt;
    const float sink = LandingCurve(landClock, LandTime, landDepth);
    const float tall = 1.0f - sink + stretch;
    const float wide = 1.0f / std::sqrt(std::max(tall, 0.3f));
    squash = glm::vec3(wide, tall, wide);

    Transform& t = h->transform;
    Transform* parent = t.Parent();
    const glm::quat parentWorld = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::quat tilt = glm::angleAxis(glm::radians(lean), leanAxis);
    const glm::quat local = glm::inverse(parentWorld) * tilt * parentWorld * t.LocalRotation();
    glm::vec3 position = t.LocalPosition();
    position.y *= tall;  // squashed about the feet, not the hips
    t.SetLocal(position, local, squash);
}

}  // namespace brv
