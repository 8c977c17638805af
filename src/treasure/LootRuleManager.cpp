/*
 * Decides, tile by tile as the path grows, whether a treasure trail goes on, ends or starts, and
 * what its last point becomes. UpdateTileLoot reads the counters and trail of the tile it attaches
 * to and writes new counters to the new tile, so tiles must come in path order. Laying a trail
 * goes through SpawnTrail, which takes it from the pool and ties it to the tile and to this
 * manager. Ending one goes through StopTrail, which rolls once for mimic, chest or neither. The
 * authored curves turn path length into those odds.
 */
#include "treasure/LootRuleManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/KnightLinks.h"
#include "treasure/Loot.h"
#include "treasure/Spline.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
using GC = GeneralTileClassification;

bool IsTurning(GC c) { return c == GC::Turn || c == GC::SpecialTurn; }

// Progress of the path between a gem's min and max tiles on its curve; 0 before the min.
float GemWeight(const AuthoredCurve& curve, int32_t tiles, int32_t min, int32_t max) {
    // With min 100 and max 300, a path of 200 tiles reads the curve at 0.5. Past the max the
    // position exceeds 1 and the curve decides what that gives.
    if (tiles < min) return 0.0f;
    return curve.Evaluate(float(tiles - min) / float(max - min));
}
}  // namespace

TreasureTrail* TrailOf(const PathTile* tile) {
    GameObject* o = tile ? tile->TreasureTrail.Get() : nullptr;
    return o ? o->GetComponent<TreasureTrail>() : nullptr;
}

void LootRuleManager::Awake() {
    SharedInstance = this;
    Loot::ForgetRotations();
}

void LootRuleManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

std::string LootRuleManager::TrailTemplatePath(const std::string& trailName) {
    return std::string(TrailFolder) + trailName;
}

int32_t LootRuleManager::StartLaneOf(const std::string& trailName) {
    if (auto it = startLanes.find(trailName); it != startLanes.end()) return it->second;
    // -1 stands for a missing template and is remembered like any lane, so the library is asked
    // once per name.
    int32_t lane = -1;
    if (const TemplateLibrary* library = GetScene().Templates(); library && library->Has(TrailTemplatePath(trailName))) {
        lane = 1;
        // A wrong value is the trail template's own refusal, when it is laid.
        if (const nlohmann::json* fields = library->ComponentFields(TrailTemplatePath(trailName), "TreasureTrail"))
            FieldReader(*fields, nullptr).Int("startLane", lane);
    }
    startLanes[trailName] = lane;
    return lane;
}

bool LootRuleManager::MimicAvailable() {
    const TemplateLibrary* library = GetScene().Templates();
    if (library && !MimicPrefab.empty() && library->Has(MimicPrefab)) return true;
    if (!warnedMimic) {
        Log::Warning("Loot rules: no mimic template '" + MimicPrefab + "'; chains end in chests instead");
        // Set after the first warning so the log gets it once, though the library is asked again
        // on later calls.
        warnedMimic = true;
    }
    return false;
}

int LootRuleManager::LootIndexFor(float r, int32_t totalTiles, int lootTier) const {
    const float green = lootTier >= 1 ? GemWeight(GreenGemWeightingCurve, totalTiles, GreenGemMinTiles, GreenGemMaxTiles) : 0.0f;
    const float blue = lootTier >= 2 ? GemWeight(BlueGemWeightingCurve, totalTiles, BlueGemMinTiles, BlueGemMaxTiles) : 0.0f;
    const float red = lootTier >= 3 ? GemWeight(RedGemWeightingCurve, totalTiles, RedGemMinTiles, RedGemMaxTiles) : 0.0f;
    // The weights stack from red down: with red 0.1, blue 0.2 and green 0.3, a roll of 0.05 is
    // red, 0.25 blue, 0.5 green and 0.8 a coin. A tier too low for a gem leaves its weight at 0,
    // so it takes no share.
    if (r < red) return 3;
    if (r < red + blue) return 2;
    if (r < red + blue + green) return 1;
    return 0;
}

float LootRuleManager::MimicChance(int32_t totalTiles) const {
    return MimicWeightingCurve.Evaluate(float(totalTiles) / float(MimicMaxTiles));
}

float LootRuleManager::ChestChance(int32_t totalTiles) const {
    return TreasureChestWeightingCurve.Evaluate(float(totalTiles) / float(ChestMaxTiles));
}

GameObject* LootRuleManager::SpawnTrail(PathTile* tile, const std::string& trailName) {
    std::string error;
    GameObject* o = GetScene().Pools().Create(TreasureTrail::Pool).Spawn(TrailTemplatePath(trailName), &tile->Object(),
                                                                          glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &error);
    if (!o) {
        Log::Warning("Loot rules: " + error);
        return nullptr;
    }
    TreasureTrail* trail = o->GetComponent<TreasureTrail>();
    if (!trail) {
        Log::Warning("Loot rules: trail template '" + trailName + "' has no TreasureTrail");
        // Without this the object would stay spawned under the tile with nothing pointing to it.
        GetScene().Pools().Get(TreasureTrail::Pool)->Despawn(o);
        return nullptr;
    }
    // Trails are authored facing North, like the visualizations they belong to.
    if (const TileVisualization* viz = tile->Visualization.Get()) o->transform.SetRotation(viz->GetTransform().Rotation());
    tile->TreasureTrail = o;
    trail->LootManager = this;
    return o;
}

TreasureTrail* LootRuleManager::AddTrailToTile(PathTile* tile, const std::string& trailPrefab) {
    if (!tile) return nullptr;
    GameObject* o = SpawnTrail(tile, trailPrefab);
    if (!o) return nullptr;
    // Recorded only after a successful spawn; the tutorial calls SpawnTrail directly and leaves
    // the name alone.
    tile->TreasureTrailPrefabName = trailPrefab;
    return o->GetComponent<TreasureTrail>();
}

void LootRuleManager::UpdateTileLoot(PathTile* tile, PathTile* attachTo) {
    if (!tile || !attachTo) return;
    const TileVisualization* viz = tile->Visualization.Get();
    static const std::vector<std::string> none;
    const std::vector<std::string>& trails = viz ? viz->ValidTrails : none;

    if (viz && viz->FillWithTreasure) {
        if (!trails.empty()) AddTrailToTile(tile, trails[0]);
        return;
    }
    if (KnightLinks::TutorialMode()) {
        // The tutorial shows loot on its two loot lessons only, always the same trail.
        if (!viz || (viz->TutorialID != 25 && viz->TutorialID != 26)) return;
        tile->Spec.TilesSinceLastLoot = attachTo->Spec.TilesSinceLastLoot + 1;
        if (trails.size() > size_t(TutorialTrailIndex)) SpawnTrail(tile, trails[TutorialTrailIndex]);
        else Log::Warning("Loot rules: tutorial visualization " + tile->VisualizationPrefab + " has no fourth trail");
        return;
    }
    TreasureTrail* before = TrailOf(attachTo);
    if (trails.empty()) {
        if (before) StopTrail(tile, attachTo);
        return;
    }
    size_t index = 0;
    if (before) {
        const int32_t m = attachTo->Spec.TilesSinceStartLoot + 1;
        tile->Spec.TilesSinceStartLoot = m;
        // Below the minimum a trail never stops by chance and at the maximum it must. Neither case
        // draws a number here, so this test moves the game's random sequence on only between the
        // two.
        if (m >= MinTilesInTrail && (m >= MaxTilesInTrail || GameRandom().Range(0, 100) < StopOdds)) {
            StopTrail(tile, attachTo);
            return;
        }
        // Go on in the lane where the trail before ends.
        std::vector<size_t> candidates;
        for (size_t i = 0; i < trails.size(); ++i)
            if (StartLaneOf(trails[i]) == before->endLane) candidates.push_back(i);
        if (candidates.empty()) {
            StopTrail(tile, attachTo);
            return;
        }
        index = candidates[size_t(GameRandom().Range(0, int(candidates.size())))];
    } else {
        const int32_t g = attachTo->Spec.TilesSinceLastLoot + 1;
        tile->Spec.TilesSinceLastLoot = g;
        // The tile that stopped the last trail has count 0 and is empty too: with both bounds at
        // 2, it and the next tile stay bare and the one after starts a trail.
        if (g < MinTilesBetweenTrails || (g < MaxTilesBetweenTrails && GameRandom().Range(0, 100) < SkipOdds)) return;
        index = size_t(GameRandom().Range(0, int(trails.size())));
        tile->Spec.TilesSinceStartLoot = 0;
    }
    AddTrailToTile(tile, trails[index]);
}

void LootRuleManager::StopTrail(PathTile* tile, PathTile* attachTo) {
    // Comes before the checks below, so the gap is counted afresh even when the last point is left
    // as it is.
    if (tile) tile->Spec.TilesSinceLastLoot = 0;
    TreasureTrail* trail = TrailOf(attachTo);
    if (!tile || !trail) return;
    // Splitting trails and turns end on a coin: the knight may not pass the last point.
    if (trail->Splines().size() > 1 || IsTurning(attachTo->GeneralClass())) return;
    // One roll serves both: with mimic 0.2 and chest 0.5, 0.1 makes a mimic, 0.3 a chest and 0.7
    // leaves the coin, so the chest's real share is 0.3.
    const float r = GameRandom().Range(0.0f, 1.0f);
    const int32_t totalTiles = tile->Spec.TotalTiles;
    float mimic = MimicChance(totalTiles);
    const float chest = ChestChance(totalTiles);
    // The roll is not below 0, so -1 rules a mimic out after a special turn; low rolls can then
    // fall to the chest.
    if (const TileVisualization* before = attachTo->Visualization.Get();
        before && PathTile::GeneralClassificationForClassification(before->VizClass) == GC::SpecialTurn)
        mimic = -1.0f;
    if (r < mimic) {
        trail->LastLoot = LastLootType::Mimic;
        trail->ReplaceLastLootWithMimic();
    } else if (r < chest) {
        trail->LastLoot = LastLootType::Chest;
        trail->ReplaceLastLootWithChest();
    }
}

}  // namespace brv
