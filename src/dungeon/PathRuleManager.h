#pragma once
// Decides what every new tile is: its class, its visualization and its counters. Classes are
// locked until the path is long enough and kept apart from each other by two authored tables;
// straight tiles fill in where nothing else may go. On top come bursts of close turns, windows
// in which hazards may follow hazards, treasure rooms and authored path sequences.
#include "core/AuthoredCurve.h"
#include "core/GameEnums.h"
#include "dungeon/PathSequence.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace brv {

class ComponentRegistry;
class PathTile;
class VisualizationCatalog;
struct VisualizationTemplate;

// A tile of class `classB` may only follow a tile whose TilesSinceClass[classA] is at least
// `TilesBetween` (the tiles that must lie between the last A and the B; 0 lets B follow A).
struct TilesBetweenClassDefinition {
    GeneralTileClassification classA = GeneralTileClassification::None;
    GeneralTileClassification classB = GeneralTileClassification::None;
    int32_t TilesBetween = 0;
};

using ClassSpacingTable = std::map<GeneralTileClassification, std::map<GeneralTileClassification, int32_t>>;

class PathRuleManager : public Component {
public:
    static inline PathRuleManager* SharedInstance = nullptr;
    static constexpr const char* StraightVizName = "dungeon_straight_01_prefab";
    static constexpr const char* DownstairsVizName = "dungeon_downstairs_01_prefab";
    static constexpr const char* UpstairsVizName = "dungeon_upstairs_01_prefab";
    static constexpr const char* NoSequenceError = "Couldn't find a good sequence. This shouldn't happen.";
    static constexpr const char* JunctionSequenceError =
        "Path sequences cannot contain T junctions, disabling this path sequence!";

    bool AllowObstacleTiles = true;
    int32_t TilesUntilDistanceSign = 0;
    int32_t MinTilesBetweenFastTurnMode = 0;
    int32_t MaxTilesBetweenFastTurnMode = 0;
    int32_t MinTileDistanceForFastTurnMode = 0;
    int32_t MaxTileDistanceForFastTurnMode = 0;
    std::vector<GeneralTileClassification> TilesUntilTileClassKeys_s;
    std::vector<int32_t> TilesUntilTileClassValues_s;
    // A class may be chosen once the tile before has TotalTiles greater than its entry.
    std::map<GeneralTileClassification, int32_t> TilesUntilTileClasses;
    std::vector<TilesBetweenClassDefinition> TilesBetweenClasses_s;
    ClassSpacingTable TilesBetweenClasses;  // [A][B]
    int32_t FastTurnMod = 0;
    bool FastTurnEngaged = false;
    std::vector<TileClassification> ValidClassifications;  // a set kept in order of insertion
    std::vector<const VisualizationTemplate*> ValidTypes;
    std::vector<std::string> VizPrefabNames;               // authored; VizPrefabs is made from them
    std::vector<const VisualizationTemplate*> VizPrefabs;  // authored order; unknown names stay empty
    float PathSequenceChance = 0.0f;  // a sequence starts when a draw in [1, 100] is below it
    std::vector<PathSequence> PathSequences;
    int32_t WeightingEndTile = 0;
    std::string TrackerPrefab = "Prefabs/RuleSet/SequenceTracker";
    int32_t TreasureRoomMin = 0;
    int32_t TreasureRoomMax = 100;
    AuthoredCurve TreasureRoomWeightingCurve{{CurveKey(0.0f, 0.1f), CurveKey(1.0f, 1.0f)}};
    int32_t MinTilesBetweenTreasureRooms = 75;
    int32_t LastTreasureRoomTile = 0;
    bool FastObstacleModeEnabled = false;
    int32_t TilesUntilFastObstacle = 0;
    int32_t FastObstacleCurveLength = 0;
    AuthoredCurve FastObstacleCurve{{CurveKey(0.0f, 1.0f), CurveKey(1.0f, 0.1f)}};
    int32_t FastObstacleTileMax = 5;
    int32_t FastObstacleBreakMax = 5;
    bool CanFastObstacle = false;
    int32_t LastFastObstacleTile = 0;
    int32_t LastFastObstacleBreakTile = 0;
    int32_t NextUniqueTileID = 0;
    bool AddLateDistanceSign = false;
    ObjectHandle compileDetector;  // present while the built tables are current

    // What the rules read from the path master. While there is none (tools, tests) these
    // stand in for its fields.
    struct MasterSettings {
        std::vector<const VisualizationTemplate*> DebugAlwaysPickType;
        int32_t debugAlwaysPickPosition = 0;
        bool EarlyPathSequenceDebugging = false;
        std::string DistanceSignPrefab;
    };
    MasterSettings StandInMaster;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override;

    // Once, when the scene starts: tables, visualization pools, weighting end, sequence check.
    // The catalog must outlive the rules: tiles' visualizations are looked up in it.
    void StartUp(const VisualizationCatalog& catalog);
    // At the start of every run, after the starting path is laid.
    void Reset();

    // The class of the tile to be attached to `attachTo` on side `backConnect`.
    TileClassification GetNextClassification(PathTile* attachTo, CardinalDirection backConnect);
    // The visualization of `tile`, whose class is set. nullptr only when the scene data has
    // no straight visualization at all.
    const VisualizationTemplate* GetTileType(PathTile* tile, PathTile* attachTo);
    // Counters, name, distance sign and fast turn mode. `attachTo` nullptr: the first tile of a path.
    void UpdateTileSpecs(PathTile* tile, PathTile* attachTo);

    void StartFastTurn(PathTile* tile);
    void StopFastTurn(PathTile* tile);

    const VisualizationTemplate* StraightTileViz() const;
    const VisualizationTemplate* TileVizByName(const std::string& name) const;
    // The template a tile was given (its VisualizationPrefab), nullptr when unknown.
    const VisualizationTemplate* VizOf(const PathTile* tile) const;

    // Table building: authored lists into the tables, the tables back into the lists (for
    // authoring tools), and a rebuild when the marker says the tables are stale.
    void unserialize();
    void serialize();
    void restore();
    void CreateTileSpawnPools();

    // The working steps of a decision, open for tools and tests.
    const PathSequence* RandomWeightedSequence(PathTile* attachTo);
    void AddValidClasses(GeneralTileClassification general, LevelAltitude altitude);
    void AddValidTypes(PathTile* tile, PathTile* attachTo);
    // nullptr when the draw picks nothing (all weights 0, or a draw exactly at the total).
    const VisualizationTemplate* RandomWeightedType(int32_t tileCount);

    int32_t Spacing(GeneralTileClassification a, GeneralTileClassification b) const;

private:
    struct DebugPick {
        std::vector<const VisualizationTemplate*>* list = nullptr;
        int32_t* position = nullptr;
        const VisualizationTemplate* Current() const;
        void Advance();
    };
    DebugPick DebugPicks();
    bool EarlySequenceDebugging() const;
    std::string DistanceSignTemplate() const;
    bool InTutorial() const;
    TileClassification DebugOverrideClass(PathTile* attachTo, const VisualizationTemplate* attachViz, int32_t t);
    bool StartSequence(PathTile* attachTo);
    void PutUpDistanceSign(PathTile* tile, int32_t totalTiles);
    void AddValidClass(TileClassification c);
    // Drops the classes whose way on runs into a cell the path holds; a tile whose way straight
    // on is taken must turn.
    void KeepOffThePath(PathTile* attachTo, CardinalDirection backConnect);

    const VisualizationCatalog* catalog = nullptr;
    bool warnedTrackerTemplate = false;
};

// Component types of the rule set, for the template library.
void RegisterPathRuleComponents(ComponentRegistry& registry);

}  // namespace brv
