/*
 * Checks the geometry of a path tile: which exits its class and orientation give, how its nine
 * lane points turn with it, and when a step of the knight counts as a turn. The tiles live in a
 * scene built afresh for each test. The turn tests pass an intention and a step with a start and
 * an end position, then read LaneTeleport and TeleportPosition from the tile; a refused step must
 * leave both alone. The remaining tests cover the static lookups, the critter search and links to
 * destroyed tiles.
 */
#include "dungeon/PathTile.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;
// About 3.33 units between neighbouring lane points, so a tile at the origin has its points at
// -3.33, 0 and 3.33 on both axes.
constexpr float kLane = 10.0f / 3.0f;

class PathTileTest : public ::testing::Test {
protected:
    // The tile sits on an object created in `scene`, so tests keep the plain pointer and do not
    // delete it.
    PathTile* MakeTile(TC cls, CD orientation, glm::vec3 position = {0, 0, 0}) {
        GameObject* o = scene.CreateObject("PathTile");
        o->SetTag(PathTile::Tag);
        o->transform.SetLocalPosition(position);
        PathTile* t = o->AddComponent<PathTile>();
        t->TileClass = cls;
        t->TileOrientation = orientation;
        return t;
    }
    // A step of the knight heading North that passes the grid point at (x, z) of a tile at the origin.
    static KnightStep StepThrough(float x, float z) { return {kLane, {x, 0, z - 0.2f}, {x, 0, z + 0.2f}}; }
    Scene scene;
};

TEST_F(PathTileTest, ValidConnectionsForEveryClassAndOrientation) {
    struct Case {
        TC cls;
        // Order counts, because the vectors are compared element by element: a side exit comes
        // before the one ahead, and left comes before right.
        std::vector<int> exitsRelative;  // 0 ahead, 3 left, 1 right
    };
    const Case cases[] = {{TC::Straight, {0}}, {TC::TJunction, {3, 1}}, {TC::LTurn, {3}},   {TC::RTurn, {1}},
                          {TC::LeftT, {3, 0}}, {TC::RightT, {1, 0}},    {TC::Trap, {0}},    {TC::Obstacle, {0}},
                          {TC::LevelChangeDown, {0}}, {TC::LevelChangeUp, {0}}, {TC::Critter, {0}},
                          {TC::MultiTile, {0}}, {TC::Treasure, {0}},    {TC::None, {0}}};
    for (const Case& c : cases)
        for (int o = 0; o < 4; ++o) {
            PathTile* t = MakeTile(c.cls, CD(o));
            std::vector<CD> expected;
            // Directions run clockwise from North = 0, so left is written as 3 rather than -1 to
            // keep the sum non-negative. A TJunction facing West (3) gives (3 + 3) % 4 = 2, South,
            // and (3 + 1) % 4 = 0, North.
            for (int rel : c.exitsRelative) expected.push_back(CD((o + rel) % 4));
            EXPECT_EQ(t->ValidConnections(), expected) << EnumName(c.cls) << " facing " << o;
        }
    // The two worked examples.
    EXPECT_EQ(MakeTile(TC::TJunction, CD::West)->ValidConnections(), (std::vector<CD>{CD::South, CD::North}));
    EXPECT_EQ(MakeTile(TC::RightT, CD::North)->ValidConnections(), (std::vector<CD>{CD::East, CD::North}));
}

TEST_F(PathTileTest, LaneGridTurnsClockwiseWithOrientation) {
    // Indices run row by row from the far left (0) to the near right (8), in units of one lane.
    // Each quarter turn clockwise takes (x, z) to (z, -x): index 0 goes from (-1, 1) facing North
    // to (1, 1) facing East.
    EXPECT_EQ(PathTile::LaneOffset(CD::North, 0), glm::vec3(-1, 0, 1));
    EXPECT_EQ(PathTile::LaneOffset(CD::North, 8), glm::vec3(1, 0, -1));
    EXPECT_EQ(PathTile::LaneOffset(CD::East, 0), glm::vec3(1, 0, 1));
    EXPECT_EQ(PathTile::LaneOffset(CD::East, 1), glm::vec3(1, 0, 0));
    EXPECT_EQ(PathTile::LaneOffset(CD::East, 2), glm::vec3(1, 0, -1));
    EXPECT_EQ(PathTile::LaneOffset(CD::South, 0), glm::vec3(1, 0, -1));
    EXPECT_EQ(PathTile::LaneOffset(CD::West, 0), glm::vec3(-1, 0, -1));
}

TEST_F(PathTileTest, TurnAcceptanceTable) {
    struct Case {
        const char* what;
        TC cls;
        InputIntention intent;
        float x, z;  // grid point the step passes, tile at the origin facing North
        bool accepted;
        // Lane in the new heading, 0 at its left and 2 at its right. In refused rows this and the
        // teleport are fillers that are not compared.
        int lane;
        glm::vec3 teleport;
    };
    const float L = kLane;
    // The row of the point passed picks the new lane. From the far row a left turn faces West with
    // North on its right, giving lane 2, while a right turn gives lane 0. The teleport keeps the
    // point's x and moves z to the tile's centre line. In the last row the step covers z from
    // about 1.47 to 1.87, which misses the points at 0 and 3.33.
    const Case cases[] = {
        {"far right, left turn", TC::TJunction, InputIntention::TurnLeft, L, L, true, 2, {L, 0, 0}},
        {"far right, right turn", TC::TJunction, InputIntention::TurnRight, L, L, true, 0, {L, 0, 0}},
        {"centre, left turn", TC::LTurn, InputIntention::TurnLeft, 0, 0, true, 1, {0, 0, 0}},
        {"near left, right turn", TC::RTurn, InputIntention::TurnRight, -L, -L, true, 2, {-L, 0, 0}},
        {"near left, left turn", TC::LeftT, InputIntention::TurnLeft, -L, -L, true, 0, {-L, 0, 0}},
        {"left on a right turn", TC::RTurn, InputIntention::TurnLeft, 0, 0, false, 0, {}},
        {"left on a RightT", TC::RightT, InputIntention::TurnLeft, 0, 0, false, 0, {}},
        {"right on a left turn", TC::LTurn, InputIntention::TurnRight, 0, 0, false, 0, {}},
        {"right on a LeftT", TC::LeftT, InputIntention::TurnRight, 0, 0, false, 0, {}},
        {"random turn", TC::TJunction, InputIntention::TurnRandom, 0, 0, false, 0, {}},
        {"jump", TC::TJunction, InputIntention::Jump, 0, 0, false, 0, {}},
        {"between grid points", TC::TJunction, InputIntention::TurnLeft, 0, L / 2, false, 0, {}},
    };
    for (const Case& c : cases) {
        PathTile* t = MakeTile(c.cls, CD::North);
        // The first argument stays 1 for the outer columns too, so the differing teleports must
        // come from the step and the intention.
        EXPECT_EQ(t->AllowsIntendedTurnAtPosition(1, c.intent, StepThrough(c.x, c.z)), c.accepted) << c.what;
        if (!c.accepted) continue;
        EXPECT_EQ(t->LaneTeleport, c.lane) << c.what;
        EXPECT_NEAR(glm::distance(t->TeleportPosition, c.teleport), 0.0f, 1e-4f) << c.what;
    }
}

TEST_F(PathTileTest, TurnRefusalsLeaveTheTeleportAlone) {
    PathTile* t = MakeTile(TC::TJunction, CD::East, {40, -5, 20});
    // A zero-length step never turns, even standing on a grid point.
    const glm::vec3 onCentre(40, -5, 20);
    // Start and end are both exactly the centre point, so distance to a grid point alone must not
    // be enough to accept.
    EXPECT_FALSE(t->AllowsIntendedTurnAtPosition(1, InputIntention::TurnLeft, {kLane, onCentre, onCentre}));
    // Heading East through the centre: accepted, teleport keeps the tile's height.
    ASSERT_TRUE(t->AllowsIntendedTurnAtPosition(1, InputIntention::TurnLeft,
                                                {kLane, {39.5f, 0, 20}, {40.5f, 0, 20}}));
    // The step ran at height 0 over a tile at -5, so matching a grid point must ignore height.
    EXPECT_NEAR(t->TeleportPosition.y, -5.0f, 1e-5f);
    // With the turn marked as done, the step that was accepted above must now be refused.
    t->TurnPerformed = true;
    const glm::vec3 before = t->TeleportPosition;
    // The centre point had already given lane 1, so a repeated write of 1 would go unnoticed. 7 is
    // no lane at all and shows up any overwrite.
    t->LaneTeleport = 7;
    EXPECT_FALSE(t->AllowsIntendedTurnAtPosition(1, InputIntention::TurnLeft, {kLane, {39.5f, 0, 20}, {40.5f, 0, 20}}));
    EXPECT_EQ(t->TeleportPosition, before);
    EXPECT_EQ(t->LaneTeleport, 7);
}

// The search goes by grid index, not by the order in which the knight reaches the points.
// Travelling North he meets index 8 first, and a right turn there would give lane 2 instead of 0.
TEST_F(PathTileTest, LowerGridIndexWinsWhenAStepPassesTwo) {
    PathTile* t = MakeTile(TC::TJunction, CD::North);
    // A long step up the right column passes the near (8), centre (5) and far (2) points.
    ASSERT_TRUE(t->AllowsIntendedTurnAtPosition(2, InputIntention::TurnRight, {kLane, {kLane, 0, -5}, {kLane, 0, 5}}));
    EXPECT_EQ(t->LaneTeleport, 0);  // row 0: the far point, index 2
}

TEST_F(PathTileTest, ClassWideHelpers) {
    EXPECT_EQ(PathTile::GeneralClassificationForClassification(0), GeneralTileClassification::None);
    // Plain integers are accepted here, and 14 and -3 give None rather than an error.
    EXPECT_EQ(PathTile::GeneralClassificationForClassification(14), GeneralTileClassification::None);
    EXPECT_EQ(PathTile::GeneralClassificationForClassification(-3), GeneralTileClassification::None);
    EXPECT_EQ(PathTile::GeneralClassificationForClassification(TC::RightT), GeneralTileClassification::SpecialTurn);
    EXPECT_EQ(PathTile::GeneralClassificationForClassification(TC::LevelChangeUp), GeneralTileClassification::LevelChange);
    EXPECT_EQ(PathTile::PositionOffsetForDirection(0), glm::vec3(0, 0, 20));
    EXPECT_EQ(PathTile::PositionOffsetForDirection(3), glm::vec3(-20, 0, 0));
    // West is 3, so 4 is one past the last direction and yields no offset.
    EXPECT_EQ(PathTile::PositionOffsetForDirection(4), glm::vec3(0, 0, 0));
    EXPECT_EQ(PathTile::OppositeSideFromDirection(CD::East), CD::West);
    EXPECT_EQ(PathTile::HeightForAltitude(LevelAltitude::Low), -10.0f);
    EXPECT_EQ(PathTile::HeightForAltitude(LevelAltitude::AltitudeCount), 0.0f);
    // Yaw is the orientation times 90 degrees: West gives 3 * 90 = 270.
    EXPECT_EQ(MakeTile(TC::RTurn, CD::West)->VisualizationRotation(), glm::vec3(0, 270, 0));
}

// The stop applies to one list of children at a time. Finding `deep` ends the walk inside `group`
// but not the walk over the children of `root`, which goes on to `first`.
TEST_F(PathTileTest, CritterSearchStopsAtTheFirstTaggedChild) {
    GameObject* root = scene.CreateObject("viz");
    GameObject* group = scene.CreateObject("group", root);
    GameObject* deep = scene.CreateObject("gork", group);
    deep->SetTag("CritterChild");
    GameObject* first = scene.CreateObject("first", root);
    first->SetTag("CritterChild");
    scene.CreateObject("later", root)->SetTag("CritterChild");
    // The group's critter is found first, then `first` ends the walk.
    EXPECT_EQ(PathTile::FindCritterChildren(root), (std::vector<GameObject*>{deep, first}));
    EXPECT_EQ(PathTile::FindCritterChildren(group), (std::vector<GameObject*>{deep}));
}

TEST_F(PathTileTest, LinksToDestroyedTilesReadEmpty) {
    PathTile* a = MakeTile(TC::Straight, CD::North);
    PathTile* b = MakeTile(TC::Straight, CD::North, {0, 0, 20});
    // Links are set by hand on both tiles, indexed by direction; Connection reads them back and
    // has to notice when the target is gone.
    a->PathConnections[size_t(CD::North)] = b;
    b->PathConnections[size_t(CD::South)] = a;
    EXPECT_EQ(a->Connection(CD::North), b);
    scene.Destroy(&b->Object());
    EXPECT_EQ(a->Connection(CD::North), nullptr);
    Specification copy = a->Spec;
    copy.TilesSinceClass[GeneralTileClassification::Trap] = 4;
    EXPECT_TRUE(a->Spec.TilesSinceClass.empty());  // each tile keeps maps of its own
}

}  // namespace
}  // namespace brv
