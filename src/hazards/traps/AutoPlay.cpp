/*
 * Starts a trap once per spawn: the first step with the knight in range fixes the delay, later
 * steps count toward it, and clearing isActive ends the work until OnSpawned.
 */
#include "hazards/traps/AutoPlay.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "hazards/traps/TrapSignals.h"
#include "knight/Character.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool AutoPlay::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("DelayOffset", DelayOffset);
    if (!std::isfinite(DelayOffset)) {
        if (error) *error = "DelayOffset must be a finite number of seconds";
        return false;
    }
    return r.Ok();
}

void AutoPlay::OnSpawned() {
    started = false;
    isActive = true;
    timer = 0.0f;
    delay = 0.0f;
}

// Counted in the physics step: the trap starts at the same moment of the knight's run at any
// frame rate.
void AutoPlay::FixedUpdate() { Step(GetScene().Time().DeltaTime()); }

void AutoPlay::Step(float dt) {
    const Character* knight = Character::SharedInstance;
    if (!isActive || !knight) return;
    if (!started) {
        const glm::vec3 k = knight->GetTransform().Position(), own = GetTransform().Position();
        const float d = std::fabs(k.x - own.x) + std::fabs(k.z - own.z);
        if (d > startDistance) return;
        started = true;
        // With a RunSpeed of 10 and the knight 100 away, 10 s minus the default offset of 1 gives
        // 9. Close by, the result can be negative, and the signal goes out in this same step.
        delay = d / knight->RunSpeed + DelayOffset;
    }
    // Mana madness takes precedence over rampage; the factors are not multiplied.
    const float f = knight->ManaMad ? knight->ManaSpeedFactor : (knight->Rampaging ? knight->RampageSpeedFactor : 1.0f);
    timer += f * dt;
    if (delay > timer) return;
    isActive = false;
    TrapSignals::SendPlay(Object());
}

}  // namespace brv
