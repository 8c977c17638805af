#pragma once
// The knight's meeting with the world ahead: each physics step a short capsule is swept from
// the last position known to be free to where the knight is now. Whatever it hits is offered
// through the "collided" event; a hit that nobody takes kills the knight.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <string>

namespace brv {

class Character;
class Biped;

class CharacterCollision : public Component {
public:
    enum class CollisionDebugging : int32_t { None = 0, CollideOnly = 1, Full = 2 };

    uint32_t CollideLayers = 0;
    ObjectHandle CameraFocusPoint;
    ObjectHandle RagdollFocusPoint;
    ObjectHandle GameCamera;
    CollisionDebugging Debugging = CollisionDebugging::None;
    glm::vec3 LastGoodPosition{0.0f};
    bool NoLastGoodPosition = true;
    std::string WallCrackPrefab;
    ObjectHandle WallCrack;
    glm::vec3 ImpactPoint{0.0f}, ImpactDirection{0.0f};
    Handle<Character> Char;
    bool CollisionHandled = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void FixedUpdate() override;

    void OnSlide() { Sliding = true; }
    void OnEndSlide() { Sliding = false; }
    void OnDeath();
    void OnAlive();
    void GoRagdoll();
    void GoAnimted();
    bool IsDisabled() const { return Disabled; }
    GameObject* HitObject() const { return hitObject.Get(); }
    // The knight's ragdoll rig when its bones were all found.
    Biped* Rig() const;

private:
    void FocusCamera(GameObject* focus, bool follow);
    bool Disabled = false;
    bool Sliding = false;
    ObjectHandle hitObject;
};

}  // namespace brv
