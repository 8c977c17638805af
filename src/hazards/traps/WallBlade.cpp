/*
 * Turns the blades and, as the holder crosses the wall line, switches its sparks and starts the
 * grinding sound. SparksPlaying remembers the side, so each crossing acts once.
 */
#include "hazards/traps/WallBlade.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool WallBlade::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("AngularVelocity", AngularVelocity);
    if (!r.Ok()) return false;
    if (!std::isfinite(AngularVelocity)) {
        if (error) *error = "AngularVelocity must be a finite number";
        return false;
    }
    return true;
}

// The blade kills: it turns in the physics step.
void WallBlade::FixedUpdate() {
    // Radians become degrees: 10 rad/s is about 573 degrees a second, or 11.5 in a step of 0.02 s.
    GetTransform().Rotate(glm::vec3(0.0f, AngularVelocity * 57.29578f * GetScene().Time().DeltaTime(), 0.0f));
}

bool WallBladeContainer::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Sparks", sparksName);
    return r.Ok();
}

void WallBladeContainer::Awake() {
    if (sparksName.empty()) return;
    if (GameObject* o = Object().FindDescendant(sparksName)) Sparks = o->GetComponent<ParticleEmitter>();
}

void WallBladeContainer::FixedUpdate() {
    const float x = GetTransform().LocalPosition().x;
    // Both tests are strict, so at exactly -3.5 the current state stays. Without an emitter the
    // flag still flips and the sound still plays.
    if (!SparksPlaying && x > OutOfWallX) {
        if (ParticleEmitter* sparks = Sparks.Get()) sparks->Play();
        SparksPlaying = true;
        if (AudioSource* grind = Object().GetComponent<AudioSource>()) grind->Play();
    } else if (SparksPlaying && x < OutOfWallX) {
        if (ParticleEmitter* sparks = Sparks.Get()) sparks->Stop();
        SparksPlaying = false;
    }
}

// A pooled holder may return with the flag set; clearing it lets the next crossing start the
// sparks.
void WallBladeContainer::OnSpawned() {
    SparksPlaying = false;
    if (ParticleEmitter* sparks = Sparks.Get()) sparks->Stop();
}

}  // namespace brv
