#include "hazards/traps/Pendulum.h"

#include "core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "services/SoundTriggers.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool Pendulum::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractTrap::Configure(f, error)) return false;
    r.Float("AngularVelocity", AngularVelocity);
    r.Float("maxAngle", maxAngle);
    if (!r.Ok()) return false;
    if (!std::isfinite(AngularVelocity) || !std::isfinite(maxAngle) || maxAngle < 0.0f || maxAngle > 180.0f) {
        if (error) *error = "a pendulum swings at a finite speed, up to 180 degrees either way";
        return false;
    }
    return true;
}

void Pendulum::OnEnable() {
    AbstractTrap::OnEnable();
    StartUp();
}

// Smashed or put away, it falls silent.
void Pendulum::OnDisable() {
    AbstractTrap::OnDisable();
    SilenceSound();
}

// One never taken from a pool still swings from a phase of its own.
void Pendulum::Start() {
    if (!phaseDrawn && !StateLoaded) DrawPhase();
    StartUp();
}

void Pendulum::DrawPhase() {
    initialAngle = GameRandom().Range(0.0f, 3.14159265f);
    elapsedTime = 0.0f;
    phaseDrawn = true;
    Pose();
}

void Pendulum::StartUp() {
    StateLoaded = false;
    Pose();
    PlaySoundScript = Object().GetComponent<PlayTriggerSound>();
    if (PlayTriggerSound* sound = PlaySoundScript.Get()) {
        sound->Loop = true;
        sound->LoopInterval = 1.0f;
        sound->Delay = 0.0f;
    }
}

float Pendulum::SwingAngle() const { return maxAngle * std::cos(AngularVelocity * elapsedTime + initialAngle); }

void Pendulum::FixedUpdate() { Step(GetScene().Time().DeltaTime()); }

void Pendulum::Pose() { GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, SwingAngle())); }

void Pendulum::Step(float dt) {
    elapsedTime += dt;
    Pose();
    if (SoundIsPlaying) return;
    const float z = GetTransform().LocalEulerAngles().z;
    if (z < 10.0f || z > 350.0f) {
        SoundIsPlaying = true;
        if (PlayTriggerSound* sound = PlaySoundScript.Get()) sound->Play();
    }
}

// The whoosh repeats on its own until stopped: a pendulum going back to its pool must not
// keep it going, and one taken out again starts it afresh at its first pass.
void Pendulum::SilenceSound() {
    SoundIsPlaying = false;
    PlayTriggerSound* sound = PlaySoundScript.Get();
    if (!sound) sound = Object().GetComponent<PlayTriggerSound>();
    if (!sound) return;
    GetScene().Tasks().StopAllOf(sound);
    sound->Triggered = sound->BegunPlaying = false;
}

// The one draw of its phase: spawning happens as the path grows, at the same point of the
// run's draws at any frame rate.
void Pendulum::OnSpawned() {
    AbstractTrap::OnSpawned();
    SilenceSound();
    if (!StateLoaded) DrawPhase();
}

void Pendulum::OnDespawned() {
    SilenceSound();
    phaseDrawn = false;
}

}  // namespace brv
