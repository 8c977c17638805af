#pragma once
// The path's part of the run snapshot: one record per live tile, with what lies on it, and the
// root and open ends by tile id. Each record lists its fields once (VisitFields) for the
// snapshot's writer and reader.
#include "core/GameEnums.h"
#include "hazards/critters/CritterStorage.h"
#include "hazards/traps/TrapStates.h"
#include "progression/ProgressEnums.h"
#include "treasure/TreasureTrail.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace brv {

// What a tile's visualization keeps: one state per trap, in TrapList order.
struct TileVizStorage {
    static constexpr std::string_view RecordName = "TileVizStorage";
    std::vector<TrapRecord> TrapStateList;
    bool SupportBeam = false;  // the beam beneath its joint with the tile before
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("TrapStateList", s.TrapStateList);
        v("SupportBeam", s.SupportBeam);
    }
};

// One piece of loot still lying on a tile's trail.
struct TrailLootStorage {
    static constexpr std::string_view RecordName = "TrailLootStorage";
    std::string Template;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("Template", s.Template);
        v("position", s.position);
        v("rotation", s.rotation);
    }
};

struct PathTileStorage {
    static constexpr std::string_view RecordName = "PathTileStorage";
    // A side without a neighbour.
    static constexpr int32_t NoTile = -1;

    int32_t TotalTiles = 0;
    int32_t UniqueID = 0;
    int32_t TilesSinceStartFastTurn = 0;
    int32_t TilesSinceLastFastTurn = 0;
    std::vector<GeneralTileClassification> TilesSinceClassKeys;
    std::vector<int32_t> TilesSinceClassValues;
    int32_t TilesSinceStartLoot = 0;
    int32_t TilesSinceLastLoot = 0;
    int32_t TilesSinceLastPickUp = 0;
    std::vector<PickUpType> TilesSincePickUpTypeKeys;
    std::vector<int32_t> TilesSincePickUpTypeValues;
    std::string TileVizPrefabName;
    TileClassification TileClass = TileClassification::None;
    CardinalDirection TileOrientation = CardinalDirection::North;
    std::array<int32_t, 4> PathConnections{0, 0, 0, 0};
    LevelAltitude TileAltitude = LevelAltitude::High;
    bool TurnPerformed = false;
    std::string TreasureTrailPrefabName;
    LastLootType LastLoot = LastLootType::Normal;
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    PickUpType pickupType = PickUpType::None;
    glm::vec3 pickupPosition{0.0f};
    CollectibleType collectibleType = CollectibleType::Max;
    glm::vec3 collectiblePosition{0.0f};
    std::optional<GorkStorage> gorkStore;
    std::optional<MimicStorage> mimicStore;
    std::optional<JellyCubeStorage> jellyStore;
    TileVizStorage tileVizStore;
    // The authored path sequence the tile belongs to: its index in the rules, where it stands
    // in it, and the tile that holds its tracker; -1 when none.
    int32_t SequenceIndex = NoTile;
    int32_t SequencePosition = -1;
    bool SequenceCompleted = false;
    int32_t SequenceTrackerTile = NoTile;
    // The trail's loot as it lay when the run was left (taken loot is gone), so it is not laid
    // afresh.
    bool TrailLaid = false;
    std::vector<TrailLootStorage> TrailLoot;

    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("TotalTiles", s.TotalTiles);
        v("UniqueID", s.UniqueID);
        v("TilesSinceStartFastTurn", s.TilesSinceStartFastTurn);
        v("TilesSinceLastFastTurn", s.TilesSinceLastFastTurn);
        v("TilesSinceClassKeys", s.TilesSinceClassKeys);
        v("TilesSinceClassValues", s.TilesSinceClassValues);
        v("TilesSinceStartLoot", s.TilesSinceStartLoot);
        v("TilesSinceLastLoot", s.TilesSinceLastLoot);
        v("TilesSinceLastPickUp", s.TilesSinceLastPickUp);
        v("TilesSincePickUpTypeKeys", s.TilesSincePickUpTypeKeys);
        v("TilesSincePickUpTypeValues", s.TilesSincePickUpTypeValues);
        v("TileVizPrefabName", s.TileVizPrefabName);
        v("TileClass", s.TileClass);
        v("TileOrientation", s.TileOrientation);
        v("PathConnections", s.PathConnections);
        v("TileAltitude", s.TileAltitude);
        v("TurnPerformed", s.TurnPerformed);
        v("TreasureTrailPrefabName", s.TreasureTrailPrefabName);
        v("LastLoot", s.LastLoot);
        v("pos", s.pos);
        v("rot", s.rot);
        v("pickupType", s.pickupType);
        v("pickupPosition", s.pickupPosition);
        v("collectibleType", s.collectibleType);
        v("collectiblePosition", s.collectiblePosition);
        v("gorkStore", s.gorkStore);
        v("mimicStore", s.mimicStore);
        v("jellyStore", s.jellyStore);
        v("tileVizStore", s.tileVizStore);
        v("SequenceIndex", s.SequenceIndex);
        v("SequencePosition", s.SequencePosition);
        v("SequenceCompleted", s.SequenceCompleted);
        v("SequenceTrackerTile", s.SequenceTrackerTile);
        v("TrailLaid", s.TrailLaid);
        v("TrailLoot", s.TrailLoot);
    }
};

// The path rules' own counters that are not kept on any tile; without them the tiles laid
// after a resume would differ from those of the run that was left.
struct PathRuleStorage {
    static constexpr std::string_view RecordName = "PathRuleStorage";
    int32_t NextUniqueTileID = 0;
    int32_t FastTurnMod = 0;
    bool FastTurnEngaged = false;
    int32_t LastTreasureRoomTile = 0;
    bool CanFastObstacle = false;
    int32_t LastFastObstacleTile = 0;
    int32_t LastFastObstacleBreakTile = 0;
    bool AddLateDistanceSign = false;
    int32_t debugAlwaysPickPosition = 0;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("NextUniqueTileID", s.NextUniqueTileID);
        v("FastTurnMod", s.FastTurnMod);
        v("FastTurnEngaged", s.FastTurnEngaged);
        v("LastTreasureRoomTile", s.LastTreasureRoomTile);
        v("CanFastObstacle", s.CanFastObstacle);
        v("LastFastObstacleTile", s.LastFastObstacleTile);
        v("LastFastObstacleBreakTile", s.LastFastObstacleBreakTile);
        v("AddLateDistanceSign", s.AddLateDistanceSign);
        v("debugAlwaysPickPosition", s.debugAlwaysPickPosition);
    }
};

// An old root due to go with what hangs from it, and when.
struct PendingRemovalStorage {
    static constexpr std::string_view RecordName = "PendingRemovalStorage";
    int32_t RootPathTile = -1;
    double secondsLeft = 0.0;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("RootPathTile", s.RootPathTile);
        v("secondsLeft", s.secondsLeft);
    }
};

struct PathMasterStorage {
    static constexpr std::string_view RecordName = "PathMasterStorage";
    int32_t RootPathTile = PathTileStorage::NoTile;
    std::vector<int32_t> PathTileLeaves;
    std::vector<PathTileStorage> ptStore;
    PathRuleStorage rules;
    std::vector<PendingRemovalStorage> pendingRemovals;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("RootPathTile", s.RootPathTile);
        v("PathTileLeaves", s.PathTileLeaves);
        v("ptStore", s.ptStore);
        v("rules", s.rules);
        v("pendingRemovals", s.pendingRemovals);
    }
};

}  // namespace brv
