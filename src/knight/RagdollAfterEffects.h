#pragma once
// On the base of the knight's ragdoll trigger (under the first spine bone): recognised by the
// floor-death and lava volumes after the knight's death, and burnt by lava once.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace brv {

class Collider;

class RagdollAfterEffects : public Component {
public:
    Handle<Collider> BoxColl;
    ObjectHandle LavaDeath;

    void Awake() override;
    // The ragdoll's volume takes over from the knight's own trigger, and back.
    void EnableCollider();
    void DisableCollider();
    void LavaExplosion();
};

}  // namespace brv
