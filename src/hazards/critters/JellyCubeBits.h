#pragma once
// A piece of a burst jelly cube: once its cool-down has run out, the first knock it takes
// plays a squelch, once. A knock is a change of velocity in one physics step well beyond what
// gravity gives.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace brv {

class JellyCubeBits : public Component {
public:
    static constexpr float KnockSpeedChange = 1.5f;  // units per second within one step

    float BitPlayCooldown = 0.0f;
    bool HasPlayed = false;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    // The piece hit something.
    void OnKnock();

private:
    glm::vec3 lastVelocity{0.0f};
    bool tracking = false;
};

}  // namespace brv
