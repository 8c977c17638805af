/*
 * Lays loot on the mapping points of the child splines and later gives it all back. AddTreasure
 * runs once per use and reads the parent tile to choose between a treasure room and a plain trail;
 * both find the floor under a point and take an instance from a pool through SpawnBeneath.
 * LayTrail also records the final piece in LastLootTransform and lastLootPos, which the
 * ReplaceLastLoot methods need to swap it afterwards. DespawnRecursively empties the trail before
 * returning the trail itself, and clears the laid flag so that the next use can lay again.
 */
#include "treasure/TreasureTrail.h"

#include "core/Layers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "progression/Loadout.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "treasure/Spline.h"
#include "treasure/pickups/PickUpRuleManager.h"

#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>

#include <set>

namespace brv {
namespace {
// Squared, so this stands for a distance of 0.00001 units: in effect only the end point itself
// passes, with a little room for rounding.
constexpr float kSamePoint = 0.0000000001f;  // squared distance under which two points are one
constexpr float kLootSpread = 0.5f;          // coins lie up to this far off their point
constexpr float kRareWeaponChance = 0.01f;

// Says once per template that it could not be laid, so broken data does not flood the log.
void WarnOnce(const std::string& what) {
    // The key is the whole message, so one template that fails for two different reasons is logged
    // twice.
    static std::set<std::string> said;
    if (said.insert(what).second) Log::Warning("Treasure trail: " + what);
}
}  // namespace

uint32_t TreasureTrail::FloorLayers() { return LayerMask({Layers::Default, Layers::Floor}); }

bool TreasureTrail::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Int("startLane", startLane);
    r.Int("endLane", endLane);
    // Checked before r.Ok(), so a lane out of range replaces whatever message the reader may have
    // left in error.
    if (startLane < 0 || startLane > 2 || endLane < 0 || endLane > 2) {
        if (error) *error = "startLane and endLane must be lanes 0, 1 or 2";
        return false;
    }
    return r.Ok();
}

// The instance is reused, so state from its last use has to go: with laid still true, AddTreasure
// would return at once and the trail would stay bare.
void TreasureTrail::OnSpawned() {
    laid = false;
    LastLoot = LastLootType::Normal;
    LastLootTransform.Reset();
    lastLootPos = glm::vec3(0.0f);
}

// Looks at direct children only. The order matters to LayTrail, where the last spline that has
// points decides which piece LastLootTransform refers to.
std::vector<Spline*> TreasureTrail::Splines() const {
    std::vector<Spline*> out;
    for (GameObject* child : Object().Children())
        if (Spline* s = child->GetComponent<Spline>()) out.push_back(s);
    return out;
}

std::vector<Loot*> TreasureTrail::LootObjects() const { return Object().GetComponentsInChildren<Loot>(); }

PathTile* TreasureTrail::Tile() const {
    GameObject* parent = Object().Parent();
    return parent ? parent->GetComponent<PathTile>() : nullptr;
}

// The trail's own manager goes before the shared one. Both may be absent, so callers must check
// for nullptr.
LootRuleManager* TreasureTrail::Manager() const {
    if (LootRuleManager* m = LootManager.Get()) return m;
    return LootRuleManager::SharedInstance;
}

// The cast starts one unit above v, so a point authored level with the floor or slightly under it
// still meets it from above. When nothing is hit, v comes back unchanged and the loot hangs at its
// authored height.
glm::vec3 TreasureTrail::FindFloorPointFromPosition(glm::vec3 v) const {
    if (auto hit = GetScene().Physics().SphereCast(v + glm::vec3(0.0f, 1.0f, 0.0f), FloorProbeRadius,
                                                   glm::vec3(0.0f, -1.0f, 0.0f), FloorProbeDepth, FloorLayers()))
        return hit->point;
    return v;
}

GameObject* TreasureTrail::SpawnBeneath(const char* poolName, const std::string& templatePath, glm::vec3 world,
                                        bool localIdentity) {
    if (templatePath.empty()) return nullptr;
    const Transform& t = GetTransform();
    std::string error;
    // Spawned with identity world rotation: loot turns itself when it is spawned.
    GameObject* o = GetScene().Pools().Create(poolName).Spawn(templatePath, &Object(), t.InverseTransformPoint(world),
                                                              glm::inverse(t.Rotation()), &error);
    if (!o) {
        WarnOnce(error);
        return nullptr;
    }
    // Drops that counter-rotation, so chests, mimics and arms face the way the trail does.
    if (localIdentity) o->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    return o;
}

GameObject* TreasureTrail::RestoreLootAt(const std::string& templatePath, glm::vec3 world, glm::quat worldRotation) {
    GameObject* o = SpawnBeneath(Loot::Pool, templatePath, world, false);
    // Set after spawning because loot turns itself when spawned, which would otherwise overwrite
    // the restored rotation. The laid flag is not touched here; MarkLaid does that.
    if (o) o->transform.SetRotation(worldRotation);
    return o;
}

void TreasureTrail::AddTreasure() {
    if (laid) return;
    // Set before laying, so a trail that could place nothing, for want of a manager for instance,
    // still counts as laid and is not tried again.
    laid = true;
    const PathTile* tile = Tile();
    // A trail that does not lie on a tile is laid as a plain trail with a tile count of 0.
    const int32_t totalTiles = tile ? tile->Spec.TotalTiles : 0;
    const TileVisualization* viz = tile ? tile->Visualization.Get() : nullptr;
    if (viz && viz->FillWithTreasure) LayTreasureRoom(totalTiles);
    else LayTrail(totalTiles);
}

// Decides every point by itself. LastLoot is not consulted and LastLootTransform is not set, so
// the ReplaceLastLoot methods find nothing to swap in a treasure room.
void TreasureTrail::LayTreasureRoom(int32_t totalTiles) {
    const LootRuleManager* manager = Manager();
    const float chestChance = manager ? manager->TreasureRoomChestChance : 0.0f;
    for (Spline* spline : Splines())
        for (const glm::vec3& v : spline->AllWorldSpaceMapPoints()) {
            const float r = GameRandom().Range(0.0f, 1.0f);
            if (Loadout::Current().IsTrinketEquipped(TrinketType::ArmoryKey)) {
                // The key opens the armory instead: arms where chests would stand, rarely elsewhere.
                if (r <= chestChance || GameRandom().Range(0.0f, 1.0f) <= kRareWeaponChance) PlaceWeaponOrShieldAt(v);
            } else if (r <= chestChance) {
                PlaceChestAt(v);
            } else {
                PlaceNormalLootAt(v, totalTiles);
            }
        }
}

// LastLoot has to be chosen before this runs; a later change goes through the ReplaceLastLoot
// methods. Each spline with points ends in a piece of that type, and the handle keeps the one laid
// last.
void TreasureTrail::LayTrail(int32_t totalTiles) {
    for (Spline* spline : Splines()) {
        const std::vector<glm::vec3> points = spline->AllWorldSpaceMapPoints();
        if (points.empty()) continue;
        const glm::vec3 end = points.back();
        for (const glm::vec3& v : points) {
            // Compares positions, not indices, so a point that coincides with the end is treated
            // as the end too.
            if (glm::distance2(v, end) >= kSamePoint) {
                PlaceNormalLootAt(v, totalTiles);
                continue;
            }
            lastLootPos = v;
            GameObject* placed = nullptr;
            switch (LastLoot) {
                case LastLootType::Normal: placed = PlaceNormalLootAt(v, totalTiles); break;
                case LastLootType::Mimic: placed = PlaceMimicAt(v); break;
                case LastLootType::Chest: placed = PlaceChestAt(v); break;
            }
            LastLootTransform = placed;
        }
    }
}

GameObject* TreasureTrail::PlaceNormalLootAt(glm::vec3 v, int32_t totalTiles) {
    const LootRuleManager* manager = Manager();
    if (!manager) return nullptr;
    const float r = GameRandom().Range(0.0f, 1.0f);
    const int index = manager->LootIndexFor(r, totalTiles, Loadout::Current().LootTier());
    // The floor is probed under the authored point and the spread added afterwards, so the height
    // is that of the unshifted point. With f.x = 3 the piece lies between 2.5 and 3.5.
    const glm::vec3 f = FindFloorPointFromPosition(v);
    const float dx = GameRandom().Range(-kLootSpread, kLootSpread);
    const float dz = GameRandom().Range(-kLootSpread, kLootSpread);
    // LootIndexFor must return an index inside LootPrefabs, as it is used here without a check.
    return SpawnBeneath(Loot::Pool, manager->LootPrefabs[size_t(index)], {f.x + dx, f.y, f.z + dz}, false);
}

GameObject* TreasureTrail::PlaceChestAt(glm::vec3 v) {
    const LootRuleManager* manager = Manager();
    return manager ? SpawnBeneath(Loot::Pool, manager->ChestPrefab, FindFloorPointFromPosition(v), true) : nullptr;
}

GameObject* TreasureTrail::PlaceMimicAt(glm::vec3 v) {
    LootRuleManager* manager = Manager();
    if (!manager) return nullptr;
    // With no mimic to be had the point still gets a chest, so the end of the trail is not left
    // empty.
    if (!manager->MimicAvailable()) return PlaceChestAt(v);
    return SpawnBeneath(Loot::Pool, manager->MimicPrefab, FindFloorPointFromPosition(v), true);
}

GameObject* TreasureTrail::PlaceWeaponOrShieldAt(glm::vec3 v) {
    const float r = GameRandom().Range(1.0f, 100.0f);
    const PickUpRuleManager* rules = PickUpRuleManager::SharedInstance;
    if (!rules) return nullptr;
    // The looks the pick-up rules lay now, which follow the store.
    const std::string& pickUp = rules->TemplateFor(r <= 50.0f ? PickUpType::Sword : PickUpType::Shield);
    if (pickUp.empty()) return nullptr;
    // The lift comes after the floor search, so arms float half a unit above the floor and not
    // above the authored point.
    const glm::vec3 at = FindFloorPointFromPosition(v) + glm::vec3(0.0f, WeaponLift, 0.0f);
    return SpawnBeneath(PickUpPool, pickUp, at, true);
}

// Does nothing once the last piece has left this trail, for instance when it was collected, so no
// chest appears where the knight has already taken the coin.
void TreasureTrail::ReplaceLastLootWithChest() {
    GameObject* last = LastLootTransform.Get();
    const LootRuleManager* manager = Manager();
    if (!last || !manager || !last->IsChildOf(&Object())) return;
    // Uses the recorded mapping point, not the old piece's position, which may be off by the
    // random spread.
    GameObject* chest = SpawnBeneath(Loot::Pool, manager->ChestPrefab, lastLootPos, true);
    RemoveLastLoot();
    // Must follow RemoveLastLoot, which despawns whatever the handle refers to and then leaves it
    // empty. Assigned earlier, the new chest would be the one removed.
    LastLootTransform = chest;
}

void TreasureTrail::ReplaceLastLootWithMimic() {
    GameObject* last = LastLootTransform.Get();
    LootRuleManager* manager = Manager();
    if (!last || !manager || !last->IsChildOf(&Object())) return;
    if (!manager->MimicAvailable()) {
        // Records the fallback, so that LastLoot agrees with the chest that is really there.
        LastLoot = LastLootType::Chest;
        ReplaceLastLootWithChest();
        return;
    }
    GameObject* mimic = SpawnBeneath(Loot::Pool, manager->MimicPrefab, lastLootPos, true);
    RemoveLastLoot();
    LastLootTransform = mimic;
}

void TreasureTrail::RemoveLastLoot() {
    GameObject* last = LastLootTransform.Get();
    LastLootTransform.Reset();
    // Only what still lies on this trail: a collected coin may already serve elsewhere.
    if (!last || !last->IsChildOf(&Object())) return;
    // Loot takes itself back. Anything without a Loot component goes straight to the pool, and
    // only while the pool still counts it as spawned.
    if (Loot* loot = last->GetComponent<Loot>()) loot->DespawnRecursively();
    else if (SpawnPool* pool = GetScene().Pools().Get(Loot::Pool); pool && pool->IsSpawned(last)) pool->Despawn(last);
}

void TreasureTrail::DespawnRecursively() {
    LastLoot = LastLootType::Normal;
    LastLootTransform.Reset();
    SpawnPool* lootPool = GetScene().Pools().Get(Loot::Pool);
    SpawnPool* pickUpPool = GetScene().Pools().Get(PickUpPool);
    // Children that belong to neither pool, such as the splines, stay in place: the trail needs
    // them for its next use.
    const std::vector<GameObject*> beneath = Object().Children();  // a copy: despawning re-parents
    for (GameObject* child : beneath) {
        if (!child->ActiveSelf()) continue;
        if (lootPool && lootPool->IsSpawned(child)) {
            // Coins, gems, chests, and a mimic waiting at the end of the trail.
            if (Loot* loot = child->GetComponent<Loot>()) loot->DespawnRecursively();
            else lootPool->Despawn(child);
        } else if (pickUpPool && pickUpPool->IsSpawned(child)) {
            pickUpPool->Despawn(child);
        }
    }
    laid = false;
    // Comes last, once the loot is gone. A trail that is not from the pool stays where it is and,
    // with laid cleared, can be laid again.
    if (SpawnPool* pool = GetScene().Pools().Get(Pool); pool && pool->IsSpawned(&Object())) pool->Despawn(&Object());
}

}  // namespace brv
