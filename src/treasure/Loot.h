#pragma once
// A piece of treasure on a trail (coin, gem, ...): taken when the knight's loot grabber
// reaches it, then returned to the "Loot" pool.
#include "engine/scene/Component.h"

#include <string>

namespace brv {

class Loot : public Component {
public:
    static constexpr const char* Pool = "Loot";

    int lootValue = 1;
    std::string SoundEffect;      // clip played when taken
    std::string ParticleEffect;   // template made where it was taken
    std::string ManaPickupEffect; // the same during mana madness
    bool PlayKnightLootCheer = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void PickUpLoot();
    void DespawnRecursively();
};

// The trail a tile carries; its loot lies beneath it. The trail rules fill it in.
class TreasureTrail : public Component {
public:
    static constexpr const char* Pool = "TreasureTrails";
    std::vector<Loot*> LootObjects() const;  // the active loot beneath the trail
    // With its tile: the loot back to its pool, then the trail to its own.
    void DespawnRecursively();
};

}  // namespace brv
