/*
 * Turns the ram's distance from where it stood at Awake into one boom per departure; SoundPlaying
 * is the latch that rearms when it returns.
 */
#include "hazards/traps/BatteringRam.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "hazards/traps/TrapSignals.h"

namespace brv {

void BatteringRam::Awake() { StartPosition = GetTransform().LocalPosition(); }

void BatteringRam::FixedUpdate() {
    const glm::vec3 offset = GetTransform().LocalPosition() - StartPosition;
    // Compares squared lengths, so within 0.00001 units counts as at rest.
    const bool atRest = glm::dot(offset, offset) < 1e-10f;
    if (!SoundPlaying && !atRest) {
        SoundPlaying = true;
        if (AudioSource* boom = Object().GetComponent<AudioSource>()) boom->Play();
    } else if (SoundPlaying && atRest) {
        SoundPlaying = false;
    }
}

void BatteringRam::OnSpawned() {
    SoundPlaying = false;
    TrapSignals::HoldTweenAtStart(Object());
}

}  // namespace brv
