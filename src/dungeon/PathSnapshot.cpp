// The path's side of the run snapshot: every live tile with what lies on it, written in
// creation order, rebuilt through the path master's own tile making and taking down, then
// re-linked by id.
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathSequence.h"
#include "dungeon/PathStorage.h"
#include "dungeon/Scenery.h"
#include "dungeon/TileVisualization.h"

#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "hazards/critters/Gork.h"
#include "hazards/critters/JellyCube.h"
#include "hazards/critters/Mimic.h"
#include "hazards/traps/TrapSnapshot.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "engine/pool/PoolManager.h"
#include "treasure/TreasureTrail.h"
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "treasure/pickups/PowerPickups.h"

#include <algorithm>

namespace brv {
namespace {

// The critters of a critter tile, each with the component the record belongs to.
template <class Fn>
void ForEachCritter(PathTile& tile, Fn&& fn) {
    // Only a tile whose visualization is of class Critter has anything to visit; a tile without a
    // visualization is passed over, so the loaders may call this only after the visualization is
    // on the tile.
    const TileVisualization* viz = tile.Visualization.Get();
    if (!viz || viz->VizClass != TileClassification::Critter) return;
    for (GameObject* child : PathTile::FindCritterChildren(&tile.Object())) {
        // The first kind found wins, in the order Gork, Mimic, JellyCube, and fn gets exactly one
        // non-null pointer for each child. A child with none of the three is skipped without a
        // call.
        if (Gork* gork = child->GetComponentInChildren<Gork>(true)) fn(gork, (Mimic*)nullptr, (JellyCube*)nullptr);
        else if (Mimic* mimic = child->GetComponentInChildren<Mimic>(true)) fn((Gork*)nullptr, mimic, (JellyCube*)nullptr);
        else if (JellyCube* jelly = child->GetComponentInChildren<JellyCube>(true)) fn((Gork*)nullptr, (Mimic*)nullptr, jelly);
    }
}

}  // namespace

// Turns one live tile into a plain record. Handles to other tiles are written as their UniqueID
// and templates as names, because the objects behind them are gone by the time the record is read
// back.
PathTileStorage PathMaster::SaveTileState(const PathTile& tile) const {
    PathTileStorage s;
    s.pos = tile.Object().transform.Position();
    s.rot = tile.Object().transform.Rotation();
    for (size_t i = 0; i < 4; ++i) {
        // An empty slot, or one whose tile no longer exists, becomes NoTile. A tile joined only to
        // tile 12 through slot 2 stores NoTile, NoTile, 12, NoTile.
        const PathTile* neighbour = tile.PathConnections[i].Get();
        s.PathConnections[i] = neighbour ? neighbour->Spec.UniqueID : PathTileStorage::NoTile;
    }
    s.TileAltitude = tile.TileAltitude;
    s.TileOrientation = tile.TileOrientation;
    s.TileClass = tile.TileClass;
    s.TileVizPrefabName = tile.VisualizationPrefab;
    s.TurnPerformed = tile.TurnPerformed;
    s.TreasureTrailPrefabName = tile.TreasureTrailPrefabName;
    const Specification& spec = tile.Spec;
    s.TotalTiles = spec.TotalTiles;
    s.UniqueID = spec.UniqueID;
    s.TilesSinceStartFastTurn = spec.TilesSinceStartFastTurn;
    s.TilesSinceLastFastTurn = spec.TilesSinceLastFastTurn;
    s.TilesSinceStartLoot = spec.TilesSinceStartLoot;
    s.TilesSinceLastLoot = spec.TilesSinceLastLoot;
    s.TilesSinceLastPickUp = spec.TilesSinceLastPickUp;
    // The map goes into two parallel lists: entry i of the keys belongs to entry i of the values,
    // so both must be pushed together.
    for (const auto& [key, value] : spec.TilesSinceClass) {
        s.TilesSinceClassKeys.push_back(key);
        s.TilesSinceClassValues.push_back(value);
    }
    for (const auto& [key, value] : spec.TilesSincePickUpType) {
        s.TilesSincePickUpTypeKeys.push_back(key);
        s.TilesSincePickUpTypeValues.push_back(value);
    }
    if (const TreasureTrail* trail = TrailOf(&tile)) {
        s.LastLoot = trail->LastLoot;
        s.TrailLaid = trail->Laid();
        // Only loot still active and known to the loot pool is recorded, by template name and
        // world pose. Pieces already switched off are left out and so do not come back on loading.
        if (const SpawnPool* pool = GetScene().Pools().Get(Loot::Pool))
            for (const GameObject* child : trail->Object().Children())
                if (const std::string* templ = pool->TemplateOf(child); templ && child->ActiveSelf() && child->GetComponent<Loot>())
                    s.TrailLoot.push_back({*templ, child->transform.Position(), child->transform.Rotation()});
    }
    if (const GameObject* p = tile.pickup.Get(); p && p->ActiveSelf()) {
        // The last match wins, as the kinds were tested in this order.
        if (p->GetComponent<Rampage>()) s.pickupType = PickUpType::Rampage;
        if (p->GetComponent<Shield>()) s.pickupType = PickUpType::Shield;
        if (p->GetComponent<Sword>()) s.pickupType = PickUpType::Sword;
        if (p->GetComponent<ManaCrystal>()) s.pickupType = PickUpType::ManaCrystal;
        // Kept in the tile's own space, whatever the pick-up hangs from. The collectible below is
        // stored relative to its parent instead, so the two positions are not interchangeable.
        s.pickupPosition = tile.Object().transform.InverseTransformPoint(p->transform.Position());
    }
    if (const GameObject* c = tile.collectible.Get(); c && c->ActiveSelf())
        if (const Collectible* collectible = c->GetComponent<Collectible>()) {
            s.collectibleType = collectible->MyType;
            s.collectiblePosition = c->transform.LocalPosition();
        }
    // The cast is needed because ForEachCritter hands out mutable critters; the callback only asks
    // them for their state and leaves the tile as it is.
    ForEachCritter(const_cast<PathTile&>(tile), [&](Gork* gork, Mimic* mimic, JellyCube* jelly) {
        if (gork) s.gorkStore = gork->SaveState();
        else if (mimic) s.mimicStore = mimic->SaveState();
        else if (jelly) s.jellyStore = jelly->SaveState();
    });
    if (const TileVisualization* viz = tile.Visualization.Get()) {
        s.tileVizStore.TrapStateList = SaveTrapStates(*viz);
        // The beam is kept as a mere yes or no, since AddSupportBeam can build it again from the
        // tile.
        s.tileVizStore.SupportBeam = viz->SupportBeam.Get() != nullptr;
    }
    // The sequence is stored as its index in the rules' PathSequences, found by comparing
    // addresses. A saved index therefore means the same sequence only while that list keeps its
    // order.
    if (const GameObject* o = tile.SequenceTracker.Get())
        if (const auto* tracker = o->GetComponent<PathSequenceTracker>(); tracker && tracker->trackedSequence)
            if (const PathRuleManager* rules = RuleManager.Get())
                for (size_t i = 0; i < rules->PathSequences.size(); ++i)
                    if (&rules->PathSequences[i] == tracker->trackedSequence) {
                        // The tracker's parent is the tile after which the sequence began. If
                        // tiles 41 and 42 share a tracker beneath tile 40, both records name 40,
                        // which lets loading build one tracker and not two.
                        const GameObject* holder = o->Parent();
                        const PathTile* owner = holder ? holder->GetComponent<PathTile>() : nullptr;
                        // A tracker that does not hang from a tile could not be placed again, so
                        // none of the sequence fields are filled in.
                        if (!owner) break;
                        s.SequenceIndex = int32_t(i);
                        s.SequencePosition = tracker->currentSequencePosition;
                        s.SequenceCompleted = tracker->completed;
                        s.SequenceTrackerTile = owner->Spec.UniqueID;
                        break;
                    }
    return s;
}

PathMasterStorage PathMaster::SavePathMasterData() const {
    PathMasterStorage store;
    // Tiles already marked for destruction are left out, so ids stored elsewhere, such as a
    // neighbour's connection, may name a tile that has no record.
    for (const TileHandle& t : AllTiles)
        if (const PathTile* tile = t.Get(); tile && !tile->MarkedForDestruction) store.ptStore.push_back(SaveTileState(*tile));
    const PathTile* root = RootPathTileLink.Get();
    store.RootPathTile = root ? root->Spec.UniqueID : PathTileStorage::NoTile;
    for (const TileHandle& leaf : PathTileLeaves)
        if (const PathTile* tile = leaf.Get()) store.PathTileLeaves.push_back(tile->Spec.UniqueID);
    if (const PathRuleManager* rules = RuleManager.Get()) {
        store.rules.NextUniqueTileID = rules->NextUniqueTileID;
        store.rules.FastTurnMod = rules->FastTurnMod;
        store.rules.FastTurnEngaged = rules->FastTurnEngaged;
        store.rules.LastTreasureRoomTile = rules->LastTreasureRoomTile;
        store.rules.CanFastObstacle = rules->CanFastObstacle;
        store.rules.LastFastObstacleTile = rules->LastFastObstacleTile;
        store.rules.LastFastObstacleBreakTile = rules->LastFastObstacleBreakTile;
        store.rules.AddLateDistanceSign = rules->AddLateDistanceSign;
    }
    // This counter belongs to the path master, though it travels in the rules' part of the store;
    // it is saved and restored even when there is no rule manager.
    store.rules.debugAlwaysPickPosition = debugAlwaysPickPosition;
    // The remaining delay is saved and not a point in time, so a removal with 0.3 s left still has
    // 0.3 s left after loading.
    for (const PendingRemoval& r : pendingRemovals)
        if (const PathTile* tile = r.root.Get()) store.pendingRemovals.push_back({tile->Spec.UniqueID, r.secondsLeft});
    return store;
}

// First pass over a tile: everything that can be restored without looking at another tile.
// Connections, pick-ups and trackers wait for the apply step, because tiles later in the store do
// not exist yet.
void PathMaster::LoadTileState(PathTile& tile, const PathTileStorage& s) {
    tile.Object().transform.SetPosition(s.pos);
    tile.Object().transform.SetRotation(s.rot);
    Specification& spec = tile.Spec;
    spec.TotalTiles = s.TotalTiles;
    spec.UniqueID = s.UniqueID;
    spec.TilesSinceStartFastTurn = s.TilesSinceStartFastTurn;
    spec.TilesSinceLastFastTurn = s.TilesSinceLastFastTurn;
    spec.TilesSinceStartLoot = s.TilesSinceStartLoot;
    spec.TilesSinceLastLoot = s.TilesSinceLastLoot;
    spec.TilesSinceLastPickUp = s.TilesSinceLastPickUp;
    spec.TilesSinceClass.clear();
    // Lists of uneven length are cut to the shorter one: five keys with four values give four
    // entries, and nothing is read past the end.
    for (size_t i = 0; i < std::min(s.TilesSinceClassKeys.size(), s.TilesSinceClassValues.size()); ++i)
        spec.TilesSinceClass[s.TilesSinceClassKeys[i]] = s.TilesSinceClassValues[i];
    spec.TilesSincePickUpType.clear();
    for (size_t i = 0; i < std::min(s.TilesSincePickUpTypeKeys.size(), s.TilesSincePickUpTypeValues.size()); ++i)
        spec.TilesSincePickUpType[s.TilesSincePickUpTypeKeys[i]] = s.TilesSincePickUpTypeValues[i];
    tile.Object().SetName("PathTile " + std::to_string(s.UniqueID));
    // The altitude has to be set before the visualization goes on below, since the visualization
    // is tinted for its level.
    tile.TileAltitude = s.TileAltitude;
    tile.TileOrientation = s.TileOrientation;
    tile.TileClass = s.TileClass;
    tile.TurnPerformed = s.TurnPerformed;
    // Names were checked against the catalog before anything was touched.
    if (const VisualizationTemplate* viz = catalog.Find(s.TileVizPrefabName)) AddVisualizationToTile(&tile, viz, nullptr);
    // Without a loot manager, or when it gives no trail, the tile simply stays without one.
    if (!s.TreasureTrailPrefabName.empty())
        if (LootRuleManager* loot = LootRuleManager::SharedInstance)
            if (TreasureTrail* trail = loot->AddTrailToTile(&tile, s.TreasureTrailPrefabName)) {
                tile.TreasureTrail = &trail->Object();
                tile.TreasureTrailPrefabName = s.TreasureTrailPrefabName;
                trail->LastLoot = s.LastLoot;
                if (s.TrailLaid) {
                    // Loot is put back only on a trail that had been laid when saved, each piece
                    // at its recorded place.
                    trail->MarkLaid();
                    for (const TrailLootStorage& loot : s.TrailLoot) trail->RestoreLootAt(loot.Template, loot.position, loot.rotation);
                }
            }
    // AllTiles and cells must be filled together: cells mirrors the list, and CellTaken would
    // otherwise miss this tile when new ones are placed.
    AllTiles.push_back(&tile);
    cells.AddTile(&tile);
    // The critters come with the visualization added above, so their state can be loaded only now.
    // Each critter takes only a record of its own kind; without one it keeps the state it was made
    // with.
    ForEachCritter(tile, [&](Gork* gork, Mimic* mimic, JellyCube* jelly) {
        if (gork && s.gorkStore) gork->LoadState(*s.gorkStore);
        else if (mimic && s.mimicStore) mimic->LoadState(*s.mimicStore);
        else if (jelly && s.jellyStore) jelly->LoadState(*s.jellyStore);
    });
    if (TileVisualization* viz = tile.Visualization.Get()) {
        LoadTrapStates(*viz, s.tileVizStore.TrapStateList);
        if (s.tileVizStore.SupportBeam) AddSupportBeam(tile, *viz);
    }
}

// Rebuilds the tiles and the rules' counters from the store. The path is not usable until
// ApplyPathMasterData has run with the same store, as the root, the leaves and the links between
// tiles are still unset.
void PathMaster::LoadPathMasterData(const PathMasterStorage& store) {
    // Through the path master's own taking down: trails, pick-ups and visualizations go
    // back to their pools instead of leaking with the tiles.
    DestroyAllTiles();
    // The old root must not be found while the new tiles are made; the apply step sets it by id.
    RootPathTileLink.Reset();
    Scene& scene = GetScene();
    // Records are taken in stored order, so AllTiles ends up in the same order as when it was
    // saved.
    for (const PathTileStorage& record : store.ptStore) {
        GameObject* object = nullptr;
        if (TemplateLibrary* library = scene.Templates(); library && library->Has(PathTilePrefab))
            object = library->Instantiate(scene, PathTilePrefab, nullptr, nullptr);
        // When the template is unknown or cannot be made, a bare tagged object takes its place,
        // and the component is added below if it is lacking.
        if (!object) {
            object = scene.CreateObject("PathTile");
            object->SetTag(PathTile::Tag);
        }
        PathTile* tile = object->GetComponent<PathTile>();
        if (!tile) tile = object->AddComponent<PathTile>();
        LoadTileState(*tile, record);
    }
    if (PathRuleManager* rules = RuleManager.Get()) {
        // New tiles must not take the id of a restored one.
        int32_t largest = -1;
        for (const PathTileStorage& record : store.ptStore) largest = std::max(largest, record.UniqueID);
        // With a largest restored id of 57 and a stored counter of 50 the next id is 58; with a
        // stored counter of 60 it stays 60. With no records, largest is -1 and the floor is 0.
        rules->NextUniqueTileID = std::max(store.rules.NextUniqueTileID, largest + 1);
        rules->FastTurnMod = store.rules.FastTurnMod;
        rules->FastTurnEngaged = store.rules.FastTurnEngaged;
        rules->LastTreasureRoomTile = store.rules.LastTreasureRoomTile;
        rules->CanFastObstacle = store.rules.CanFastObstacle;
        rules->LastFastObstacleTile = store.rules.LastFastObstacleTile;
        rules->LastFastObstacleBreakTile = store.rules.LastFastObstacleBreakTile;
        rules->AddLateDistanceSign = store.rules.AddLateDistanceSign;
    }
    debugAlwaysPickPosition = store.rules.debugAlwaysPickPosition;
}

// Second pass over a tile, once all tiles exist and can be found by id. Tiles that come later in
// the caller's loop do not have their stored links back yet, so nothing here may rely on walking
// the path.
void PathMaster::ApplyTileState(PathTile& tile, const PathTileStorage& s) {
    for (size_t i = 0; i < 4; ++i) {
        // Cleared first, so a slot stored as NoTile ends empty whatever it held before.
        tile.PathConnections[i].Reset();
        if (s.PathConnections[i] != PathTileStorage::NoTile) tile.PathConnections[i] = GetTileByID(s.PathConnections[i]);
    }
    if (PickUpRuleManager* pickups = PickUpRuleManager::SharedInstance) {
        if (s.pickupType != PickUpType::None)
            pickups->InstantiateAndPlacePickUpLoadState(s.pickupType, s.pickupPosition, &tile);
        // Max stands for no collectible here, as None does for pick-ups.
        if (s.collectibleType != CollectibleType::Max)
            pickups->InstantiateAndPlaceCollectibleLoadState(s.collectibleType, s.collectiblePosition, &tile);
    }
    // Critters and traps get their second call after the tile's own links and pick-ups are back.
    ForEachCritter(tile, [&](Gork* gork, Mimic* mimic, JellyCube* jelly) {
        if (gork && s.gorkStore) gork->ApplyState(*s.gorkStore);
        else if (mimic && s.mimicStore) mimic->ApplyState(*s.mimicStore);
        else if (jelly && s.jellyStore) jelly->ApplyState(*s.jellyStore);
    });
    if (TileVisualization* viz = tile.Visualization.Get()) ApplyTrapStates(*viz, s.tileVizStore.TrapStateList);
}

// Finishes what LoadPathMasterData began. The order matters: root, leaves and pending removals are
// resolved by id first, then each tile is applied, and the sequence trackers come last.
void PathMaster::ApplyPathMasterData(const PathMasterStorage& store) {
    RootPathTileLink = GetTileByID(store.RootPathTile);
    PathTileLeaves.clear();
    // Ids without a tile are dropped, here and among the pending removals, so neither list gets an
    // empty handle.
    for (int32_t id : store.PathTileLeaves)
        if (PathTile* tile = GetTileByID(id)) PathTileLeaves.push_back(tile);
    // Must follow every change to the list, since CellTaken reads the open ends' claims from this
    // mirror.
    cells.SetLeaves(PathTileLeaves);
    pendingRemovals.clear();
    for (const PendingRemovalStorage& r : store.pendingRemovals)
        if (PathTile* tile = GetTileByID(r.RootPathTile)) pendingRemovals.push_back({tile, r.secondsLeft});
    // Works on a copy, so the loop stays valid even if applying a tile's state were to change
    // AllTiles.
    const std::vector<TileHandle> tiles = AllTiles;
    for (const TileHandle& t : tiles) {
        PathTile* tile = t.Get();
        if (!tile) continue;
        // Records are matched by id and not by position, so a tile that has gone in the meantime
        // cannot shift the others onto the wrong record.
        for (const PathTileStorage& record : store.ptStore)
            if (record.UniqueID == tile->Spec.UniqueID) {
                tile->SetTileActive(true);
                ApplyTileState(*tile, record);
            }
    }
    // Path sequences under way: one tracker on the tile that holds it, shared by its tiles.
    if (const PathRuleManager* rules = RuleManager.Get())
        for (const PathTileStorage& record : store.ptStore) {
            // Tiles outside a sequence, those whose holder was not restored, and indexes beyond
            // the current list of sequences are left without a tracker.
            PathTile* tile = GetTileByID(record.UniqueID);
            PathTile* owner = GetTileByID(record.SequenceTrackerTile);
            if (!tile || !owner || record.SequenceIndex < 0 || size_t(record.SequenceIndex) >= rules->PathSequences.size())
                continue;
            // The first record that names this holder creates the tracker; later ones find it
            // there and share it. Separate trackers would each keep their own position and drift
            // apart as the sequence moves on.
            if (!owner->SequenceTracker) {
                GameObject* object = GetScene().CreateObject("SequenceTracker", &owner->Object());
                auto* tracker = object->AddComponent<PathSequenceTracker>();
                tracker->trackedSequence = &rules->PathSequences[size_t(record.SequenceIndex)];
                // The position is taken from the holder's own record when the store has one, and
                // otherwise from the record at hand.
                const PathTileStorage* own = &record;
                for (const PathTileStorage& r : store.ptStore)
                    if (r.UniqueID == record.SequenceTrackerTile) own = &r;
                tracker->currentSequencePosition = own->SequencePosition;
                tracker->completed = own->SequenceCompleted;
                owner->SequenceTracker = object;
            }
            tile->SequenceTracker = owner->SequenceTracker;
        }
    // The starting area is hidden if it is still showing, since the restored tiles now make up the
    // path.
    if (StartingArea* area = StartingAreaLink.Get(); area && area->Object().ActiveSelf()) area->Object().SetActive(false);
}

}  // namespace brv
