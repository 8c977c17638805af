#pragma once
// Shakes an object's local position about where it stands, then puts it back exactly. Moves
// made by others during the shake (a tween, a script) are kept: the shake only adds its own
// offset. The noise is the shake's own, so effects never change the game's draws.
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace brv {

class GameObject;

class PositionShake : public Component {
public:
    // Up to `amount` on each axis, fading out over `seconds` of game time. A new shake while one
    // runs takes over, keeping the place the object rests at.
    void Begin(glm::vec3 amount, float seconds);
    bool IsShaking() const { return left > 0.0f; }
    // Puts the object back now.
    void Finish();

    void Awake() override;
    void Update() override;
    void OnDespawned() override { Finish(); }

private:
    glm::vec3 NextOffset();

    glm::vec3 amount{0.0f};
    float total = 0.0f;
    float left = 0.0f;
    float keyClock = 0.0f;
    glm::vec3 rest{0.0f};       // where the object stands without the shake
    glm::vec3 written{0.0f};    // what the shake last wrote, to tell others' moves apart
    glm::vec3 previousKey{0.0f}, nextKey{0.0f};
    uint32_t noise = 0x6C8E9CF5u;
};

// Adds (or reuses) the object's PositionShake and starts it.
PositionShake* ShakePosition(GameObject& object, glm::vec3 amount, float seconds);

}  // namespace brv
