/*
 * Adds a fading random offset to an object's local position while tracking where it would stand
 * without it. Begin sets the strength and length, Update blends between noise keys and writes the
 * position, and Finish or the last Update writes the resting place back. `rest` and `written` tie
 * these together: any difference between the current position and `written` counts as someone
 * else's move and is added to `rest`.
 */
#include "engine/tween/PositionShake.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <glm/glm.hpp>

namespace brv {
namespace {
// New noise keys at a fixed rate, blended between, so the shake looks the same at any frame rate.
constexpr float kKeyStep = 1.0f / 30.0f;
}  // namespace

void PositionShake::Awake() {
    // Mixing in the slot index gives objects different noise. Zero must be avoided, because the
    // shifts and xors in NextOffset would return zero forever.
    noise ^= SlotIndex() * 2654435761u;
    if (noise == 0) noise = 0x6C8E9CF5u;
}

glm::vec3 PositionShake::NextOffset() {
    auto unit = [this] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return float(noise >> 8) / float(1u << 23) - 1.0f;  // [-1, 1)
    };
    const float x = unit(), y = unit(), z = unit();
    return {x, y, z};
}

void PositionShake::Begin(glm::vec3 shakeAmount, float seconds) {
    const glm::vec3 now = GetTransform().LocalPosition();
    if (IsShaking()) rest += now - written;  // keeps the resting place, not the shaken one
    else rest = now;
    written = now;
    previousKey = glm::vec3(0.0f);
    // Written this way round so that a NaN length also ends here; a shake already running is
    // finished.
    if (!(seconds > 0.0f)) {
        Finish();
        return;
    }
    amount = shakeAmount;
    total = left = seconds;
    keyClock = 0.0f;
    nextKey = NextOffset();
}

void PositionShake::Finish() {
    if (!IsShaking()) return;
    rest += GetTransform().LocalPosition() - written;
    left = 0.0f;
    written = rest;
    GetTransform().SetLocalPosition(rest);
}

void PositionShake::Update() {
    if (!IsShaking()) return;
    const float dt = GetScene().Time().DeltaTime();
    if (dt <= 0.0f) return;
    // If the shake wrote 0.3 and the object is now at 1.3, `rest` moves by 1.0.
    rest += GetTransform().LocalPosition() - written;
    written = GetTransform().LocalPosition();
    left -= dt;
    if (left <= 0.0f) {
        left = 0.0f;
        written = rest;
        GetTransform().SetLocalPosition(rest);
        return;
    }
    keyClock += dt;
    // A long frame may pass several keys: 0.07 s from a clock of zero draws two.
    while (keyClock >= kKeyStep) {
        keyClock -= kKeyStep;
        previousKey = nextKey;
        nextKey = NextOffset();
    }
    const glm::vec3 unit = glm::mix(previousKey, nextKey, keyClock / kKeyStep);
    // The strength fades linearly: halfway through, an amount of 0.2 and noise of 0.5 give an
    // offset of 0.05.
    written = rest + unit * amount * (left / total);
    GetTransform().SetLocalPosition(written);
}

PositionShake* ShakePosition(GameObject& object, glm::vec3 amount, float seconds) {
    PositionShake* shake = object.GetComponent<PositionShake>();
    if (!shake) shake = object.AddComponent<PositionShake>();
    shake->Begin(amount, seconds);
    return shake;
}

}  // namespace brv
