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
    r.Float("LeanPerAcceleration", LeanPerAcceleration);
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
// two do not jolt it.
void KnightWeight::FixedUpdate() {
    Character* k = Knight();
    GameObject* stage = k ? k->CharacterStage.Get() : nullptr;
    const float dt = GetScene().Time().DeltaTime();
    if (!stage || dt <= 0.0f) return;
    const glm::vec3 at = stage->transform.Position();
    if (!hasLast || k->Mode != CharacterMode::Run) {
        lastPosition = at;
        lastVelocity = glm::vec3(0.0f);
        push = glm::vec3(0.0f);
        hasLast = true;
        wasAirborne = false;
        return;
    }
    glm::vec3 velocity = (at - lastPosition) / dt;
    velocity.y = 0.0f;
    // A step that jumps further than a sprint can (a turn's snap, a set-down) is not a push.
    if (glm::length(velocity - lastVelocity) > 400.0f * dt) lastVelocity = velocity;
    const glm::vec3 accel = (velocity - lastVelocity) / dt;
    const float blend = 1.0f - std::exp(-dt / 0.06f);
    push += (accel - push) * blend;
    lastPosition = at;
    lastVelocity = velocity;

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
    // Lean towards the push: the top of the body goes the way the knight is being turned.
    const glm::vec3 sideways = push - up * glm::dot(push, up);
    const float strength = glm::length(sideways);
    float target = std::min(strength * LeanPerAcceleration, MaxLean);
    if (strength > 1e-3f) leanAxis = glm::normalize(glm::cross(up, sideways / strength));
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
