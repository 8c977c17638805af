#pragma once
// The automatic start of a trap tile, on its visualization's root: once the knight comes
// within startDistance (measured along the ground as |dx| + |dz|) it waits the time the knight
// needs at its base speed to reach the tile's origin, plus DelayOffset, then sends the start
// signal down the tile. The wait runs faster while the knight runs faster (mana madness,
// rampage).
#include "engine/scene/Component.h"

namespace brv {

class AutoPlay : public Component {
public:
    static constexpr float startDistance = 100.0f;

    float DelayOffset = -1.0f;  // s
    bool started = false;
    bool isActive = true;
    float timer = 0.0f;
    float delay = 0.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;
    void FixedUpdate() override;
    // One physics step of `dt` seconds.
    void Step(float dt);
};

}  // namespace brv
