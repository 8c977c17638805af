#pragma once
// On the base of the knight's ragdoll: recognised by volumes after death (the floor-death and
// lava volumes, the knight's phrase triggers).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace brv {

class Collider;

class RagdollAfterEffects : public Component {
public:
    Handle<Collider> BoxColl;
    ObjectHandle LavaDeath;
};

}  // namespace brv
