#pragma once
// A pooled object on a tile that the knight takes by running into it: while it is switched on it
// listens to the knight's "collided"; a hit on its own object hands its effect to the knight
// (the knight does not die on it), plays its sound and effects, and returns it to the pool.
#include "engine/scene/Component.h"
#include "engine/scene/GameEvent.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <string>

namespace brv {

class Character;

class AbstractPickupable : public Component {
public:
    static constexpr const char* Pool = "PickUps";
    static constexpr float EffectSeconds = 5.0f;
    static constexpr float ManaMadEffectSeconds = 3.0f;
    static constexpr float ManaMadReach = 8.0f;  // distance to the knight's stage that draws it in

    std::string ParticleEffect;         // template made where it was taken
    std::string ParticleEffect2;        // a second one
    std::string ManaMadPickupParticle;  // template made when drawn in during mana madness
    std::string IndicatorGlow;          // template of the glow some kinds carry
    std::string SoundEffect;            // clip played when taken

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnDisable() override;

    // The kind's effect on the knight.
    virtual void HandleBeingPickedUp(Character& /*character*/) {}

    void Collided(GameObject* hitObject);
    void PickThisUp();
    // During mana madness: taken when the knight's stage comes within reach.
    void CheckForManaMadPickup();
    // Back to the pool (its tile is going).
    void DespawnRecursively();

protected:
    static Character* Knight();
    // An instance of `effect` at the pick-up, a little along its up direction, gone after `seconds`.
    void MakeEffectHere(const std::string& effect, float seconds);
    // An instance of `templ` beneath the pick-up at a local position; nullptr when there is none.
    GameObject* MakeBeneath(const std::string& templ, glm::vec3 localPosition);
    void ReturnToPool();

private:
    EventSubscription<GameObject*> collided;
};

}  // namespace brv
