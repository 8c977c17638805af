#pragma once
// An authored trail of treasure belonging to one visualization: its children are splines, and
// a coin or gem is laid on every mapping point of them when its tile becomes active. Trails
// chain from tile to tile by lane; the last point of a chain may hold a chest or a mimic
// instead. Trails come from the "TreasureTrails" pool and go back there with all their loot.
#include "core/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace brv {

class Loot;
class LootRuleManager;
class PathTile;
class Spline;

// What the last point of a trail holds.
enum class LastLootType : int32_t { Normal = 0, Chest = 1, Mimic = 2 };
BRV_ENUM_NAMES(LastLootType, "Normal", "Chest", "Mimic");

class TreasureTrail : public Component {
public:
    static constexpr const char* Pool = "TreasureTrails";
    static constexpr const char* PickUpPool = "PickUps";
    // The floor below a point is found with a falling sphere.
    static constexpr float FloorProbeRadius = 0.4f;
    static constexpr float FloorProbeDepth = 50.0f;
    static constexpr float WeaponLift = 0.5f;
    // What the probe meets: the dungeon's plain geometry and its walkable floors.
    static uint32_t FloorLayers();

    int32_t startLane = 1;  // 0 left, 1 middle, 2 right
    int32_t endLane = 1;
    Handle<LootRuleManager> LootManager;
    LastLootType LastLoot = LastLootType::Normal;
    ObjectHandle LastLootTransform;
    glm::vec3 lastLootPos{0.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;

    std::vector<Spline*> Splines() const;  // the spline children, in child order
    std::vector<Loot*> LootObjects() const;  // the active loot beneath the trail
    PathTile* Tile() const;                  // the tile it lies on (its parent)
    bool Laid() const { return laid; }

    // Lays the loot, once per use of the trail.
    void AddTreasure();
    // A restored trail: the loot it still had, each where it lay, and no laying again.
    GameObject* RestoreLootAt(const std::string& templatePath, glm::vec3 world, glm::quat worldRotation);
    void MarkLaid() { laid = true; }
    GameObject* PlaceNormalLootAt(glm::vec3 v, int32_t totalTiles);
    GameObject* PlaceChestAt(glm::vec3 v);
    GameObject* PlaceMimicAt(glm::vec3 v);
    GameObject* PlaceWeaponOrShieldAt(glm::vec3 v);
    glm::vec3 FindFloorPointFromPosition(glm::vec3 v) const;
    void ReplaceLastLootWithChest();
    void ReplaceLastLootWithMimic();
    void RemoveLastLoot();
    // With its tile: the loot, pick-ups and mimic back to their pools, then the trail to its own.
    void DespawnRecursively();

private:
    LootRuleManager* Manager() const;
    // Takes an instance from the pool and puts it beneath the trail at a world position, with
    // the given world rotation (identity local rotation when `localIdentity`).
    GameObject* SpawnBeneath(const char* pool, const std::string& templatePath, glm::vec3 world,
                             bool localIdentity);
    void LayTreasureRoom(int32_t totalTiles);
    void LayTrail(int32_t totalTiles);
    bool laid = false;
};

}  // namespace brv
