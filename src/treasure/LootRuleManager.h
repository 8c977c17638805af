#pragma once
// Decides the treasure of every new tile: trails chain from tile to tile along the lanes, with
// authored gaps between chains and lengths of chains; the last loot of a chain may become a
// chest or a mimic, more often the longer the path; gems replace coins as the store's loot
// tier and the path length allow; treasure rooms are filled with coins and chests. One
// component on the rule-set object, reached through SharedInstance.
#include "core/AuthoredCurve.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace brv {

class PathTile;
class TreasureTrail;

class LootRuleManager : public Component {
public:
    static inline LootRuleManager* SharedInstance = nullptr;
    static constexpr const char* TrailFolder = "Prefabs/Treasure Trails/";
    static constexpr int StopOdds = 70;  // in 100: a chain past its least length stops
    static constexpr int SkipOdds = 30;  // in 100: a due chain waits one more tile
    static constexpr int TutorialTrailIndex = 3;

    // Index 0 the coin, then the green, blue and red gems.
    std::vector<std::string> LootPrefabs{"Prefabs/Treasure/Coin", "Prefabs/Treasure/GemGreen",
                                         "Prefabs/Treasure/GemBlue", "Prefabs/Treasure/GemRed"};
    std::string ChestPrefab = "Prefabs/Treasure/Chest";
    std::string MimicPrefab = "Prefabs/Treasure/Mimic";
    AuthoredCurve MimicWeightingCurve = DefaultCurve();
    AuthoredCurve TreasureChestWeightingCurve = DefaultCurve();
    AuthoredCurve GreenGemWeightingCurve = DefaultCurve();
    AuthoredCurve BlueGemWeightingCurve = DefaultCurve();
    AuthoredCurve RedGemWeightingCurve = DefaultCurve();
    int32_t MimicMaxTiles = 500;
    int32_t ChestMaxTiles = 500;
    int32_t GreenGemMinTiles = 25, GreenGemMaxTiles = 250;
    int32_t BlueGemMinTiles = 100, BlueGemMaxTiles = 500;
    int32_t RedGemMinTiles = 250, RedGemMaxTiles = 1000;
    int32_t MinTilesInTrail = 1, MaxTilesInTrail = 4;
    int32_t MinTilesBetweenTrails = 1, MaxTilesBetweenTrails = 4;
    float TreasureRoomChestChance = 0.25f;

    static AuthoredCurve DefaultCurve() { return AuthoredCurve({CurveKey(0.0f, 0.1f), CurveKey(1.0f, 1.0f)}); }

    // Reads and checks the authored values; refuses those the rules cannot work with.
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    // The loot rule for a new tile whose class, visualization and counters are set.
    void UpdateTileLoot(PathTile* tile, PathTile* attachTo);
    // An instance of the named trail on the tile, turned like its visualization; nullptr for
    // an unknown trail (logged).
    TreasureTrail* AddTrailToTile(PathTile* tile, const std::string& trailPrefab);
    // Ends the chain that ran through `attachTo`; `tile` is the new tile after it.
    void StopTrail(PathTile* tile, PathTile* attachTo);

    // Coin or gem for a draw r in [0, 1] at a path length, with the store's loot tier.
    int LootIndexFor(float r, int32_t totalTiles, int lootTier) const;
    float MimicChance(int32_t totalTiles) const;
    float ChestChance(int32_t totalTiles) const;
    // The template of a trail named in a visualization's ValidTrails.
    static std::string TrailTemplatePath(const std::string& trailName);
    // The authored start lane of a trail template; -1 when the trail is unknown.
    int32_t StartLaneOf(const std::string& trailName);
    // Whether mimics can be laid; without their template chains end in chests (said once).
    bool MimicAvailable();

private:
    GameObject* SpawnTrail(PathTile* tile, const std::string& trailName);
    std::map<std::string, int32_t> startLanes;
    bool warnedMimic = false;
};

// The trail a tile carries, if any.
TreasureTrail* TrailOf(const PathTile* tile);

}  // namespace brv
