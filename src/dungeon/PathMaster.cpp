/*
 * Grows the tile network ahead, dresses each tile and takes down what lies behind. ExtendPath
 * grows every open end by one tile per exit; each new tile gets a class from the rules, links to
 * its neighbour, a pooled visualization, then loot and pick-ups. CleanupPath moves the root and
 * queues the old one, and FixedUpdate later tears down everything reachable from it without
 * crossing the current root. PathTileLeaves holds the open ends and `cells` mirrors it for quick
 * lookups, so the two must agree whenever CellTaken is asked.
 */
#include "dungeon/PathMaster.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/Scenery.h"
#include "dungeon/TileVisualization.h"
#include "engine/templates/FieldReader.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "treasure/pickups/AbstractPickupable.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// Seconds an old root stays after CleanupPath queues it. With a fixed step of 0.02 it goes on the
// 38th step, as 37 steps leave 0.01 still to run.
constexpr double kRemovalDelay = 0.75;

// Levels index the per-level lists; a level outside the three reads the nearest one.
size_t LevelIndex(LevelAltitude altitude, size_t count) {
    // An empty list has no valid index, so 0 here is no licence to read: callers check for an
    // empty list first.
    if (count == 0) return 0;
    // With two entries, altitude 2 reads entry 1, and altitude -1 reads entry 0. CreatePathTile
    // steps altitudes without clamping them, so the bound is kept here.
    return size_t(std::clamp(int32_t(altitude), 0, int32_t(count) - 1));
}
}  // namespace

bool PathMaster::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("PathTilePrefab", PathTilePrefab);
    r.String("DistanceSignPrefab", DistanceSignPrefab);
    r.Strings("SupportPrefabs", SupportPrefabs);
    r.Strings("LevelMaterials", LevelMaterials);
    if (const nlohmann::json* looks = r.Find("LevelLooks")) {
        std::string why;
        if (!ReadLevelLooks(*looks, LevelLooks, &why)) r.Fail("LevelLooks", why);
    }
    r.Bool("EarlyPathSequenceDebugging", EarlyPathSequenceDebugging);
    r.String("RuleManager", ruleSetTemplate);
    r.String("StartingArea", startingAreaName);
    if (const nlohmann::json* mask = r.Find("lightLayermask")) {
        // Compared as 64 bits before narrowing: 4294967296 is refused instead of wrapping to 0.
        // Negative and fractional numbers fail the unsigned test.
        if (mask->is_number_unsigned() && mask->get<uint64_t>() <= 0xFFFFFFFFu) lightLayermask = mask->get<uint32_t>();
        else r.Fail("lightLayermask", "a bit mask, a whole number from 0 to 4294967295");
    }
    r.Require(SupportPrefabs.size() <= 3 && LevelMaterials.size() <= 3 && LevelLooks.size() <= 3,
              "SupportPrefabs, LevelMaterials and LevelLooks hold one entry per level (three at most)");
    return r.Ok();
}

// Without a template library this stops after publishing the shared pointers, leaving the catalog,
// the rules and the starting area unset. The catalog loads before the debug names are looked up in
// it.
void PathMaster::Awake() {
    SharedInstance = this;
    PathNetwork::SharedInstance = this;
    Scene& scene = GetScene();
    TemplateLibrary* library = scene.Templates();
    if (!library) return;
    std::string error;
    if (!catalog.Load(*library, &error)) Log::Error("path master: " + error);
    for (const std::string& name : DebugPickNames) {
        if (const VisualizationTemplate* viz = catalog.Find(name)) DebugAlwaysPickType.push_back(viz);
        else Log::Warning("path master: no visualization named " + name + " to pick");
    }
    if (library->Has(ruleSetTemplate)) {
        if (GameObject* rules = library->Instantiate(scene, ruleSetTemplate, &Object(), &error)) {
            RuleManager = rules->GetComponent<PathRuleManager>();
            if (auto* pickups = rules->GetComponentInChildren<PickUpRuleManager>(true))
                PickUpRuleManager::SharedInstance = pickups;
        } else {
            RuleSetRefusal = error;
            Log::Error("path master: " + error);
        }
    }
    if (!startingAreaName.empty())
        if (GameObject* area = scene.FindAny(startingAreaName)) StartingAreaLink = area->GetComponent<StartingArea>();
}

// A later path master may have put itself in the shared pointers during its own Awake; only
// pointers that still name this one are cleared.
void PathMaster::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
    if (PathNetwork::SharedInstance == this) PathNetwork::SharedInstance = nullptr;
}

// The rules start up before Reset, because Reset lays the starting path and asks them for every
// tile's class and look.
void PathMaster::Start() {
    if (PathRuleManager* rules = RuleManager.Get()) rules->StartUp(catalog);
    if (PickUpRuleManager* pickups = PickUpRuleManager::SharedInstance) pickups->StartUp();
    started = true;
    Reset();
}

void PathMaster::Reset() {
    Log::Info("Pathmaster reset");
    DestroyAllTiles();
    CreateStartingPath();
    ShowStartingArea();
    if (PathRuleManager* rules = RuleManager.Get()) rules->Reset();
    // Comes after the path is laid, since the knight needs the new root tile to be placed in.
    if (KnightLinks::TutorialJumpAhead())
        if (Character* knight = Character::SharedInstance) knight->PlaceInTile(RootPathTile());
}

// Lays a new path but leaves the starting area, the rules' own state and the knight untouched,
// unlike Reset.
void PathMaster::ResetPathOnly() {
    DestroyAllTiles();
    CreateStartingPath();
}

void PathMaster::ShowStartingArea() {
    StartingArea* area = StartingAreaLink.Get();
    if (!area) return;
    area->ShouldOpenDoors = false;
    area->Object().SetActive(true);
    area->Object().BroadcastMessage("Reset");
}

void PathMaster::DestroyAllTiles() {
    PathTile* oldRoot = RootPathTileLink.Get();
    // The teardown spares whichever tile this link names, so it is emptied first: here no tile may
    // be spared.
    RootPathTileLink.Reset();
    DestroyObsoletePathsFromTile(oldRoot);
    // Tiles cut off from the root (pruned branches whose removal is still pending) go too.
    for (const TileHandle& t : AllTiles)
        if (PathTile* tile = t.Get()) DestroyObsoletePathsFromTile(tile);
    PathTileLeaves.clear();
    AllTiles.clear();
    cells.ClearTiles();
    cells.SetLeaves(PathTileLeaves);
    // The queued roots belonged to the path just taken down, so their countdowns have nothing left
    // to remove.
    pendingRemovals.clear();
}

// The root has no neighbour to take a height or heading from, so it starts at the High altitude
// facing north. If every tile has a single exit, the five rounds give six tiles in a row. The leaf
// list is set directly here; the first ExtendPath sees that `cells` differs and rebuilds it.
void PathMaster::CreateStartingPath() {
    PathTile* root = CreatePathTile(TileClassification::Straight, nullptr, CardinalDirection::North);
    RootPathTileLink = root;
    PathTileLeaves.clear();
    PathTileLeaves.push_back(root);
    for (int i = 0; i < 5; ++i) ExtendPath();
}

PathTile* PathMaster::GetForwardPathTile(const PathTile* start) const {
    return start ? start->Connection(start->TileOrientation) : nullptr;
}
// Left and right are taken from the tile's own heading, not from the compass.
PathTile* PathMaster::GetLeftPathTile(const PathTile* start) const {
    return start ? start->Connection(PathTile::LeftOf(start->TileOrientation)) : nullptr;
}
PathTile* PathMaster::GetRightPathTile(const PathTile* start) const {
    return start ? start->Connection(PathTile::RightOf(start->TileOrientation)) : nullptr;
}

// Picks among the exits with the game's stream, so an extra call can shift every later draw of the
// run; never call it from per-frame code. Range leaves out its upper end: three exits give index
// 0, 1 or 2.
PathTile* PathMaster::GetNextPathTile(const PathTile* start) const {
    if (!start) return nullptr;
    const std::vector<CardinalDirection> exits = start->ValidConnections();
    if (exits.empty()) return nullptr;
    return start->Connection(exits[size_t(GameRandom().Range(0, int(exits.size())))]);
}

PathTile* PathMaster::GetTileByID(int32_t uniqueID) const {
    for (const TileHandle& t : AllTiles)
        if (PathTile* tile = t.Get(); tile && tile->Spec.UniqueID == uniqueID) return tile;
    return nullptr;
}

// Outside ExtendPath the leaf list may have been changed directly, so the mirror is compared and
// rebuilt if needed. During ExtendPath both are updated entry by entry, and the comparison is
// skipped for each query the rules make.
bool PathMaster::CellTaken(const glm::vec3& at, const PathTile* growing, CardinalDirection growingWay) const {
    // Levels lie 5 apart and walls stand higher than that, so a cell is one column at every level.
    // An open end holds the cells it will grow into next: other branches must not race it there.
    if (!extending && !cells.MirrorsLeaves(PathTileLeaves)) cells.SetLeaves(PathTileLeaves);
    return cells.HoldsTile(at) || cells.Claimed(at, growing, growingWay);
}

void PathMaster::ExtendPath() {
    if (!cells.MirrorsLeaves(PathTileLeaves)) cells.SetLeaves(PathTileLeaves);
    // Only the outermost call clears the flag, so a nested call can't end the outer one's growing
    // state early.
    const bool outer = !extending;
    extending = true;
    // From the last leaf down; leaves added now wait for the next call.
    for (int i = int(PathTileLeaves.size()) - 1; i >= 0; --i) {
        // With leaves [A, B], B grows B1 and is erased, giving [A, B1]; then A grows A1, giving
        // [B1, A1]. Erasing at i shifts only entries already dealt with or newly added, so going
        // downwards skips none. A leaf that is gone or has no exits adds nothing and is dropped,
        // which ends its branch.
        PathTile* leaf = PathTileLeaves[size_t(i)].Get();
        if (leaf)
            for (CardinalDirection d : leaf->ValidConnections()) {
                PathTile* grown = CreateRandomTile(leaf, d);
                PathTileLeaves.push_back(grown);
                cells.AddLeaf(grown);
            }
        PathTileLeaves.erase(PathTileLeaves.begin() + i);
        cells.RemoveLeafAt(size_t(i));
    }
    if (outer) extending = false;
}

PathTile* PathMaster::CreateRandomTile(PathTile* attachTo, CardinalDirection backConnect) {
    PathRuleManager* rules = RuleManager.Get();
    const TileClassification cls =
        rules ? rules->GetNextClassification(attachTo, backConnect) : TileClassification::Straight;
    return CreatePathTile(cls, attachTo, backConnect);
}

// `backConnect` is the way the new tile leads away from `attachTo`, and it becomes the tile's
// orientation. A missing or failing prefab still yields a tile on a bare object, so callers use
// the result without a null check.
PathTile* PathMaster::CreatePathTile(TileClassification classification, PathTile* attachTo,
                                     CardinalDirection backConnect) {
    Scene& scene = GetScene();
    GameObject* object = nullptr;
    if (TemplateLibrary* library = scene.Templates(); library && library->Has(PathTilePrefab)) {
        std::string error;
        object = library->Instantiate(scene, PathTilePrefab, nullptr, &error);
        if (!object) Log::Error("path master: " + error);
    }
    if (!object) {
        object = scene.CreateObject("PathTile");
        object->SetTag(PathTile::Tag);
    }
    PathTile* tile = object->GetComponent<PathTile>();
    if (!tile) tile = object->AddComponent<PathTile>();
    tile->TileClass = classification;
    tile->TileOrientation = backConnect;
    if (attachTo) {
        // Neighbours are linked both ways: growing east from A puts the tile on A's east side and
        // A on the tile's west side. The teardown walks these links.
        attachTo->PathConnections[size_t(backConnect)] = tile;
        tile->PathConnections[size_t(PathTile::OppositeSideFromDirection(backConnect))] = attachTo;
        // Going up lowers the altitude number. The change lands on the tile after the level-change
        // tile, which itself keeps the height it was entered at.
        int32_t altitude = int32_t(attachTo->TileAltitude);
        if (attachTo->TileClass == TileClassification::LevelChangeUp) altitude -= 1;
        if (attachTo->TileClass == TileClassification::LevelChangeDown) altitude += 1;
        tile->TileAltitude = LevelAltitude(altitude);
        const glm::vec3 at = attachTo->Position() + PathTile::PositionOffsetForDirection(backConnect);
        // Height comes from the altitude alone and not from the neighbour's height, so it can't
        // drift along the path.
        object->transform.SetPosition({at.x, OffsetForAltitude(tile->TileAltitude), at.z});
    } else {
        tile->TileAltitude = LevelAltitude::High;
    }
    UpdateTileForClass(tile, attachTo);
    PathRuleManager* rules = RuleManager.Get();
    // Works once: this tile's specs are worked out as if nothing came before it, and the tiles
    // after it carry on from there.
    if (ResetForTutorial) {
        Log::Info("Resetting for tutorial end");
        if (rules) rules->UpdateTileSpecs(tile, nullptr);
        ResetForTutorial = false;
    } else if (rules) {
        rules->UpdateTileSpecs(tile, attachTo);
    }
    // Loot first: the pick-up rules see what the trails took.
    if (LootRuleManager* loot = LootRuleManager::SharedInstance; loot && &loot->GetScene() == &scene)
        loot->UpdateTileLoot(tile, attachTo);
    if (PickUpRuleManager* pickups = PickUpRuleManager::SharedInstance; pickups && &pickups->GetScene() == &scene)
        pickups->UpdateTilePickUp(tile, attachTo);
    tile->SetTileActive(true);
    // Registered last. Until now neither GetTileByID nor the standing-tile lookup could find the
    // tile, so the rules above don't meet it as an obstacle to itself.
    AllTiles.push_back(tile);
    cells.AddTile(tile);
    return tile;
}

void PathMaster::UpdateTileForClass(PathTile* tile, PathTile* attachTo) {
    PathRuleManager* rules = RuleManager.Get();
    const VisualizationTemplate* viz = rules ? rules->GetTileType(tile, attachTo) : nullptr;
    // Falls back to the plain straight piece when the rules offer none. If the catalog lacks that
    // too, the tile stands without a visualization.
    if (!viz) viz = catalog.Find("dungeon_straight_01_prefab");
    AddVisualizationToTile(tile, viz, attachTo);
}

void PathMaster::AddVisualizationToTile(PathTile* tile, const VisualizationTemplate* viz, PathTile* attachTo) {
    if (!tile || !viz) return;
    Scene& scene = GetScene();
    SpawnPool& pool = scene.Pools().Create(VisualizationPool);
    std::string error;
    // The visualization is a child of the tile and turns by a quarter per orientation step: value
    // 1 is 90 degrees about y, which points the model's +z along +x.
    GameObject* instance = pool.Spawn(viz->templatePath, &tile->Object(), glm::vec3(0.0f),
                                      QuatFromEuler(0.0f, float(int32_t(tile->TileOrientation)) * 90.0f, 0.0f), &error);
    if (!instance) {
        Log::Error("path master: " + error);
        return;
    }
    TileVisualization* visualization = instance->GetComponent<TileVisualization>();
    // Done on every spawn, since a pooled instance may last have stood at another level.
    TintForLevel(*instance, tile->TileAltitude);
    if (visualization && KnightLinks::TutorialMode())
        if (TutorialManager* tutorial = TutorialManager::SharedInstance) {
            tutorial->UpdateVisualizationTutorialID(visualization);
            tutorial->PlacePromptsFor(visualization);
        }
    if (!visualization) {
        Log::Info("No TileVisualization component on " + instance->Name());
        tile->VisualizationPrefab = viz->name;
        return;
    }
    tile->Visualization = visualization;
    tile->VisualizationPrefab = viz->name;
    // No beam goes under the root, under a visualization that suppresses it, or under a tile that
    // follows a treasure-filled one.
    const TileVisualization* before = attachTo ? attachTo->Visualization.Get() : nullptr;
    if (!visualization->SupressSupportBeam && attachTo && !(before && before->FillWithTreasure))
        AddSupportBeam(*tile, *visualization);
}

void PathMaster::AddSupportBeam(const PathTile& tile, TileVisualization& visualization) {
    if (SupportPrefabs.empty()) return;
    const std::string& beam = SupportPrefabs[LevelIndex(tile.TileAltitude, SupportPrefabs.size())];
    std::string error;
    if (GameObject* b = GetScene().Pools().Create(SupportBeamPool).Spawn(beam, &visualization.Object(), glm::vec3(0.0f),
                                                                         glm::quat(1, 0, 0, 0), &error))
        visualization.SupportBeam = b;
    else
        Log::Error("path master: " + error);
}

void PathMaster::TintForLevel(GameObject& visualization, LevelAltitude altitude) const {
    if (LevelMaterials.empty() && LevelLooks.empty()) return;
    const std::string* texture =
        LevelMaterials.empty() ? nullptr : &LevelMaterials[LevelIndex(altitude, LevelMaterials.size())];
    const LevelLook* look = LevelLooks.empty() ? nullptr : &LevelLooks[LevelIndex(altitude, LevelLooks.size())];
    // The level texture goes on first and the look second, so a look naming the same material has
    // the last word. Searching back from position 0 makes rfind a test for the prefix.
    for (MeshRenderer* r : visualization.GetComponentsInChildren<MeshRenderer>(true)) {
        if (texture && r->material.name.rfind("dungeon_co", 0) == 0) r->material.texture = *texture;
        if (look) ApplyLevelLook(*look, *r);
    }
}

// The root link moves at once while the old root waits its turn. By the time the old root is torn
// down, the link already marks where the teardown must stop.
void PathMaster::CleanupPath(PathTile* newRoot) {
    pendingRemovals.push_back({RootPathTileLink, kRemovalDelay});
    RootPathTileLink = newRoot;
    if (StartingArea* area = StartingAreaLink.Get(); area && area->Object().ActiveSelf())
        area->Object().SetActive(false);
}

// Counted in the physics step, as the knight's run is: the traps on a tile behind the knight
// take the same last steps before it goes at any frame rate (a trap's last step may draw the
// next deploy time from the game's stream).
void PathMaster::FixedUpdate() {
    if (pendingRemovals.empty()) return;
    const double dt = GetScene().Time().FixedDeltaTime();
    // Repeated subtraction leaves rounding dust: 15 steps of 0.05 may not bring 0.75 exactly to
    // zero, and without this margin the removal could slip to a 16th step.
    const double tolerance = dt * 1e-4;
    std::vector<TileHandle> due;
    for (PendingRemoval& r : pendingRemovals) {
        r.secondsLeft -= dt;
        if (r.secondsLeft <= tolerance) due.push_back(r.root);
    }
    // Uses the same test as the loop above, so exactly the collected entries leave the list, and
    // they leave it before any teardown runs.
    std::erase_if(pendingRemovals, [tolerance](const PendingRemoval& r) { return r.secondsLeft <= tolerance; });
    for (const TileHandle& root : due) DestroyObsoletePathsFromTile(root.Get());
}

// Takes down a tile and all it connects to, stopping at the current root. If the root moved from A
// to B to C within the delay, A's removal also takes B and its side branches but spares C and what
// lies beyond; B's own entry then finds nothing to do. Null is accepted for that reason.
void PathMaster::DestroyObsoletePathsFromTile(PathTile* root) {
    if (!root || root->MarkedForDestruction) return;
    // Marked before the walk goes on: links run both ways, so two neighbours would otherwise call
    // each other without end.
    root->MarkedForDestruction = true;
    CleanTile(root);
    for (size_t i = 0; i < 4; ++i) {
        PathTile* neighbour = root->PathConnections[i].Get();
        if (neighbour && !neighbour->MarkedForDestruction && neighbour != RootPathTileLink.Get())
            DestroyObsoletePathsFromTile(neighbour);
        root->PathConnections[i].Reset();
    }
    cells.RemoveTile(root);
    std::erase_if(AllTiles, [root](const TileHandle& t) { return t.Get() == root || !t; });
    GetScene().Destroy(&root->Object());
}

// Hands everything pooled back before the tile object is destroyed. Those objects are children of
// the tile and would otherwise go down with it instead of being used again.
void PathMaster::CleanTile(PathTile* root) {
    if (!root) return;
    // Pick-ups first, so those lying on a treasure trail go back to their own pool too.
    for (AbstractPickupable* p : root->Object().GetComponentsInChildren<AbstractPickupable>()) p->DespawnRecursively();
    // The objects live on in their pools and may be given to another tile, so this tile must let
    // go of its links to them.
    root->pickup.Reset();
    root->collectible.Reset();
    if (GameObject* trailObject = root->TreasureTrail.Get())
        if (auto* trail = trailObject->GetComponent<brv::TreasureTrail>()) trail->DespawnRecursively();
    root->TreasureTrail.Reset();
    TileVisualization* viz = root->Visualization.Get();
    if (!viz) return;
    viz->Clean();
    if (SpawnPool* pool = GetScene().Pools().Get(VisualizationPool)) pool->Despawn(&viz->Object());
    root->Visualization.Reset();
}

}  // namespace brv
