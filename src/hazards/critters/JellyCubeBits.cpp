/*
 * Compares the rigid body's velocity at successive physics steps to detect a knock, while the
 * frame update counts down the delay before one may sound.
 */
#include "hazards/critters/JellyCubeBits.h"

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "services/AudioManager.h"

namespace brv {

void JellyCubeBits::Awake() { BitPlayCooldown = CosmeticRandom().Range(0.3f, 1.6f); }

void JellyCubeBits::Update() { BitPlayCooldown -= GetScene().Time().DeltaTime(); }

void JellyCubeBits::FixedUpdate() {
    const Rigidbody* rb = Object().GetComponent<Rigidbody>();
    if (!rb) return;
    const glm::vec3 v = rb->Velocity();
    // The burst's own push comes before the first step and counts as none.
    if (tracking && glm::length(v - lastVelocity) > KnockSpeedChange) OnKnock();
    lastVelocity = v;
    tracking = true;
}

void JellyCubeBits::OnKnock() {
    // A knock during the cool-down is dropped, not kept for later; the piece stays silent until
    // another one comes.
    if (HasPlayed || BitPlayCooldown > 0.0f) return;
    AudioManager::Play("jellycube_bits");
    HasPlayed = true;
}

}  // namespace brv
