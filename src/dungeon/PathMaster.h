#pragma once
// Owns the live path: the root just behind the knight, every tile, and the open ends from which
// the path grows. It grows every open end by one tile whenever the knight enters a tile, and
// removes what lies behind the knight (with the branches it did not take) 0.75 s after it left.
#include "dungeon/LevelLook.h"
#include "dungeon/PathCells.h"
#include "dungeon/PathNetwork.h"
#include "dungeon/PathTile.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace brv {

class PathRuleManager;
struct PathMasterStorage;
struct PathTileStorage;
class StartingArea;
class TileVisualization;

class PathMaster : public Component, public PathNetwork {
public:
    static inline PathMaster* SharedInstance = nullptr;
    static constexpr const char* VisualizationPool = "TileVisualizations";
    static constexpr const char* SupportBeamPool = "SupportBeams";

    // Visualizations to lay again and again wherever they fit (a developer's and a screenshot's
    // tool); names are resolved when the path master wakes, unknown ones are logged and skipped.
    static inline std::vector<std::string> DebugPickNames;
    std::vector<const VisualizationTemplate*> DebugAlwaysPickType;
    int32_t debugAlwaysPickPosition = 0;
    TileHandle RootPathTileLink;  // the root (RootPathTile() answers it)
    std::string PathTilePrefab = "Prefabs/Path/PathTile";
    std::string DistanceSignPrefab = "Prefabs/Path/DistanceSign";
    Handle<StartingArea> StartingAreaLink;
    std::vector<std::string> SupportPrefabs;  // per level: High, Middle, Low
    std::vector<std::string> LevelMaterials;  // wall texture per level
    std::vector<LevelLook> LevelLooks;        // per level: the look of the plain parts' materials
    Handle<PathRuleManager> RuleManager;
    std::string RuleSetRefusal;  // why the rule set template was refused; the path cannot grow without it
    std::vector<TileHandle> PathTileLeaves;
    bool EarlyPathSequenceDebugging = false;
    bool ResetForTutorial = false;
    std::vector<TileHandle> AllTiles;
    uint32_t lightLayermask = 0xFFFFFFFFu;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    const VisualizationCatalog& Catalog() const { return catalog; }
    VisualizationCatalog& Catalog() { return catalog; }

    void Reset();
    void ResetPathOnly();
    void ShowStartingArea();
    void DestroyAllTiles();
    void CreateStartingPath();

    // PathNetwork.
    PathTile* RootPathTile() const override { return RootPathTileLink.Get(); }
    PathTile* GetForwardPathTile(const PathTile* start) const override;
    PathTile* GetLeftPathTile(const PathTile* start) const override;
    PathTile* GetRightPathTile(const PathTile* start) const override;
    void ExtendPath() override;
    void CleanupPath(PathTile* newRoot) override;
    void ResetToStart() override { Reset(); }

    PathTile* GetNextPathTile(const PathTile* start) const;
    PathTile* GetTileByID(int32_t uniqueID) const;
    // Is the grid cell under `at` (x and z; any level) held by a standing tile, or claimed by
    // an open end that will grow into it? New tiles must keep out of such cells. The open end
    // `growing` is growing towards `growingWay` now: its claim there is the new tile's own.
    bool CellTaken(const glm::vec3& at, const PathTile* growing = nullptr,
                   CardinalDirection growingWay = CardinalDirection::North) const;
    void SetTilesActiveUntilTurn(PathTile* /*startTile*/, PathTile* /*lastTile*/) {}

    PathTile* CreateRandomTile(PathTile* attachTo, CardinalDirection backConnect);
    PathTile* CreatePathTile(TileClassification classification, PathTile* attachTo, CardinalDirection backConnect);
    void UpdateTileForClass(PathTile* tile, PathTile* attachTo);
    // Puts an instance of the visualization on the tile: level tint, prompts, support beam.
    void AddVisualizationToTile(PathTile* tile, const VisualizationTemplate* viz, PathTile* attachTo);
    static float OffsetForAltitude(LevelAltitude altitude) { return PathTile::HeightForAltitude(altitude); }
    // Wall materials ("dungeon_co...") beneath the object take the level's texture.
    // The beam beneath a tile's joint with the one before, in the tile's level.
    void AddSupportBeam(const PathTile& tile, TileVisualization& visualization);
    void TintForLevel(GameObject& visualization, LevelAltitude altitude) const;

    void DestroyObsoletePathsFromTile(PathTile* root);
    void CleanTile(PathTile* root);

    // The run snapshot, in the order: save; load, then apply. Loading takes down the current
    // path through DestroyAllTiles, so what lay on it goes back to its pools.
    PathMasterStorage SavePathMasterData() const;
    void LoadPathMasterData(const PathMasterStorage& store);
    void ApplyPathMasterData(const PathMasterStorage& store);

private:
    PathTileStorage SaveTileState(const PathTile& tile) const;
    void LoadTileState(PathTile& tile, const PathTileStorage& store);
    void ApplyTileState(PathTile& tile, const PathTileStorage& store);
    // An old root and what hangs from it, due to go once its delay has passed in physics steps.
    struct PendingRemoval {
        TileHandle root;
        double secondsLeft;
    };
    std::vector<PendingRemoval> pendingRemovals;
    VisualizationCatalog catalog;
    // Mirrors AllTiles and PathTileLeaves for CellTaken; the leaves are checked against the list
    // whenever they may have been changed from outside.
    mutable PathCells cells;
    bool extending = false;
    std::string ruleSetTemplate = "Prefabs/RuleSet/RuleManager";
    std::string startingAreaName;
    bool started = false;
};

}  // namespace brv
