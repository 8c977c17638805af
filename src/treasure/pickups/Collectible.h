#pragma once
// One of the twelve treasures of the vault, kept for good once taken. It turns and bobs under a
// spotlight with a god ray that fades as the knight comes near; during mana madness it flies to
// the knight when the knight passes within five units.
#include "engine/render/RenderFrame.h"
#include "progression/ProgressEnums.h"
#include "treasure/pickups/AbstractPickupable.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace brv {

class MeshRenderer;

class Collectible : public AbstractPickupable {
public:
    using CollectibleType = brv::CollectibleType;
    static constexpr float TurnPerFrame = 1.5f;       // degrees
    static constexpr float BobSpeed = 0.5f;           // units per second
    static constexpr float DonutBobSpeed = 0.25f;
    static constexpr float BobHalfPeriod = 0.75f;     // seconds
    static constexpr float ManaMadReachSquared = 24.9993f;  // just under 5 units

    int32_t StartTile = 0;  // not offered on tiles before this
    CollectibleType MyType = CollectibleType::BlackPearl;
    bool down = true;
    float FloatTimer = 0.0f;
    std::string Spotlight;  // templates
    ObjectHandle gloweffect, mylight, mygodglow;
    std::string GodBeams;
    std::string LightDonut;
    ObjectHandle mydonut;
    std::string KnightPickupPhrase;  // clip; empty: one of the knight's achievement cheers
    float dist_to_char = 0.0f;
    float alpha = 0.1f;
    glm::vec4 col{1.0f};  // the god ray's tint as authored

    // Chance of a type on a tile where collectibles may go; 0 outside the twelve.
    static float GetChanceForType(int32_t type);
    static float GetChanceForType(CollectibleType type) { return GetChanceForType(int32_t(type)); }
    float GetCollectibleChance() const { return GetChanceForType(MyType); }
    // The three far floor points.
    static bool OkayForPosition(int32_t position);
    // The god ray's alpha at a distance from the knight: faint near, at most 0.4 far.
    static float GodRayAlpha(float distanceToKnight);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;
    void Update() override;
    void HandleBeingPickedUp(Character& character) override;

    void PickupCollectible();
    bool HasCollectible() const;
    // The fanfare's phrase: the collectible's own, else "Achievement" and a number 1..4.
    std::string PickupPhrase() const;

private:
    void Tint(GameObject* object, float a);
};

}  // namespace brv
