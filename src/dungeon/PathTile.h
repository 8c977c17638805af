#pragma once
// One square tile of the dungeon path: 20 units on a side, centred on its grid cell. It knows
// its class, the direction of travel through it, its level, its neighbours, and what was laid
// on it; and it decides whether the knight may turn where it stands.
#include "core/GameEnums.h"
#include "dungeon/TileVisualization.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace brv {

class PathTile;
using TileHandle = Handle<PathTile>;

// Generation counters of a tile; the path rules and the loot and pick-up rules keep them.
// Plain values: copying gives each tile maps of its own.
struct Specification {
    int32_t TotalTiles = 0;
    int32_t UniqueID = 0;
    int32_t TilesSinceStartFastTurn = 0;
    int32_t TilesSinceLastFastTurn = 0;
    std::map<GeneralTileClassification, int32_t> TilesSinceClass;
    int32_t TilesSinceStartLoot = 0;
    int32_t TilesSinceLastLoot = 0;
    int32_t TilesSinceLastPickUp = 0;
    std::map<PickUpType, int32_t> TilesSincePickUpType;
};

// Where the knight stood before and after its latest step; the turn test reads it.
struct KnightStep {
    float laneWidth = 10.0f / 3.0f;
    glm::vec3 previousStagePosition{0.0f};
    glm::vec3 stagePosition{0.0f};
};

class PathTile : public Component {
public:
    using CardinalDirection = brv::CardinalDirection;
    using TileClassification = brv::TileClassification;
    using GeneralTileClassification = brv::GeneralTileClassification;
    using GeneralTrapType = brv::GeneralTrapType;
    using LevelAltitude = brv::LevelAltitude;
    using SafeLaneForResurrection = brv::SafeLaneForResurrection;
    using SafePositionForResurrection = brv::SafePositionForResurrection;

    static constexpr float TileSize = 20.0f;
    static constexpr const char* Tag = "PathTile";

    TileClassification TileClass = TileClassification::None;
    std::string VisualizationPrefab;  // the visualization template's name
    CardinalDirection TileOrientation = CardinalDirection::North;
    Specification Spec;
    std::array<TileHandle, 4> PathConnections{};
    bool MarkedForDestruction = false;
    Handle<TileVisualization> Visualization;
    ObjectHandle TreasureTrail;
    std::string TreasureTrailPrefabName;
    LevelAltitude TileAltitude = LevelAltitude::Middle;
    bool TurnPerformed = false;
    glm::vec3 TeleportPosition{0.0f};
    int32_t LaneTeleport = 0;
    ObjectHandle pickup;
    ObjectHandle collectible;
    ObjectHandle SequenceTracker;

    // Directions in which the path goes on from this tile.
    std::vector<CardinalDirection> ValidConnections() const { return ConnectionsFor(TileClass, TileOrientation); }
    // The same for a tile of class `c` travelled through towards `o`.
    static std::vector<CardinalDirection> ConnectionsFor(TileClassification c, CardinalDirection o);
    float VisualizationRotationAngle() const { return float(int32_t(TileOrientation)) * 90.0f; }
    glm::vec3 VisualizationRotation() const { return {0.0f, VisualizationRotationAngle(), 0.0f}; }
    GeneralTileClassification GeneralClass() const { return GeneralClassificationForClassification(TileClass); }
    PathTile* Connection(CardinalDirection side) const { return PathConnections[size_t(side)].Get(); }
    glm::vec3 Position() const;

    // May the knight turn now? When it may, TeleportPosition and LaneTeleport say where it
    // goes. `lane` is not consulted: the step decides.
    bool AllowsIntendedTurnAtPosition(int32_t lane, InputIntention turnIntention, const KnightStep& step);

    // Lays the trail's treasure once the tile exists (the trail comes with the treasure rules).
    void SetTileActive(bool active);

    static std::vector<GameObject*> FindCritterChildren(GameObject* object);

    // Class-wide geometry.
    static glm::vec3 PositionOffsetForDirection(int32_t direction);
    static glm::vec3 PositionOffsetForDirection(CardinalDirection d) { return PositionOffsetForDirection(int32_t(d)); }
    static CardinalDirection OppositeSideFromDirection(CardinalDirection d);
    static CardinalDirection LeftOf(CardinalDirection d) { return CardinalDirection((int32_t(d) + 3) % 4); }
    static CardinalDirection RightOf(CardinalDirection d) { return CardinalDirection((int32_t(d) + 1) % 4); }
    static GeneralTileClassification GeneralClassificationForClassification(TileClassification c);
    static GeneralTileClassification GeneralClassificationForClassification(int32_t c);
    static float HeightForAltitude(LevelAltitude altitude);
    // LaneOffsets[orientation][i], i = 3 * row + column (row 0 far, 2 near; column 0 left).
    static glm::vec3 LaneOffset(CardinalDirection orientation, int index);
    static const std::array<std::array<glm::vec3, 9>, 4>& LaneOffsets();
};

}  // namespace brv
