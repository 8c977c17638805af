#include "hazards/traps/CarWash.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include "engine/templates/FieldReader.h"

#include <nlohmann/json.hpp>

namespace brv {

bool CarWash::Configure(const nlohmann::json& f, std::string* error) {
    if (!AbstractTrap::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Float("AngularVelocity", AngularVelocity);
    if (!r.Ok()) return false;
    if (!std::isfinite(AngularVelocity)) {
        if (error) *error = "AngularVelocity must be a finite number";
        return false;
    }
    return true;
}

// The blades kill: they turn in the physics step.
void CarWash::FixedUpdate() {
    GetTransform().Rotate(glm::vec3(0.0f, AngularVelocity * 57.29578f * GetScene().Time().DeltaTime(), 0.0f));
}

// A pause stops the physics steps, so the hum is looked after every frame.
void CarWash::Update() {
    const GameTime& time = GetScene().Time();
    AudioSource* hum = Object().GetComponent<AudioSource>();
    if (!hum) return;
    if (std::fabs(time.TimeScale()) < 0.001f) hum->Pause();
    else if (hum->IsPaused()) hum->UnPause();  // on from where it stopped
    else if (!hum->IsPlaying()) hum->Play();
}

}  // namespace brv
