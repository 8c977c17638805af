/*
 * Runs the repeating spike cycle from one shared Timer and three phase flags. The Play message
 * sets Started, and from then on each physics step counts Timer down and moves the cycle through
 * rising, holding and sinking. Timer measures the hold first and the pause afterwards. OnSpawned
 * has to come before that, as it finds the groups, sinks them and clears the flags.
 */
#include "hazards/traps/Spikes.h"

#include "core/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "hazards/traps/TrapSignals.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool Spikes::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractTrap::Configure(f, error)) return false;
    r.Float("TimeBetweenDeploys", TimeBetweenDeploys);
    r.Float("DeployMinOffset", DeployMinOffset);
    r.Float("DeployMaxOffset", DeployMaxOffset);
    r.Float("UpDuration", UpDuration);
    r.Float("TravelDistance", TravelDistance);
    r.Float("SpikeVelocity", SpikeVelocity);
    r.Float("RetractVelocity", RetractVelocity);
    r.Float("GravityAccel", GravityAccel);
    if (TravelDistance <= 0.0f || RetractVelocity <= 0.0f || DeployMaxOffset < DeployMinOffset) {
        if (error) *error = "spikes need a positive travel and retract speed, and min offset <= max offset";
        return false;
    }
    return r.Ok();
}

void Spikes::OnSpawned() {
    AbstractTrap::OnSpawned();
    Started = Deployed = Deploying = Retracting = false;
    Timer = 0.0f;
    spikes = {};
    for (GameObject* child : Object().Children()) {
        if (child->IsDestroyed() || child->Name() != SpikeChildName) continue;
        glm::vec3 p = child->transform.LocalPosition();
        p.y = -TravelDistance;
        child->transform.SetLocalPosition(p);
        // A group at z 2 takes slot 0, one at 0 slot 1 and one at -2 slot 2. Rise walks the slots
        // in this order, so the farthest group comes up first.
        const size_t slot = p.z > 0.5f ? 0 : (p.z < -0.5f ? 2 : 1);
        spikes[slot] = child;
    }
}

void Spikes::OnMessage(std::string_view name, const MessageArg&) {
    if (name == TrapSignals::Play) Play();
}

// What rises out of the floor kills: it moves in the physics step, as the knight does.
void Spikes::FixedUpdate() {
    if (Started) Step(GetScene().Time().DeltaTime());
}

void Spikes::Step(float dt) {
    Timer -= dt;
    // Timer is 0 after spawning, so the first step of a started trap deploys without a pause.
    if (!Deployed && !Deploying && !Retracting && Timer < 0.0f) Deploy();
    if (Deploying) Rise(dt);
    if (Deployed && Timer < 0.0f) {
        Deployed = false;
        Retracting = true;
    }
    if (Retracting) Retract(dt);
}

void Spikes::Deploy() {
    Deploying = true;
    if (AudioSource* sound = Object().GetComponent<AudioSource>()) sound->Play();
}

void Spikes::Rise(float dt) {
    // At the default speeds and a dt of 0.02 this is 1 - 0.002 = 0.998, so a group 2 units down
    // needs three steps to surface.
    const float step = SpikeVelocity * dt - 0.5f * GravityAccel * dt * dt;
    for (const ObjectHandle& h : spikes) {
        GameObject* group = h.Get();
        if (!group) continue;
        glm::vec3 p = group->transform.LocalPosition();
        if (p.y >= 0.0f) continue;
        // One group at a time: the first still below the floor.
        p.y = std::min(0.0f, p.y + step);
        group->transform.SetLocalPosition(p);
        return;
    }
    // Reached only once no group is below the floor, which is the step after the last one arrives.
    Deployed = true;
    Deploying = false;
    Timer = UpDuration;
}

void Spikes::Retract(float dt) {
    bool bottomed = false;
    for (const ObjectHandle& h : spikes) {
        GameObject* group = h.Get();
        if (!group) continue;
        glm::vec3 p = group->transform.LocalPosition();
        p.y -= RetractVelocity * dt;
        if (p.y <= -TravelDistance) {
            p.y = -TravelDistance;
            bottomed = true;
        }
        group->transform.SetLocalPosition(p);
    }
    // The groups start level with the floor and sink by equal amounts, so one reaching full depth
    // ends the phase for all.
    if (!bottomed) return;
    Retracting = false;
    // With the defaults the pause lies between 1 and 2 seconds.
    Timer = TimeBetweenDeploys + GameRandom().Range(DeployMinOffset, DeployMaxOffset);
}

}  // namespace brv
