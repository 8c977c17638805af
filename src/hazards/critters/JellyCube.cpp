/*
 * Runs a block that waits in its lane, rolls to the next one or holds a caught knight, one of the
 * three in each physics step. Waiting counts LaneChangeTimer down to Decide, which may call Shift;
 * Shift sets NewLane and targetPos, and Roll moves the cube until it arrives and CurrentLane
 * catches up. TrapCharacter overrides both until the next OnSpawned. ApplyState compares the
 * restored position with the target, so it must come after LoadState.
 */
#include "hazards/critters/JellyCube.h"

#include "core/MathUtils.h"
#include "core/Random.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "services/AudioManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

glm::vec3 JellyCube::LanePosition(Lane lane) {
    switch (lane) {
        case Lane::Left: return {LaneOffset, 0.0f, 0.0f};
        case Lane::Right: return {-LaneOffset, 0.0f, 0.0f};
        case Lane::Middle: break;
    }
    return glm::vec3(0.0f);
}

bool JellyCube::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractCritter::Configure(f, error)) return false;
    r.Float("LaneChangeTimerMax", LaneChangeTimerMax);
    r.Int("PercChanceToChangeLane", PercChanceToChangeLane);
    r.Float("ShiftSpeed", ShiftSpeed);
    // A negative ShiftSpeed would carry a roll away from its target, and a negative
    // LaneChangeTimerMax would keep the timer below zero, so Decide would run on every waiting
    // step.
    if (LaneChangeTimerMax < 0.0f || ShiftSpeed < 0.0f) {
        if (error) *error = "LaneChangeTimerMax and ShiftSpeed must not be negative";
        return false;
    }
    return r.Ok();
}

void JellyCube::Awake() {
    CurrentLane = NewLane = Lane::Middle;
    LaneChangeTimer = LaneChangeTimerMax;
    targetPos = GetTransform().LocalPosition();
    anim = Object().GetComponentInChildren<AnimationComponent>(true);
}

void JellyCube::OnSpawned() {
    // With the clip of the last use stopped, the next Step finds nothing playing and starts idle.
    if (AnimationComponent* a = anim.Get()) a->Stop();
    NewLane = CurrentLane;  // a reused cube stays in the lane it was last in
    LaneChangeTimer = LaneChangeTimerMax;
    GetTransform().SetLocalPosition(LanePosition(CurrentLane));
    targetPos = LanePosition(CurrentLane);
    elapsedTime = 0.0f;
    isChangingLanes = false;
    CharacterTrapped = false;
    AbstractCritter::OnSpawned();
}

// Its rolls across the lanes decide where the knight may pass: physics step.
void JellyCube::FixedUpdate() { Step(GetScene().Time().DeltaTime()); }

void JellyCube::Step(float dt) {
    if (AnimationComponent* a = anim.Get(); a && !a->IsPlaying()) a->Play("idle");
    if (CharacterTrapped) {
        HoldKnight(dt);
    } else if (isChangingLanes) {
        Roll(dt);
    } else {
        LaneChangeTimer -= dt;
        if (LaneChangeTimer <= 0.0f) {
            Decide();
            // Adding the interval instead of resetting the timer keeps the overshoot: with a
            // maximum of 2, a timer at -0.01 becomes 1.99. Time spent rolling is not counted.
            LaneChangeTimer += LaneChangeTimerMax;
        }
    }
}

// The caught knight bobs and rocks: each step adds the change of two sines since the last.
void JellyCube::HoldKnight(float dt) {
    const float t = elapsedTime + dt;
    elapsedTime = t;
    const Character* k = Knight();
    GameObject* viz = k ? k->CharacterVisualization.Get() : nullptr;
    if (!viz) return;
    Transform& v = viz->transform;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The differences cancel from step to step, so the total lift since elapsedTime was 0 is
    // FloatHeight * sin(FloatSpeed * t): it stays within 0.12 either way and does not drift.
    v.SetPosition(v.Position() + up * FloatHeight * (std::sin(FloatSpeed * t) - std::sin(FloatSpeed * (t - dt))));
    v.RotateAround(v.Position() + up, v.Forward(),
                   RockAngle * (std::sin(RockSpeed * t) - std::sin(RockSpeed * (t - dt))));
}

void JellyCube::Decide() {
    const int a = GameRandom().Range(0, 100);
    // With a chance of 0 no draw is low enough and the cube stays; with 30, the draws 0 to 29 move
    // it.
    if (a >= PercChanceToChangeLane) return;
    switch (CurrentLane) {
        case Lane::Right: Shift(-1); break;
        case Lane::Left: Shift(+1); break;
        case Lane::Middle: Shift(GameRandom().Range(0, 2) == 1 ? +1 : -1); break;
    }
}

void JellyCube::Shift(int direction) {
    if (AudioSource* s = Object().GetComponent<AudioSource>()) s->Play();
    NewLane = Lane(int32_t(CurrentLane) + direction);
    targetPos = LanePosition(NewLane);
    isChangingLanes = true;
    // Named as the cube sees it, facing the knight.
    if (AnimationComponent* a = anim.Get()) {
        a->Play(direction > 0 ? "roll_left" : "roll_right");
        a->PlayQueued("idle");
    }
}

void JellyCube::Roll(float dt) {
    Transform& t = GetTransform();
    const glm::vec3 before = t.LocalPosition();
    glm::vec3 after = before;
    // Local x falls as the lane value rises, so the difference is taken old minus new: from Middle
    // to Right it is -1, and x falls towards -3.2.
    after.x += ShiftSpeed * float(int32_t(CurrentLane) - int32_t(NewLane)) * dt;
    t.SetLocalPosition(after);
    // A step that moved nothing is no segment, and never arrives.
    if (MathUtils::DoesPointGoNearLine(before, after, targetPos, 0.1f)) {
        // The test covers the whole step and not just its end, so a fast cube cannot jump past the
        // target; the snap removes the remaining error.
        t.SetLocalPosition(targetPos);
        isChangingLanes = false;
        CurrentLane = NewLane;
    }
}

void JellyCube::TrapCharacter() {
    CharacterTrapped = true;
    // The cube stops where it is, perhaps between two lanes, and CurrentLane is still the one it
    // left.
    isChangingLanes = false;
    if (AnimationComponent* a = anim.Get()) {
        a->Play("impact");
        a->PlayQueued("idle");
    }
}

void JellyCube::ProcessDestructionEffects() {
    if (!HasDestructionEffect()) return;
    AudioManager::PlayAt("jellycube_killed1", GetTransform().Position());
    ThrowDebris(GetTransform().Position(), GetTransform().Rotation(), 600.0f, 1000.0f, 6.0f, 4.0f);
}

JellyCubeStorage JellyCube::SaveState() const {
    JellyCubeStorage s;
    s.position = GetTransform().Position();
    s.isDead = isDead;
    s.elapsedTime = elapsedTime;
    s.CurrentLane = CurrentLane;
    s.NewLane = NewLane;
    s.LaneChangeTimer = LaneChangeTimer;
    s.isChangingLanes = isChangingLanes;
    s.targetPos = targetPos;
    return s;
}

void JellyCube::LoadState(const JellyCubeStorage& s) {
    isDead = s.isDead;
    elapsedTime = s.elapsedTime;
    CurrentLane = s.CurrentLane;
    NewLane = s.NewLane;
    LaneChangeTimer = s.LaneChangeTimer;
    isChangingLanes = s.isChangingLanes;
    targetPos = s.targetPos;
    GetTransform().SetPosition(s.position);
}

void JellyCube::ApplyState(const JellyCubeStorage& s) {
    if (s.isDead) {
        Object().SetActive(false);
        return;
    }
    if (!s.isChangingLanes) return;
    if (AnimationComponent* a = anim.Get()) {
        // The direction is not stored, so it is read from the target: from local x 0 towards 3.2
        // the cube heads for Left, for which Shift plays roll_right.
        a->Play(s.targetPos.x > GetTransform().LocalPosition().x ? "roll_right" : "roll_left");
        a->PlayQueued("idle");
    }
}

}  // namespace brv
