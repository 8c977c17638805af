/*
 * Works out the geometry of a tile and decides when the knight may turn on it. A table of nine
 * lane points per orientation is built once; the turn test lays those points around the tile's
 * centre and compares them with the knight's latest step. When the turn is allowed, the result is
 * left in TeleportPosition and LaneTeleport for the caller to read. The remaining functions rest
 * on directions numbered clockwise from 0 at +z, so left, right and opposite are sums modulo 4.
 */
#include "dungeon/PathTile.h"

#include "core/MathUtils.h"
#include "treasure/TreasureTrail.h"

namespace brv {
namespace {
// One quarter turn clockwise seen from above: (x, z) -> (z, -x).
glm::vec3 QuarterTurn(glm::vec3 v) { return {v.z, v.y, -v.x}; }

// Fills the grid for orientation 0 by hand and makes each further one by turning the one before
// it, so the orientations must be built in ascending order. Point 0, far left, is (-1, 0, 1) for
// North; one turn makes it (1, 0, 1), which is far left when heading for +x.
std::array<std::array<glm::vec3, 9>, 4> BuildLaneOffsets() {
    std::array<std::array<glm::vec3, 9>, 4> table{};
    for (int i = 0; i < 9; ++i) {
        const int r = i / 3, c = i % 3;
        table[0][size_t(i)] = glm::vec3(float(c - 1), 0.0f, float(1 - r));
    }
    for (size_t o = 1; o < 4; ++o)
        for (size_t i = 0; i < 9; ++i) table[o][i] = QuarterTurn(table[o - 1][i]);
    return table;
}
}  // namespace

const std::array<std::array<glm::vec3, 9>, 4>& PathTile::LaneOffsets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto table = BuildLaneOffsets();
    return table;
}

glm::vec3 PathTile::LaneOffset(CardinalDirection orientation, int index) {
    // The mask brings the orientation into 0 to 3, but index is not checked and must be 0 to 8.
    // The result counts in lane widths, so callers multiply it by theirs.
    return LaneOffsets()[size_t(int32_t(orientation) & 3)][size_t(index)];
}

// The sides are absolute, not relative to the traveller: an LTurn entered heading North (0) gives
// (0 + 3) % 4 = 3, West. Classes without a case of their own go straight on.
std::vector<CardinalDirection> PathTile::ConnectionsFor(TileClassification c, CardinalDirection o) {
    switch (c) {
        case TileClassification::TJunction: return {LeftOf(o), RightOf(o)};
        case TileClassification::LTurn: return {LeftOf(o)};
        case TileClassification::RTurn: return {RightOf(o)};
        case TileClassification::LeftT: return {LeftOf(o), o};
        case TileClassification::RightT: return {RightOf(o), o};
        default: return {o};
    }
}

glm::vec3 PathTile::Position() const { return GetTransform().Position(); }

// TeleportPosition and LaneTeleport are written only when the answer is true; after a refusal they
// still hold their earlier values.
bool PathTile::AllowsIntendedTurnAtPosition(int32_t /*lane*/, InputIntention intent, const KnightStep& step) {
    if (TurnPerformed) return false;
    if (intent == InputIntention::TurnLeft) {
        if (TileClass == TileClassification::RTurn || TileClass == TileClassification::RightT) return false;
    } else if (intent == InputIntention::TurnRight) {
        if (TileClass == TileClassification::LTurn || TileClass == TileClassification::LeftT) return false;
    } else {
        return false;
    }
    const glm::vec3 centre = Position();
    // Height is dropped from the step and, below, from the points, so only movement across the
    // floor counts.
    const glm::vec3 from(step.previousStagePosition.x, 0.0f, step.previousStagePosition.z);
    const glm::vec3 to(step.stagePosition.x, 0.0f, step.stagePosition.z);
    int crossed = -1;
    // The far row is tried first and the first point near the step wins, even if a long step
    // passes several.
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 p = centre + step.laneWidth * LaneOffset(TileOrientation, i);
        // A zero-length step gives NaN, which is never near: no turn without movement.
        if (MathUtils::DoesPointGoNearLine(from, to, glm::vec3(p.x, 0.0f, p.z), 0.5f)) {
            crossed = i;
            break;
        }
    }
    if (crossed < 0) return false;
    const int r = crossed / 3, c = crossed % 3;
    // The row crossed becomes the lane after the turn, while the column stays as the place along
    // the new direction; hence the middle row here. For point 7, r = 2 and c = 1: a left turn
    // gives lane 2 - 2 = 0, a right turn lane 2, and both teleport to the tile's centre.
    TeleportPosition = centre + step.laneWidth * LaneOffset(TileOrientation, 3 + c);
    LaneTeleport = intent == InputIntention::TurnLeft ? 2 - r : r;
    return true;
}

// Passing false does nothing, and so does a tile without a trail. The type is written
// brv::TreasureTrail because the member of the same name hides it here.
void PathTile::SetTileActive(bool active) {
    GameObject* trail = TreasureTrail.Get();
    if (active && trail)
        if (auto* t = trail->GetComponent<brv::TreasureTrail>()) t->AddTreasure();
}

// Searches depth first and does not test the object itself. A tagged child ends the search among
// its siblings and is not searched further, so each parent yields at most one direct child.
std::vector<GameObject*> PathTile::FindCritterChildren(GameObject* object) {
    std::vector<GameObject*> found;
    if (!object) return found;
    for (GameObject* child : object->Children()) {
        if (child->Tag() == "CritterChild") {
            found.push_back(child);
            return found;
        }
        std::vector<GameObject*> below = FindCritterChildren(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

glm::vec3 PathTile::PositionOffsetForDirection(int32_t d) {
    switch (d) {
        case 0: return {0, 0, TileSize};
        case 1: return {TileSize, 0, 0};
        case 2: return {0, 0, -TileSize};
        case 3: return {-TileSize, 0, 0};
        default: return {0, 0, 0};
    }
}

CardinalDirection PathTile::OppositeSideFromDirection(CardinalDirection d) {
    // Adding 2 is half a turn: West (3) gives 5 % 4 = 1, East.
    return CardinalDirection((int32_t(d) + 2) % 4);
}

GeneralTileClassification PathTile::GeneralClassificationForClassification(TileClassification c) {
    return GeneralClassificationForClassification(int32_t(c));
}

// Takes a plain number so that stored values can be passed unchecked; one that matches no case
// gives None.
GeneralTileClassification PathTile::GeneralClassificationForClassification(int32_t c) {
    using G = GeneralTileClassification;
    switch (TileClassification(c)) {
        case TileClassification::Straight: return G::Straight;
        case TileClassification::TJunction:
        case TileClassification::LTurn:
        case TileClassification::RTurn: return G::Turn;
        case TileClassification::Trap: return G::Trap;
        case TileClassification::Obstacle: return G::Obstacle;
        case TileClassification::LevelChangeDown:
        case TileClassification::LevelChangeUp: return G::LevelChange;
        case TileClassification::Critter: return G::Critter;
        case TileClassification::LeftT:
        case TileClassification::RightT: return G::SpecialTurn;
        case TileClassification::MultiTile: return G::MultiTile;
        case TileClassification::Treasure: return G::Treasure;
        default: return G::None;
    }
}

float PathTile::HeightForAltitude(LevelAltitude altitude) {
    switch (altitude) {
        case LevelAltitude::High: return 0.0f;
        case LevelAltitude::Middle: return -5.0f;
        case LevelAltitude::Low: return -10.0f;
        default: return 0.0f;
    }
}

}  // namespace brv
