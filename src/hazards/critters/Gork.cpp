/*
 * Runs the gork from physics steps as a state machine: it wanders a closed patrol spline, turns to
 * the knight for a moment once it is near, then charges over level floor. Spawning picks a random
 * patrol point and resets the state; a patrol spline without a mapping leaves the gork idle in
 * every state. Being struck by an unarmed knight or the knight leaving its run mode ends in None.
 * For the run snapshot, SaveState and LoadState copy the fields, and ApplyState then brings
 * animation, target and activity into line with them.
 */
#include "hazards/critters/Gork.h"

#include "core/Layers.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "services/AudioManager.h"
#include "treasure/Spline.h"

#include <nlohmann/json.hpp>

namespace brv {

bool Gork::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractCritter::Configure(f, error)) return false;
    r.Strings("GorkAlertSounds", alertSoundNames);
    // Set before the read, so that layers given in the data replace it.
    CastLayers = 1u << Layers::Floor;
    r.Layers("CastLayers", CastLayers);
    return r.Ok();
}

void Gork::Awake() { FindParts(); }

// Can be called repeatedly: each search runs only while its part is missing. Awake tries first and
// every spawn tries again, for parts that were not there yet. Whatever stays missing is tolerated
// by the code that uses it.
void Gork::FindParts() {
    if (!patrolSpline)
        if (GameObject* parent = Object().Parent())
            for (GameObject* sibling : parent->Children())
                if (sibling->Name() == "PatrolSpline")
                    if (Spline* s = sibling->GetComponent<Spline>()) patrolSpline = s;
    if (!charAnimation)
        if (GameObject* model = Object().FindChild("Gork")) charAnimation = model->GetComponent<AnimationComponent>();
    if (GorkAlertSounds.empty())
        for (const std::string& name : alertSoundNames)
            if (GameObject* o = Object().FindDescendant(name))
                if (AudioSource* s = o->GetComponent<AudioSource>()) GorkAlertSounds.emplace_back(s);
}

Spline* Gork::Patrol() const {
    Spline* s = patrolSpline.Get();
    return s && s->HasMapping() ? s : nullptr;
}

void Gork::OnSpawned() {
    AbstractCritter::OnSpawned();
    FindParts();
    AlertRange = float(GameRandom().Range(25, 35));
    // The mapping must be rebuilt before Patrol() is asked, as Patrol() returns null for a spline
    // that has none.
    if (Spline* s = patrolSpline.Get()) s->RemapSpline();
    if (Spline* s = Patrol()) {
        const int count = int(s->Mapping.size());
        const int i = GameRandom().Range(0, count);
        currentPatrolPoint = i;
        // The patrol is a loop: with 5 points, a start at point 4 heads for point 0.
        nextPatrolPoint = i + 1 < count ? i + 1 : 0;
        GetTransform().SetPosition(s->WorldSpacePositionForMapping(size_t(i)));
    }
    // Drops the target of the previous life, which a pooled gork would otherwise keep.
    target.Reset();
    CurrentState = CritterState::Wandering;
    PlayingPatrolAnimation = false;
}

void Gork::FixedUpdate() { PhysicsStep(GetScene().Time().DeltaTime()); }

void Gork::PlayClip(const char* name) {
    if (AnimationComponent* anim = charAnimation.Get()) anim->Play(name);
}

// Speeds up gradually but slows at once: a speed of 8 under a cap of 3 becomes 3 in a single call.
void Gork::SpeedToward(float cap, float dt) {
    if (CurrentSpeed < cap) CurrentSpeed += Acceleration * dt;
    CurrentSpeed = glm::clamp(CurrentSpeed, 0.0f, cap);
}

// Turns about the vertical only: a knight in the air does not tip the gork over.
void Gork::TurnToward(glm::vec3 point, float factor) {
    Transform& t = GetTransform();
    glm::vec3 d = point - t.Position();
    d.y = 0.0f;
    // Directly above or below the point there is no direction to face, and normalizing a zero
    // vector would put NaN into the rotation.
    if (glm::length(d) < 0.00001f) return;
    // The factor is the part of the remaining angle closed per call, not per second: at 0.15 a
    // turn of 90 degrees has 76.5 left after one step.
    t.SetRotation(glm::slerp(t.Rotation(), LookRotation(glm::normalize(d)), factor));
}

void Gork::PhysicsStep(float dt) {
    Spline* spline = Patrol();
    if (!spline) return;
    switch (CurrentState) {
        case CritterState::Wandering: Wander(*spline, dt); break;
        case CritterState::TargetAlert:
            if (GameObject* t = target.Get()) TurnToward(t->transform.Position(), 0.45f);
            // Alert sets this countdown; the charge starts on the step that takes it below zero.
            alertTime -= dt;
            if (alertTime < 0.0f) {
                CurrentState = CritterState::Attacking;
                PlayClip("run");
            }
            break;
        case CritterState::Attacking: Attack(dt); break;
        case CritterState::None: break;
    }
}

void Gork::Wander(Spline& spline, float dt) {
    SpeedToward(WalkSpeed, dt);
    // The budget counts segments, not distance. Each pass below spends PatrolStep and moves that
    // same fraction of the segment, so with a step of 0.01, a speed of 2 and a dt of 0.02 the gork
    // covers about 4 percent of it. PatrolStep must be positive or the loop would not end.
    float budget = dt * CurrentSpeed;
    if (AnimationComponent* anim = charAnimation.Get(); anim && !anim->IsPlaying("patrol")) anim->Play("patrol");
    const int count = int(spline.Mapping.size());
    Transform& t = GetTransform();
    glm::vec3 nextPoint = spline.WorldSpacePositionForMapping(size_t(nextPatrolPoint));
    // Every segment takes the same time, whatever its length.
    while (budget > 0.0f) {
        const glm::vec3 from = spline.WorldSpacePositionForMapping(size_t(currentPatrolPoint));
        t.SetPosition(t.Position() + PatrolStep * (nextPoint - from));
        budget -= PatrolStep;
        if (glm::distance(t.Position(), nextPoint) < 0.1f) {
            // Snapping to the point keeps the rounding of many small steps from building up around
            // the loop. The rest of the budget is then spent on the next segment.
            t.SetPosition(nextPoint);
            currentPatrolPoint = nextPatrolPoint;
            nextPatrolPoint = nextPatrolPoint + 1 < count ? nextPatrolPoint + 1 : 0;
            nextPoint = spline.WorldSpacePositionForMapping(size_t(nextPatrolPoint));
        }
    }
    TurnToward(nextPoint, 0.15f);
    const Character* k = Knight();
    GameObject* viz = k ? k->CharacterVisualization.Get() : nullptr;
    if (viz && glm::distance(viz->transform.Position(), t.Position()) < AlertRange) {
        target = viz;
        Alert();
    }
}

void Gork::Alert() {
    CurrentState = CritterState::TargetAlert;
    alertTime = AlertTime;
    // Gives the charge a running start; the first SpeedToward in Attack still cuts it to RunSpeed
    // if that is lower.
    CurrentSpeed = 8.0f;
    PlayClip("rage_idle_01");
    if (GorkAlertSounds.empty()) return;
    SelectedSound = CosmeticRandom().Range(0, int(GorkAlertSounds.size()));
    if (AudioSource* roar = GorkAlertSounds[size_t(SelectedSound)].Get()) {
        roar->SetPitch(CosmeticRandom().Range(0.85f, 1.0f));
        roar->Play();
    }
}

void Gork::Attack(float dt) {
    if (const Character* k = Knight(); k && k->Mode != CharacterMode::Run) {
        // None ends the charge: from the next step on, PhysicsStep moves nothing in that state.
        CurrentState = CritterState::None;
        PlayClip("rage_idle_01");
    }
    GameObject* t = target.Get();
    if (!t) return;
    Transform& self = GetTransform();
    const glm::vec3 position = self.Position();
    // Aims one unit in front of the target and at the gork's own height, so a jumping knight does
    // not lift the charge off the floor.
    glm::vec3 aim = t->transform.Position();
    aim.y = position.y;
    aim += t->transform.Forward();
    // Only a level floor ahead carries the charge: no running off a ledge.
    const glm::vec3 up = self.Up();
    // A unit direction 30 degrees off straight down, leaning forward.
    const glm::vec3 probe = self.Forward() * 0.5f - up * 0.866025f;
    const auto hit = GetScene().Physics().SphereCast(position + up, 0.5f, probe, 1.0f, CastLayers);
    // The sphere starts 1 above the feet with radius 0.5, so it meets level floor after dropping
    // 0.5, which is 0.5 / 0.866 = 0.577 along the probe. Floor 0.1 lower gives 0.693 and floor 0.1
    // higher 0.462; both fall outside the window and hold the gork in place, though it still turns
    // below.
    if (hit && hit->distance > 0.55f && hit->distance < 0.6f) {
        SpeedToward(RunSpeed, dt);
        const glm::vec3 d = aim - position;
        if (glm::length(d) > 0.00001f) self.SetPosition(position + glm::normalize(d) * CurrentSpeed * dt);
    }
    TurnToward(aim, 0.35f);
}

// The gork survives this one: nothing is destroyed or marked as handled, it strikes once and then
// stays in None.
void Gork::NoSwordResponse() {
    if (AnimationComponent* anim = charAnimation.Get()) {
        anim->Play("attack");
        anim->PlayQueued("rage_idle_02");
    }
    CurrentState = CritterState::None;
}

void Gork::ProcessDestructionEffects() {
    if (!HasDestructionEffect()) return;
    // Range leaves out its upper bound, so the sounds used are gork_death1 to gork_death4.
    AudioManager::PlayAt("gork_death" + std::to_string(CosmeticRandom().Range(1, 5)), GetTransform().Position());
    const Transform& t = GetTransform();
    ThrowDebris(t.Position() + 2.0f * t.Up(), t.Rotation(), 400.0f, 600.0f, 5.0f, 4.0f);
}

GorkStorage Gork::SaveState() const {
    GorkStorage s;
    s.CurrentState = CurrentState;
    s.currentPatrolPoint = currentPatrolPoint;
    s.nextPatrolPoint = nextPatrolPoint;
    s.CurrentSpeed = CurrentSpeed;
    s.PlayingPatrolAnimation = PlayingPatrolAnimation;
    s.position = GetTransform().Position();
    s.rotation = GetTransform().Rotation();
    s.isDead = isDead;
    return s;
}

// Restores values only. A dead gork stays active and no clip starts until ApplyState runs with the
// same snapshot.
void Gork::LoadState(const GorkStorage& s) {
    CurrentState = s.CurrentState;
    currentPatrolPoint = s.currentPatrolPoint;
    nextPatrolPoint = s.nextPatrolPoint;
    CurrentSpeed = s.CurrentSpeed;
    PlayingPatrolAnimation = s.PlayingPatrolAnimation;
    isDead = s.isDead;
    GetTransform().SetPosition(s.position);
    GetTransform().SetRotation(s.rotation);
}

void Gork::ApplyState(const GorkStorage& s) {
    if (s.isDead) {
        Object().SetActive(false);
        return;
    }
    const Character* k = Knight();
    // The snapshot holds no target, so an alerted or charging gork takes the knight's
    // visualization again. Without a knight the target is empty, and Attack then does not move.
    if (s.CurrentState == CritterState::TargetAlert || s.CurrentState == CritterState::Attacking)
        target = k ? k->CharacterVisualization.Get() : nullptr;
    switch (s.CurrentState) {
        case CritterState::Wandering: PlayClip("patrol"); break;
        case CritterState::TargetAlert: PlayClip("rage_idle_01"); break;
        case CritterState::Attacking: PlayClip("run"); break;
        case CritterState::None: break;
    }
}

}  // namespace brv
