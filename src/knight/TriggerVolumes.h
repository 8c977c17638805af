#pragma once
// Invisible volumes on the path that act when the knight passes through: a fall shout in a pit,
// death below the level, lava, the automatic dodges of mana madness, two achievements, and
// colliders that step aside while the knight slides. The knight is recognised by its trigger
// object's CharTrigger marker and, after death, by the ragdoll's RagdollAfterEffects.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameEvent.h"

#include <vector>

namespace brv {

class Collider;

// Marker on objects that burst when they fall into lava (fireballs).
class ExplodeOnLavaContact : public Component {};

class FallTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class FloorDeath : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class StairwaytoHeavenTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class WallHacker : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

class LavaTrigger : public Component {
public:
    bool Exploded = false;

    void Awake() override { Exploded = false; }
    void OnEnable() override { Exploded = false; }
    void OnSpawned() override { Exploded = false; }
    void OnTriggerStay(Collider& other) override;
};

class MoveTrigger : public Component {
public:
    InputIntention intent = InputIntention::None;
    float JumpSpeed = -17.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override { isActive = true; }
    void OnSpawned() override { isActive = true; }
    void OnTriggerEnter(Collider& other) override;
    bool IsActive() const { return isActive; }

private:
    bool isActive = true;
};

class DisableCollisionOnSlide : public Component {
public:
    std::vector<Handle<Collider>> colliders;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSlide();
    void OnEndSlide();

private:
    std::vector<std::string> colliderNames;
    EventSubscription<> begin, end;
};

}  // namespace brv
