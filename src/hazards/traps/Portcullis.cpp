/*
 * Drops a gate once per spawn when something enters the trigger volume. The trigger looks up its
 * gate under its own parent at Awake, turns the intruder's position and heading into a speed, and
 * passes that to StartFall. The move component then lowers the gate in physics steps until it
 * reaches LowestLocalHeight or MoveTime runs out. OnSpawned on both parts rearms the pair.
 */
#include "hazards/traps/Portcullis.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "services/SoundTriggers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool PortcullisMove::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("MoveTime", MoveTime);
    // The negated comparison refuses NaN as well as negative times.
    if (!(MoveTime >= 0.0f)) {
        if (error) *error = "MoveTime must be 0 or more seconds";
        return false;
    }
    return r.Ok();
}

void PortcullisMove::OnSpawned() {
    falling = false;
    GetTransform().SetLocalPosition(localStartPosition);
    // StartFall leaves the timer alone, so this reset is what gives the next fall its full
    // MoveTime.
    moveTimer = 0.0f;
}

// The falling gate kills: it moves in the physics step.
void PortcullisMove::FixedUpdate() {
    if (falling) Step(GetScene().Time().DeltaTime());
}

void PortcullisMove::Step(float dt) {
    moveTimer += dt;
    Transform& t = GetTransform();
    // Tested before moving, so the step that reaches the stop leaves falling set and the next one
    // clears it.
    if (moveTimer > MoveTime || t.LocalPosition().y <= LowestLocalHeight) {
        falling = false;
        return;
    }
    t.Translate(glm::vec3(0.0f, -velocity * dt, 0.0f));
    // Down to its stop and no further, however long the step.
    glm::vec3 p = t.LocalPosition();
    if (p.y < LowestLocalHeight) {
        p.y = LowestLocalHeight;
        t.SetLocalPosition(p);
    }
}

bool PortcullisTrigger::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("MoveDistance", MoveDistance);
    if (!std::isfinite(MoveDistance) || MoveDistance < 0.0f) {
        if (error) *error = "MoveDistance must be 0 or more";
        return false;
    }
    return r.Ok();
}

void PortcullisTrigger::Awake() {
    GameObject* parent = Object().Parent();
    if (!parent) return;
    for (GameObject* child : parent->Children())
        if (!child->IsDestroyed() && child->Name().rfind(GatePrefix, 0) == 0) {
            PortcullisGate = child;
            return;
        }
}

void PortcullisTrigger::OnTriggerEnter(Collider& other) {
    const Transform& t = other.GetTransform();
    Enter(t.Position(), t.Forward());
}

float PortcullisTrigger::DropSpeed(glm::vec3 position, glm::vec3 forward) const {
    const GameObject* gate = PortcullisGate.Get();
    if (!gate) return 0.0f;
    const float length2 = glm::dot(forward, forward);
    const glm::vec3 dir = length2 < FLT_MIN ? glm::vec3(0.0f) : forward / std::sqrt(length2);
    // Only distance along the heading counts. With MoveDistance 1.5, a gate 10 units ahead drops
    // at 1.5 * 20 / 10 = 3 units per second, and one within 0.5 at 60.
    const float p = glm::dot(gate->transform.Position() - position, dir);
    // Something standing at the gate (or with no heading) still gets a finite, fast drop.
    return MoveDistance * 20.0f / std::max(std::fabs(p), MinGateDistance);
}

void PortcullisTrigger::Enter(glm::vec3 position, glm::vec3 forward) {
    if (disabled) return;
    GameObject* gate = PortcullisGate.Get();
    // Leaves before disabled is set, so an entry that finds no gate does not use up the trap.
    if (!gate) return;
    if (PortcullisMove* move = gate->GetComponent<PortcullisMove>()) move->StartFall(DropSpeed(position, forward));
    if (PlayTriggerSound* sound = gate->GetComponent<PlayTriggerSound>()) sound->Play();
    disabled = true;
}

}  // namespace brv
