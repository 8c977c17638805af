#pragma once
// A battering ram thrust by its tween: it booms each time it leaves its resting place, and is
// held at rest, paused, whenever its tile is taken from the pool, until the start signal.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace brv {

class BatteringRam : public Component {
public:
    bool SoundPlaying = false;
    glm::vec3 StartPosition{0.0f};  // local

    void Awake() override;
    void FixedUpdate() override;
    void OnSpawned() override;
};

}  // namespace brv
