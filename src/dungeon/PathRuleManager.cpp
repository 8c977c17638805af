/*
 * Decides what each new tile is, in three steps that the path master takes in this order: its
 * class, the visualization that shows it, and its counters. The first two steps read the counters
 * and visualization of the tile it attaches to, and the third writes the new tile's own for the
 * next round. Turn bursts, hazard windows, the last treasure room and a late distance sign are
 * kept in members and so are shared by all branches. StartUp must run first, because it fills the
 * spacing tables and resolves the names of the pieces. All draws come from the game's random
 * stream, so an added or dropped draw changes the path that follows.
 */
#include "dungeon/PathRuleManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace brv {
namespace {
using TC = TileClassification;
using GC = GeneralTileClassification;

// The general classes that the tables cover: Turn (2) to Treasure (9).
constexpr int32_t kFirstRuleClass = int32_t(GC::Turn);
constexpr int32_t kLastRuleClass = int32_t(GC::Treasure);
// Every class with a counter: Straight (1) to Treasure (9).
constexpr int32_t kFirstCountedClass = int32_t(GC::Straight);
// Turn spacing outside fast obstacle mode; it grows by one every 25 tiles inside it.
constexpr int32_t kBaseTurnSpacing = 5;
constexpr int32_t kFastObstacleStep = 25;
constexpr int kFastTurnOdds = 30;  // a draw in [0, 101) above this starts or ends a burst
constexpr int32_t kTileMetres = 20;  // a tile is 20 m long
constexpr int kClearTilesAhead = 2;  // cells that must be free beyond a new tile, on each way out

// A missing counter reads as 0, the same as a class just laid, so it holds back whatever needs
// spacing from that class.
int32_t SinceClass(const PathTile* tile, GC k) {
    auto it = tile->Spec.TilesSinceClass.find(k);
    return it == tile->Spec.TilesSinceClass.end() ? 0 : it->second;
}

PathSequenceTracker* TrackerOf(const PathTile* tile) {
    GameObject* o = tile ? tile->SequenceTracker.Get() : nullptr;
    return o ? o->GetComponent<PathSequenceTracker>() : nullptr;
}

bool IsHazard(TC c) { return c == TC::Trap || c == TC::Obstacle || c == TC::Critter; }
// IsHazard looks at the tile already laid, this at the class that may come next. Stairs may
// therefore follow a hazard closely, but do not themselves open the way for a cluster.
bool MayCluster(GC k) { return k == GC::Trap || k == GC::Obstacle || k == GC::LevelChange || k == GC::Critter; }
bool IsJunction(TC c) { return c == TC::TJunction || c == TC::LeftT || c == TC::RightT; }

bool ReadClass(const nlohmann::json& v, GC& out) {
    const std::optional<GC> c = FieldReader::EnumFrom<GC>(v);
    // The upper bound also refuses the count marker, which is an enum value but not a class.
    if (!c || int32_t(*c) < 0 || int32_t(*c) >= int32_t(GC::GeneralTileClassCount)) return false;
    out = *c;
    return true;
}

void ReadClasses(FieldReader& r, const char* key, std::vector<GC>& out) {
    r.List(key, out, "a list of general classes", ReadClass);
}

void ReadSpacingRows(FieldReader& r, const char* key, std::vector<TilesBetweenClassDefinition>& out) {
    r.List(key, out, "a list of {classA, classB, TilesBetween}",
           [](const nlohmann::json& row, TilesBetweenClassDefinition& d) {
               // Each key is checked before it is read, because indexing a constant JSON object
               // with a missing key is undefined.
               if (!row.is_object() || !row.contains("classA") || !row.contains("classB") ||
                   !ReadClass(row["classA"], d.classA) || !ReadClass(row["classB"], d.classB) ||
                   !row.contains("TilesBetween") || !row["TilesBetween"].is_number_integer())
                   return false;
               d.TilesBetween = row["TilesBetween"].get<int32_t>();
               return true;
           });
}

// A sequence reports its own mistake, which is passed on as it is.
void ReadSequences(FieldReader& r, const char* key, std::vector<PathSequence>& out) {
    const nlohmann::json* v = r.Find(key);
    if (!v) return;
    if (!v->is_array()) return r.Fail(key, "a list of path sequences");
    // Sequences are gathered in a local list and moved over only when all of them could be read,
    // so one bad entry leaves the old list whole.
    std::vector<PathSequence> sequences;
    for (const auto& s : *v) {
        PathSequence sequence;
        std::string why;
        if (!sequence.ReadJson(s, &why)) return r.Require(false, why);
        sequences.push_back(std::move(sequence));
    }
    out = std::move(sequences);
}
}  // namespace

bool PathRuleManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("AllowObstacleTiles", AllowObstacleTiles);
    r.Int("TilesUntilDistanceSign", TilesUntilDistanceSign);
    r.Int("MinTilesBetweenFastTurnMode", MinTilesBetweenFastTurnMode);
    r.Int("MaxTilesBetweenFastTurnMode", MaxTilesBetweenFastTurnMode);
    r.Int("MinTileDistanceForFastTurnMode", MinTileDistanceForFastTurnMode);
    r.Int("MaxTileDistanceForFastTurnMode", MaxTileDistanceForFastTurnMode);
    ReadClasses(r, "TilesUntilTileClassKeys_s", TilesUntilTileClassKeys_s);
    r.Ints("TilesUntilTileClassValues_s", TilesUntilTileClassValues_s);
    ReadSpacingRows(r, "TilesBetweenClasses_s", TilesBetweenClasses_s);
    r.Strings("VizPrefabs", VizPrefabNames);
    r.Float("PathSequenceChance", PathSequenceChance);
    ReadSequences(r, "PathSequences", PathSequences);
    r.String("TrackerPrefab", TrackerPrefab);
    r.Int("TreasureRoomMin", TreasureRoomMin);
    r.Int("TreasureRoomMax", TreasureRoomMax);
    r.Curve("TreasureRoomWeightingCurve", TreasureRoomWeightingCurve);
    r.Int("MinTilesBetweenTreasureRooms", MinTilesBetweenTreasureRooms);
    r.Bool("FastObstacleModeEnabled", FastObstacleModeEnabled);
    r.Int("TilesUntilFastObstacle", TilesUntilFastObstacle);
    r.Int("FastObstacleCurveLength", FastObstacleCurveLength);
    r.Curve("FastObstacleCurve", FastObstacleCurve);
    r.Int("FastObstacleTileMax", FastObstacleTileMax);
    r.Int("FastObstacleBreakMax", FastObstacleBreakMax);
    if (!r.Ok()) return false;
    // The two lists are paired by index, and unserialize would quietly stop at the end of the
    // shorter one.
    if (TilesUntilTileClassKeys_s.size() != TilesUntilTileClassValues_s.size()) {
        if (error) *error = "TilesUntilTileClassKeys_s and TilesUntilTileClassValues_s must pair up";
        return false;
    }
    return true;
}

void PathRuleManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// ---- Tables ----

void PathRuleManager::unserialize() {
    // Builds the look-up tables from the configured lists and starts from empty ones, so calling
    // it again leaves nothing behind from before.
    TilesUntilTileClasses.clear();
    TilesBetweenClasses.clear();
    for (size_t i = 0; i < TilesUntilTileClassKeys_s.size() && i < TilesUntilTileClassValues_s.size(); ++i)
        TilesUntilTileClasses[TilesUntilTileClassKeys_s[i]] = TilesUntilTileClassValues_s[i];
    for (const TilesBetweenClassDefinition& row : TilesBetweenClasses_s)
        TilesBetweenClasses[row.classA][row.classB] = row.TilesBetween;  // a later row wins
    // emplace leaves existing entries alone and only fills the gaps. A class without a row gets 0:
    // no waiting time and no spacing.
    for (int32_t k = kFirstRuleClass; k <= kLastRuleClass; ++k) TilesUntilTileClasses.emplace(GC(k), 0);
    for (int32_t a = kFirstRuleClass; a <= kLastRuleClass; ++a) {
        auto& inner = TilesBetweenClasses[GC(a)];
        for (int32_t b = kFirstRuleClass; b <= kLastRuleClass; ++b) inner.emplace(GC(b), 0);
    }
}

// The reverse of unserialize. The zeros filled in there are written out too, so a filled table
// gives at least 64 spacing rows, eight classes by eight.
void PathRuleManager::serialize() {
    TilesUntilTileClassKeys_s.clear();
    TilesUntilTileClassValues_s.clear();
    for (const auto& [k, v] : TilesUntilTileClasses) {
        TilesUntilTileClassKeys_s.push_back(k);
        TilesUntilTileClassValues_s.push_back(v);
    }
    TilesBetweenClasses_s.clear();
    for (const auto& [a, inner] : TilesBetweenClasses)
        for (const auto& [b, n] : inner) TilesBetweenClasses_s.push_back({a, b, n});
}

// The child object marks the tables as loaded; while it exists, further calls do nothing.
void PathRuleManager::restore() {
    if (compileDetector) return;
    unserialize();
    compileDetector = GetScene().CreateObject("compileDetector", &Object());
}

// Looks the pair up without adding it; a pair without an entry needs no spacing. The order counts:
// `a` is the class already laid, `b` the one that wants to follow.
int32_t PathRuleManager::Spacing(GC a, GC b) const {
    auto outer = TilesBetweenClasses.find(a);
    if (outer == TilesBetweenClasses.end()) return 0;
    auto inner = outer->second.find(b);
    return inner == outer->second.end() ? 0 : inner->second;
}

// ---- Start-up ----

void PathRuleManager::StartUp(const VisualizationCatalog& cat) {
    // Only the address is kept, so the catalog must outlive its use here.
    catalog = &cat;
    unserialize();

    VizPrefabs.clear();
    std::string unknown;
    for (const std::string& name : VizPrefabNames) {
        const VisualizationTemplate* viz = cat.Find(name);
        if (!viz) unknown += (unknown.empty() ? "" : ", ") + name;
        VizPrefabs.push_back(viz);  // an unknown name stays an empty entry, skipped by the walk
    }
    if (!unknown.empty()) Log::Warning("Path rules: unknown visualizations in VizPrefabs: " + unknown);
    for (PathSequence& sequence : PathSequences) {
        std::string missing;
        if (!sequence.Resolve(cat, &missing))
            Log::Error("Path sequence '" + sequence.name + "' names an unknown visualization '" + missing +
                       "'; disabling it");
    }

    CreateTileSpawnPools();
    // The highest EndTile of all the pieces. GetNextClassification starts no path sequence until
    // the path is longer than this, except when early sequences are being debugged.
    WeightingEndTile = 0;
    LastFastObstacleBreakTile = TilesUntilFastObstacle;
    for (const VisualizationTemplate* viz : VizPrefabs)
        if (viz) WeightingEndTile = std::max(WeightingEndTile, viz->EndTile);

    // Both branches of a junction would advance the same tracker.
    for (PathSequence& sequence : PathSequences)
        for (const VisualizationTemplate* viz : sequence.TileSequence)
            if (viz && IsJunction(viz->VizClass)) {
                Log::Error(JunctionSequenceError);
                Log::Info("  path sequence '" + sequence.name + "' holds the junction " + viz->name);
                sequence.disabled = true;
            }
    // Reset does not touch this number, so tiles of a new path never repeat the IDs of the path
    // before it.
    NextUniqueTileID = 0;
}

void PathRuleManager::CreateTileSpawnPools() {
    SpawnPool& pool = GetScene().Pools().Create(PathMaster::VisualizationPool);
    if (!GetScene().Templates()) return;  // a bare scene (tools, tests): nothing could be made
    std::string failed;
    for (const VisualizationTemplate* viz : VizPrefabs) {
        if (!viz) continue;
        const std::string path =
            viz->templatePath.empty() ? std::string(VisualizationCatalog::Folder) + viz->name : viz->templatePath;
        // A piece may be listed twice, or be in the pool from an earlier start-up; it is added
        // once.
        if (pool.HasTemplate(path)) continue;
        // Straight pieces are also the fallback wherever nothing else fits, so more of them are
        // kept ready.
        const int preload = viz->name.rfind("dungeon_straight_0", 0) == 0 ? 6 : 2;
        std::string why;
        if (!pool.AddTemplate(path, preload, &why)) failed += (failed.empty() ? "" : "; ") + why;
    }
    if (!failed.empty()) Log::Warning("Visualization pool: " + failed);
}

void PathRuleManager::Reset() {
    AddLateDistanceSign = false;
    // Tile counts begin at 1 again on a new path, so these marks must go back too. A treasure room
    // remembered at tile 300 would otherwise hold off the next one until the new path was longer
    // than that.
    LastTreasureRoomTile = 0;
    LastFastObstacleTile = 0;
    LastFastObstacleBreakTile = 0;
}

// ---- Look-ups ----

const VisualizationTemplate* PathRuleManager::StraightTileViz() const { return TileVizByName(StraightVizName); }

const VisualizationTemplate* PathRuleManager::TileVizByName(const std::string& name) const {
    for (const VisualizationTemplate* viz : VizPrefabs)
        if (viz && viz->name == name) return viz;
    return nullptr;
}

// Goes by the name recorded on the tile, so it also works for a tile whose instance has no
// TileVisualization. Before StartUp there is no catalog, and only the listed pieces are searched.
const VisualizationTemplate* PathRuleManager::VizOf(const PathTile* tile) const {
    if (!tile) return nullptr;
    return catalog ? catalog->Find(tile->VisualizationPrefab) : TileVizByName(tile->VisualizationPrefab);
}

const VisualizationTemplate* PathRuleManager::DebugPick::Current() const {
    if (!list || list->empty()) return nullptr;
    // The list can be changed from outside, so a position that no longer fits goes back to the
    // start. This writes through the pointer, although the method is const.
    if (*position < 0 || size_t(*position) >= list->size()) *position = 0;
    return (*list)[size_t(*position)];
}

void PathRuleManager::DebugPick::Advance() {
    // After the last entry it starts over: a list of three gives positions 0, 1, 2, 0.
    if (!list || list->empty()) return;
    *position = size_t(*position) + 1 >= list->size() ? 0 : *position + 1;
}

PathRuleManager::DebugPick PathRuleManager::DebugPicks() {
    if (PathMaster* pm = PathMaster::SharedInstance) return {&pm->DebugAlwaysPickType, &pm->debugAlwaysPickPosition};
    return {&StandInMaster.DebugAlwaysPickType, &StandInMaster.debugAlwaysPickPosition};
}

bool PathRuleManager::EarlySequenceDebugging() const {
    if (const PathMaster* pm = PathMaster::SharedInstance) return pm->EarlyPathSequenceDebugging;
    return StandInMaster.EarlyPathSequenceDebugging;
}

std::string PathRuleManager::DistanceSignTemplate() const {
    if (const PathMaster* pm = PathMaster::SharedInstance) return pm->DistanceSignPrefab;
    return StandInMaster.DistanceSignPrefab;
}

bool PathRuleManager::InTutorial() const {
    return TutorialManager::SharedInstance && TutorialManager::SharedInstance->TutorialMode;
}

// ---- The class of the next tile ----

TileClassification PathRuleManager::GetNextClassification(PathTile* attachTo, CardinalDirection backConnect) {
    if (!attachTo) return TC::Straight;  // a path's first tile
    // This is the number of the tile being attached to, counted along its own branch; the new tile
    // will be t + 1.
    const int32_t t = attachTo->Spec.TotalTiles;
    const VisualizationTemplate* v = VizOf(attachTo);

    // In the tutorial the second and third tiles still follow the rules below, and the tutorial
    // decides from the fourth tile on.
    if (t > 2 && InTutorial()) return TutorialManager::SharedInstance->GetNextTutorialClass();

    // Not after a visualization that names its follower: the sequence would cut it in half.
    if (!PathSequences.empty() && (t > WeightingEndTile || (t > 10 && EarlySequenceDebugging())) &&
        !TrackerOf(attachTo) && v && v->VizClass == TC::Straight && v->VisualizationsMustFollow.empty()) {
        // The chance is a percentage, but the draw starts at 1: a chance of 10 succeeds in about 9
        // of 99 cases, and a chance of 1 or less never does.
        const float r = GameRandom().Range(1.0f, 100.0f);
        if (r < PathSequenceChance) StartSequence(attachTo);
    }
    // This comes right after StartSequence, so a sequence that has just begun already decides this
    // tile.
    if (PathSequenceTracker* tracker = TrackerOf(attachTo); tracker && !tracker->completed)
        return tracker->GetNextSequenceClass();

    // Only straight ahead: a junction's side branches never open into a treasure room.
    if (v && v->CanPrecedeTreasureRoom && backConnect == attachTo->TileOrientation &&
        t >= MinTilesBetweenTreasureRooms + LastTreasureRoomTile) {
        // The curve is read at the distance past TreasureRoomMin, as a fraction of
        // TreasureRoomMax. With 100 and 200, a path of 150 tiles reads it at 0.25, and a value of
        // 0.1 there means a one in ten chance.
        const float r = GameRandom().Range(0.0f, 1.0f);
        if (r <= TreasureRoomWeightingCurve.Evaluate(float(t - TreasureRoomMin) / float(TreasureRoomMax))) {
            // Records the number of the tile about to be made, so the minimum distance runs from
            // the room itself. The mark holds for all branches.
            LastTreasureRoomTile = t + 1;
            return TC::Treasure;
        }
    }
    // Only the class is settled here; AddValidTypes picks the piece from the same list of
    // followers.
    if (v && !v->VisualizationsMustFollow.empty()) return TC::MultiTile;

    if (!DebugPicks().list->empty())
        if (TC forced = DebugOverrideClass(attachTo, v, t); forced != TC::None) return forced;

    if (!AllowObstacleTiles) return TC::Straight;

    ValidClassifications.clear();
    std::vector<GC> allowed;

    // Fast obstacle values. Whole-number divisions truncate toward zero, so the curve is read
    // at 0, 1, 2, ... and c is 0 for a while before fast obstacle mode begins.
    const int32_t sinceFastObstacle = t - TilesUntilFastObstacle;
    // A curve length of 0 would divide by zero, so the curve is then read at its start. With fast
    // obstacles from tile 100 and a length of 50, tile 160 reads it at 1.
    const int32_t curveStep = FastObstacleCurveLength != 0 ? sinceFastObstacle / FastObstacleCurveLength : 0;
    const float refuseCluster = FastObstacleCurve.Evaluate(float(curveStep));
    const bool fastObstacleMode = FastObstacleModeEnabled && t > TilesUntilFastObstacle;
    // Written anew on each pass, so a configured row for turn after turn has no effect. With fast
    // obstacles from tile 100, tile 175 gives 75 / 25 + 5 = 8.
    TilesBetweenClasses[GC::Turn][GC::Turn] =
        fastObstacleMode ? sinceFastObstacle / kFastObstacleStep + kBaseTurnSpacing : kBaseTurnSpacing;
    // The configured window and break lengths are replaced here as well. A c of 0 gives windows of
    // 3 and breaks of 6, and a c of 4 gives 7 and 2; beyond that windows keep growing while breaks
    // stay at 2.
    const int32_t c = sinceFastObstacle / kFastObstacleStep;
    FastObstacleTileMax = c + 3;
    FastObstacleBreakMax = std::max(6 - c, 2);

    bool fastTurn = false;
    for (int32_t ki = kFirstRuleClass; ki <= kLastRuleClass && !fastTurn; ++ki) {
        const GC k = GC(ki);
        auto unlock = TilesUntilTileClasses.find(k);
        // The comparison is strict: a class set to 10 is first considered when attaching to tile
        // 11.
        if (!((unlock == TilesUntilTileClasses.end() ? 0 : unlock->second) < t)) continue;

        // StartFastTurn sets FastTurnMod to the turn spacing less one, which brings the distance
        // needed down to 1 while that spacing holds. A turn's own counter is 0, so at least one
        // other tile still lies between two turns.
        if (k == GC::Turn && FastTurnEngaged &&
            (attachTo->TileClass == TC::Straight || attachTo->GeneralClass() == GC::Turn) &&
            SinceClass(attachTo, GC::Turn) >= Spacing(GC::Turn, GC::Turn) - FastTurnMod &&
            SinceClass(attachTo, GC::SpecialTurn) > 1) {
            // Turn is the first class in the loop, so a burst ends it before any hazard is
            // considered or any cluster draw is made.
            AddValidClasses(GC::Turn, attachTo->TileAltitude);
            fastTurn = true;  // nothing but turns during a burst
            continue;
        }
        bool spaced = true;
        // Every class already laid must be far enough back for `k`. With a spacing of 3 from Trap
        // to Turn, three other tiles lie between the trap and the turn.
        for (int32_t a = kFirstRuleClass; a <= kLastRuleClass && spaced; ++a)
            spaced = SinceClass(attachTo, GC(a)) >= Spacing(GC(a), k);
        bool ok = spaced;
        if (fastObstacleMode && CanFastObstacle && IsHazard(attachTo->TileClass) && MayCluster(k)) {
            // In an open hazard window, the spacing may be ignored right behind a hazard. The
            // curve gives the chance of refusal: at 0.7, about three in ten crowded classes pass.
            // The draw is made even when the spacing is met.
            const float r = GameRandom().Range(0.0f, 1.0f);
            ok = spaced || r > refuseCluster;
        }
        if (ok) allowed.push_back(k);
    }
    if (!fastTurn)
        for (GC k : allowed) AddValidClasses(k, attachTo->TileAltitude);
    // Noted before KeepOffThePath thins the list out, to tell "the rules allowed nothing", which
    // ends without a draw, from "everything allowed was blocked", which still makes one.
    const bool noneAllowed = ValidClassifications.empty();
    KeepOffThePath(attachTo, backConnect);
    if (noneAllowed && ValidClassifications.empty()) return TC::Straight;
    // The draw is made even when nothing is left, so the draws after it stay the same.
    const int pick = GameRandom().Range(0, std::max(int(ValidClassifications.size()), 1));
    if (ValidClassifications.empty()) return TC::Straight;
    return ValidClassifications[size_t(pick)];
}

void PathRuleManager::KeepOffThePath(PathTile* attachTo, CardinalDirection backConnect) {
    const PathMaster* master = PathMaster::SharedInstance;
    // Without a path master in this tile's scene there are no cells to ask about, and the list
    // stays as it is.
    if (!master || &master->GetScene() != &attachTo->Object().GetScene()) return;
    // The centre of the new tile, worked out as CreatePathTile will do it. The two have to agree,
    // or the wrong cells are tested.
    const glm::vec3 at = attachTo->Position() + PathTile::PositionOffsetForDirection(backConnect);
    // A way out must stay clear for the next tiles: turns are spaced, so those run straight on.
    auto clear = [&](CardinalDirection way) {
        // Looks at the first and second cell beyond the new tile, not at its own. `attachTo` and
        // `backConnect` go along so that the claim it is growing into now does not block it.
        for (int step = 1; step <= kClearTilesAhead; ++step)
            if (master->CellTaken(at + float(step) * PathTile::PositionOffsetForDirection(way), attachTo, backConnect))
                return false;
        return true;
    };
    auto blocked = [&](TC c) {
        for (CardinalDirection way : PathTile::ConnectionsFor(c, backConnect))
            if (!clear(way)) return true;
        return false;
    };
    // One blocked way out rules a class out: a TJunction goes when only its left side is taken.
    std::erase_if(ValidClassifications, blocked);
    if (clear(backConnect)) return;
    // Straight on runs into the path and nothing left turns away: the tile must turn, whatever
    // the spacing says.
    for (TC c : ValidClassifications)
        if (PathTile::ConnectionsFor(c, backConnect).front() != backConnect) return;
    // These turns are offered even if Turn is still locked. If both are blocked too, the list
    // stays empty and the caller lays a straight tile.
    ValidClassifications.clear();
    for (TC c : {TC::LTurn, TC::RTurn})
        if (!blocked(c)) ValidClassifications.push_back(c);
}

TileClassification PathRuleManager::DebugOverrideClass(PathTile* attachTo, const VisualizationTemplate* v, int32_t t) {
    const VisualizationTemplate* forced = DebugPicks().Current();
    const TC forcedClass = forced ? forced->VizClass : TC::None;
    const TC attachViz = v ? v->VizClass : TC::None;
    // The root lies on the top level, where stairs only lead down. Starting with them brings the
    // path to the middle level, where stairs can go either way.
    if (t == 1) return TC::LevelChangeDown;
    if (t < 3) return TC::None;  // tile 2 goes on with the ordinary rules
    // The forced piece goes behind a straight tile, and other pieces are mostly followed by a
    // straight one, so there is room for it again.
    if (attachTo->TileClass == TC::Straight) return forcedClass == TC::None ? TC::Straight : forcedClass;
    // Stairs come in pairs so the forced ones can be laid again at the same level.
    if (forcedClass == TC::LevelChangeUp)
        return attachViz == TC::LevelChangeUp || attachViz == TC::MultiTile ? TC::LevelChangeDown : TC::Straight;
    if (forcedClass == TC::LevelChangeDown)
        return attachViz == TC::LevelChangeDown || attachViz == TC::MultiTile ? TC::LevelChangeUp : TC::Straight;
    return TC::Straight;
}

// Each class is listed once, so every entry has the same share in the draw.
void PathRuleManager::AddValidClass(TC c) {
    if (std::find(ValidClassifications.begin(), ValidClassifications.end(), c) == ValidClassifications.end())
        ValidClassifications.push_back(c);
}

void PathRuleManager::AddValidClasses(GC general, LevelAltitude altitude) {
    // Straight is never added: outside sequences, the tutorial and debugging, a straight tile
    // comes only when nothing else is left. The spacing tables therefore decide how dense the path
    // is.
    switch (general) {
        case GC::Turn:
            // Three entries give turns more weight than a class with one. If turns and traps are
            // allowed and nothing is blocked, three draws in four give some kind of turn.
            AddValidClass(TC::LTurn);
            AddValidClass(TC::RTurn);
            AddValidClass(TC::TJunction);
            break;
        case GC::Trap: AddValidClass(TC::Trap); break;
        case GC::Obstacle: AddValidClass(TC::Obstacle); break;
        case GC::LevelChange:
            // Stairs never lead above the top level or below the bottom one.
            if (altitude == LevelAltitude::High) {
                AddValidClass(TC::LevelChangeDown);
            } else if (altitude == LevelAltitude::Middle) {
                AddValidClass(TC::LevelChangeUp);
                AddValidClass(TC::LevelChangeDown);
            } else if (altitude == LevelAltitude::Low) {
                AddValidClass(TC::LevelChangeUp);
            }
            break;
        case GC::Critter: AddValidClass(TC::Critter); break;
        case GC::SpecialTurn:
            AddValidClass(TC::LeftT);
            AddValidClass(TC::RightT);
            break;
        default: break;  // MultiTile and Treasure come from their own steps
    }
}

// ---- Path sequences ----

bool PathRuleManager::StartSequence(PathTile* attachTo) {
    const PathSequence* sequence = RandomWeightedSequence(attachTo);
    if (!sequence) return false;  // start none: every tracker needs a sequence
    Scene& scene = attachTo->Object().GetScene();
    GameObject* object = nullptr;
    PathSequenceTracker* tracker = nullptr;
    if (const TemplateLibrary* library = scene.Templates(); library && library->Has(TrackerPrefab)) {
        std::string why;
        object = library->Instantiate(scene, TrackerPrefab, &attachTo->Object(), glm::vec3(0.0f),
                                      glm::quat(1, 0, 0, 0), &why);
        tracker = object ? object->GetComponent<PathSequenceTracker>() : nullptr;
        // An object without the component is of no use and would stay below the tile, so it goes
        // before a plain tracker is made.
        if (object && !tracker) scene.Destroy(object);
    }
    if (!tracker) {
        // The tracker holds no authored data, so a plain one does the same job.
        if (!warnedTrackerTemplate)
            Log::Warning("Path rules: tracker template '" + TrackerPrefab +
                         "' is missing or has no PathSequenceTracker; making plain trackers");
        warnedTrackerTemplate = true;
        object = scene.CreateObject("SequenceTracker", &attachTo->Object());
        tracker = object->AddComponent<PathSequenceTracker>();
    }
    // This points into PathSequences, so that list must not be changed or moved while a tracker is
    // still at work.
    tracker->trackedSequence = sequence;
    attachTo->SequenceTracker = object;
    return true;
}

const PathSequence* PathRuleManager::RandomWeightedSequence(PathTile* attachTo) {
    std::vector<const PathSequence*> candidates;
    float total = 0.0f;
    for (const PathSequence& sequence : PathSequences) {
        if (sequence.TutorialSequence || sequence.disabled) continue;
        if (attachTo && sequence.IsDisallowedAt(attachTo->TileAltitude)) continue;
        candidates.push_back(&sequence);
        total += sequence.RandomWeight;
    }
    float r = GameRandom().Range(0.0f, total);
    for (const PathSequence* sequence : candidates) {
        r -= sequence->RandomWeight;
        if (r < 0.0f) return sequence;
    }
    Log::Error(NoSequenceError);
    return nullptr;
}

// ---- The visualization ----

const VisualizationTemplate* PathRuleManager::GetTileType(PathTile* tile, PathTile* attachTo) {
    const int32_t t = attachTo ? attachTo->Spec.TotalTiles : 0;

    // Hazard windows and breaks take turns. The class of this tile was already decided with
    // the window as it stood before this update.
    if (FastObstacleModeEnabled && attachTo && t > TilesUntilFastObstacle) {
        // If a window opened at tile 101 with a maximum of 3, it closes at 105; with a break of 6
        // the next opens at 112. Closing sets the mark to `t`, so the check below cannot reopen it
        // in the same call.
        if (CanFastObstacle && t - LastFastObstacleBreakTile > FastObstacleTileMax) {
            LastFastObstacleTile = t;
            CanFastObstacle = false;
        }
        if (!CanFastObstacle && t - LastFastObstacleTile > FastObstacleBreakMax) {
            LastFastObstacleBreakTile = t;
            CanFastObstacle = true;
        }
    }
    if (attachTo && t > 2 && InTutorial()) {
        if (const VisualizationTemplate* viz = TutorialManager::SharedInstance->GetNextTutorialViz()) return viz;
        return StraightTileViz();
    }
    if (!attachTo) return StraightTileViz();

    if (PathSequenceTracker* tracker = TrackerOf(attachTo); tracker && !tracker->completed)
        if (const VisualizationTemplate* viz = tracker->GetNextSequenceViz()) {
            // Handing the tracker on is what keeps a sequence going. If it has no piece to give,
            // the new tile gets no tracker and its piece is chosen in the ordinary way.
            tile->SequenceTracker = attachTo->SequenceTracker;
            return viz;
        }

    AddValidTypes(tile, attachTo);
    if (!ValidTypes.empty()) {
        if (const VisualizationTemplate* viz = RandomWeightedType(t)) return viz;
        return StraightTileViz();  // the draw picked nothing: the path's fallback elsewhere too
    }
    Log::Warning("ERROR: No valid tiles! Placing a straight tile instead. Note this tile still has the " +
                 std::string(EnumName(tile->TileClass)) + "  classification.");
    return StraightTileViz();
}

void PathRuleManager::AddValidTypes(PathTile* tile, PathTile* attachTo) {
    ValidTypes.clear();
    const VisualizationTemplate* v = VizOf(attachTo);
    const int32_t t = attachTo ? attachTo->Spec.TotalTiles : 0;
    // The rules' own list comes first, then the whole catalog, so a named piece need not be in
    // VizPrefabs.
    auto byName = [this](const std::string& name) {
        const VisualizationTemplate* viz = TileVizByName(name);
        return viz || !catalog ? viz : catalog->Find(name);
    };

    // A named follower skips the level, distance and must-not-follow checks below. If none of the
    // names is known, the list stays empty and GetTileType lays a straight piece.
    if (v && !v->VisualizationsMustFollow.empty()) {
        for (const std::string& name : v->VisualizationsMustFollow)
            if (const VisualizationTemplate* viz = byName(name)) ValidTypes.push_back(viz);
        return;
    }

    if (DebugPick picks = DebugPicks(); !picks.list->empty()) {
        const VisualizationTemplate* forced = picks.Current();
        // DebugOverrideClass has already read this position for the same tile's class. Moving on
        // only after the piece is read keeps class and piece together.
        picks.Advance();
        const TC forcedClass = forced ? forced->VizClass : TC::None;
        const VisualizationTemplate* only = nullptr;
        bool decided = true;
        if (t == 1) only = byName(DownstairsVizName);
        else if (tile->TileClass == TC::Straight) only = StraightTileViz();
        else if (t >= 3 && v && v->VizClass == TC::Straight) only = forced;
        else if (tile->TileClass == TC::LevelChangeUp && forcedClass == TC::LevelChangeDown) only = byName(UpstairsVizName);
        else if (tile->TileClass == TC::LevelChangeDown && forcedClass == TC::LevelChangeUp) only = byName(DownstairsVizName);
        else decided = false;
        if (decided) {
            // A decision without a piece leaves the list empty on purpose, and the caller falls
            // back to the straight one.
            if (only) ValidTypes.push_back(only);
            return;
        }
    }

    for (const VisualizationTemplate* viz : VizPrefabs) {
        if (!viz) continue;
        // The order of VizPrefabs therefore matters: an ordinary piece listed behind a tutorial
        // piece is never drawn here.
        if (viz->TutorialVizOnly) break;  // everything after a tutorial piece is the tutorial's
        if (viz->VizClass != tile->TileClass) continue;
        if (attachTo && viz->IsDisallowedAt(attachTo->TileAltitude)) continue;
        if (v && std::find(v->VisualizationsMustNotFollow.begin(), v->VisualizationsMustNotFollow.end(), viz->name) !=
                     v->VisualizationsMustNotFollow.end())
            continue;
        // Only StartTile shuts a piece out. EndTile is no limit and merely stretches the weighting
        // curve.
        if (viz->StartTile > 0 && t < viz->StartTile) continue;
        ValidTypes.push_back(viz);
    }
    if (ValidTypes.empty()) Log::Info("No valid types?  why?");
}

const VisualizationTemplate* PathRuleManager::RandomWeightedType(int32_t tileCount) {
    if (ValidTypes.empty()) return nullptr;
    // A single candidate is returned without a draw, so the number of candidates affects the
    // random stream.
    if (ValidTypes.size() == 1) return ValidTypes.front();
    float total = 0.0f;
    for (const VisualizationTemplate* viz : ValidTypes) {
        // Whole spans of EndTile - StartTile tiles, never a fraction.
        const int32_t span = viz->EndTile - viz->StartTile;
        // With StartTile 0 and EndTile 100, tile 50 reads the curve at 0, tile 150 at 1 and tile
        // 250 at 2. A span of 0 reads it at 0.
        const int32_t position = span != 0 ? (tileCount - viz->StartTile) / span : 0;
        viz->CurrentTimelinePos = float(position);
        // The weight is kept on the shared template for the second loop and holds for this draw
        // only.
        viz->CurrentWeight = viz->WeightingCurve.Evaluate(viz->CurrentTimelinePos);
        total += viz->CurrentWeight;
    }
    float r = GameRandom().Range(0.0f, total);
    for (const VisualizationTemplate* viz : ValidTypes) {
        r -= viz->CurrentWeight;
        // The strict comparison means a piece of weight 0 is never picked. If all weights are 0
        // the result is null, and GetTileType lays the straight piece.
        if (r < 0.0f) return viz;
    }
    return nullptr;
}

// ---- Counters, distance signs, fast turn mode ----

void PathRuleManager::UpdateTileSpecs(PathTile* tile, PathTile* attachTo) {
    Specification& counters = tile->Spec;
    counters.TilesSinceClass.clear();
    counters.UniqueID = NextUniqueTileID++;
    tile->Object().SetName("PathTile " + std::to_string(counters.UniqueID));

    // Used for the root and for the first tile after the tutorial. With every counter at 0,
    // spacing is measured from this tile as if each class had just been laid.
    if (!attachTo) {
        counters.TotalTiles = 1;
        for (int32_t k = kFirstCountedClass; k <= kLastRuleClass; ++k) counters.TilesSinceClass[GC(k)] = 0;
        return;
    }
    const int32_t n = attachTo->Spec.TotalTiles + 1;
    counters.TotalTiles = n;

    // With a distance of 25, signs fall due at tiles 25, 50 and so on. One that could not be put
    // up is carried over by AddLateDistanceSign.
    const bool onTheMark = TilesUntilDistanceSign > 0 && n > 0 && n % TilesUntilDistanceSign == 0;
    if ((AddLateDistanceSign || onTheMark) && !InTutorial()) PutUpDistanceSign(tile, n);

    if (FastTurnEngaged) {
        const int32_t m = attachTo->Spec.TilesSinceStartFastTurn + 1;
        counters.TilesSinceStartFastTurn = m;
        // No draw is made below the minimum or from the maximum on. In between, 70 of the 101
        // possible numbers end the burst, about 69 in 100 per tile.
        if (m >= MinTileDistanceForFastTurnMode &&
            (m >= MaxTileDistanceForFastTurnMode || GameRandom().Range(0, 101) > kFastTurnOdds))
            StopFastTurn(tile);
    } else {
        const int32_t m = attachTo->Spec.TilesSinceLastFastTurn + 1;
        counters.TilesSinceLastFastTurn = m;
        // A burst begins only on a straight tile that does not come directly behind a LeftT or
        // RightT. Its length limits and odds work like those for ending one.
        if (tile->TileClass == TC::Straight && attachTo->GeneralClass() != GC::SpecialTurn &&
            m >= MinTilesBetweenFastTurnMode &&
            (m >= MaxTilesBetweenFastTurnMode || GameRandom().Range(0, 101) > kFastTurnOdds))
            StartFastTurn(tile);
    }

    // The tile's own class goes back to 0 and the others move one on from the parent's values. The
    // counts therefore follow each branch separately after a junction.
    const GC own = tile->GeneralClass();
    for (int32_t k = kFirstCountedClass; k <= kLastRuleClass; ++k)
        counters.TilesSinceClass[GC(k)] = GC(k) == own ? 0 : SinceClass(attachTo, GC(k)) + 1;
}

void PathRuleManager::PutUpDistanceSign(PathTile* tile, int32_t totalTiles) {
    TileVisualization* instance = tile->Visualization.Get();
    const VisualizationTemplate* viz = VizOf(tile);
    // The template's setting wins; the instance is asked only when the tile's template is not
    // found.
    const bool suppressed = viz ? viz->SupressSign : (instance && instance->SupressSign);
    if (suppressed) {
        AddLateDistanceSign = true;  // the next tile that allows a sign carries it
        return;
    }
    // Cleared before the checks below, so a scene without a sign template does not try again on
    // every tile.
    AddLateDistanceSign = false;
    const std::string path = DistanceSignTemplate();
    Scene& scene = tile->Object().GetScene();
    const TemplateLibrary* library = scene.Templates();
    if (path.empty() || !library || !library->Has(path)) return;  // no sign in this scene's data
    GameObject* parent = instance ? &instance->Object() : &tile->Object();
    std::string why;
    GameObject* sign = library->Instantiate(scene, path, parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &why);
    if (!sign) {
        Log::Warning("Distance sign: " + why);
        return;
    }
    // The number comes from the tile that carries the sign: tile 25 shows 500 m, and a sign put
    // off by one tile shows 520 m.
    sign->BroadcastMessage("SetText", MessageArg(std::to_string(totalTiles * kTileMetres) + " m"));
    if (instance) instance->DistanceSign = sign;
}

void PathRuleManager::StartFastTurn(PathTile* tile) {
    FastTurnEngaged = true;
    // Taken from the spacing at this moment: 5 gives 4. It stays fixed for the whole burst, even
    // if the spacing grows meanwhile.
    FastTurnMod = Spacing(GC::Turn, GC::Turn) - 1;
    tile->Spec.TilesSinceStartFastTurn = 0;
}

void PathRuleManager::StopFastTurn(PathTile* tile) {
    FastTurnEngaged = false;
    FastTurnMod = 0;
    // This overrides what UpdateTileSpecs left on the tile, so the wait for the next burst is
    // counted from here.
    tile->Spec.TilesSinceLastFastTurn = 0;
}

void RegisterPathRuleComponents(ComponentRegistry& registry) {
    registry.Register<PathRuleManager>("PathRuleManager");
    registry.Register<PathSequenceTracker>("PathSequenceTracker");
}

}  // namespace brv
