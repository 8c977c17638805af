#pragma once
// A piece of treasure on a trail (a coin or a gem): taken when the knight's loot grabber
// reaches it, then returned to the "Loot" pool. Trails and their loot go together, so this
// header brings the trail too.
#include "engine/scene/Component.h"
#include "treasure/TreasureTrail.h"

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace brv {

class Loot : public Component {
public:
    static constexpr const char* Pool = "Loot";
    static constexpr int RotationCount = 20;
    static constexpr float EffectLifetime = 3.0f;  // seconds a pick-up effect stays

    int lootValue = 1;
    std::string ParticleEffect;    // template made where it was taken
    std::string ManaPickupEffect;  // the same during mana madness
    std::string SoundEffect;       // clip played when taken
    bool PlayKnightLootCheer = false;

    // Shared by all loot: turns about the vertical axis, drawn when the first loot of a game
    // is spawned and dealt out in turn, so a trail never looks stamped out.
    static std::vector<glm::quat>& randomRotations();
    static inline int32_t currentRotIndex = 0;
    // A new game draws its own (its seed alone decides them).
    static void ForgetRotations();

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;
    bool IsSpawned() const;  // out of the "Loot" pool right now
    void PickUpLoot();
    void DespawnRecursively();
};

}  // namespace brv
