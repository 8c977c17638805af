// The class of the next tile: unlocks, spacing, stairs by level, fast obstacle values and
// clustering, fast turn bursts, treasure rooms, multi-tile follow-ups, the development override.
#include "dungeon/PathRuleTest.h"

namespace brv::testing {
namespace {

// The rules are driven by hand here: a test builds an attach tile with chosen counters, asks for
// one decision, and reads either the class it returns or the candidates it considered. StartUp is
// left to the tests, which change the tables first.
class PathRuleClassificationTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        Viz("straight", TC::Straight);
        OpenTables();
    }
    // Every rule class offered for a tile after `attach`.
    std::vector<TC> Offered(PathTile* attach, CD side = CD::North) {
        // The returned class is a single pick, so it is dropped; the candidate list that the same
        // call leaves behind can be compared exactly, whatever was picked.
        rules->GetNextClassification(attach, side);
        return rules->ValidClassifications;
    }
};

TEST_F(PathRuleClassificationTest, EveryClassInInsertionOrderWhenNothingHoldsItBack) {
    StartUp();
    // The attach tile has to be at Middle for both stair classes to be offered. From High or Low
    // one of them would be missing.
    PathTile* attach = Tile(TC::Straight, 50, "straight", LA::Middle);
    EXPECT_EQ(Offered(attach), (std::vector<TC>{TC::LTurn, TC::RTurn, TC::TJunction, TC::Trap, TC::Obstacle,
                                                TC::LevelChangeUp, TC::LevelChangeDown, TC::Critter, TC::LeftT,
                                                TC::RightT}));
}

TEST_F(PathRuleClassificationTest, StairsOnlyLeadToLevelsThatExist) {
    // An unlock value of 100000 keeps the other classes out at tile 50, so the expected lists hold
    // nothing but stairs.
    for (int k = 2; k <= 9; ++k)
        if (GC(k) != GC::LevelChange) Unlock(GC(k), 100000);
    StartUp();
    struct Case {
        LA altitude;
        std::vector<TC> offered;
    };
    // There are three levels: from High the path can only go down, from Low only up, and from
    // Middle both ways.
    const Case cases[] = {{LA::High, {TC::LevelChangeDown}},
                          {LA::Middle, {TC::LevelChangeUp, TC::LevelChangeDown}},
                          {LA::Low, {TC::LevelChangeUp}}};
    for (const Case& c : cases)
        EXPECT_EQ(Offered(Tile(TC::Straight, 50, "straight", c.altitude)), c.offered) << EnumName(c.altitude);
}

TEST_F(PathRuleClassificationTest, UnlockTableNeedsTheAttachTileBeyondTheValue) {
    for (int k = 2; k <= 9; ++k) Unlock(GC(k), 100000);
    // The value table starts at general class 2, hence the offset. This replaces the 100000 the
    // loop set for obstacles and leaves them as the one class within reach.
    rules->TilesUntilTileClassValues_s[size_t(int(GC::Obstacle) - 2)] = 11;
    StartUp();
    // The comparison is strict: 11 tiles do not exceed the value 11, so no class is unlocked and
    // the answer falls back to a straight. At 12 the obstacle is the sole candidate.
    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Straight, 11, "straight"), CD::North), TC::Straight);
    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Straight, 12, "straight"), CD::North), TC::Obstacle);
}

TEST_F(PathRuleClassificationTest, SpacingCountsTilesSinceEveryOtherClass) {
    for (int k = 2; k <= 9; ++k)
        if (GC(k) != GC::Trap) Unlock(GC(k), 100000);
    Spacing(GC::Obstacle, GC::Trap, 2);  // two tiles between an obstacle and a trap
    Spacing(GC::Trap, GC::Trap, 0);      // traps may follow traps
    StartUp();
    struct Case {
        TC attachClass;
        int32_t sinceObstacle;
        bool trapOffered;
    };
    // The counter must reach the spacing. With 0 or 1 tiles since the obstacle a trap is refused;
    // with 2 it is allowed. In the last row the attach tile is itself a trap, which the
    // trap-to-trap spacing of 0 permits.
    const Case cases[] = {{TC::Obstacle, 0, false}, {TC::Straight, 1, false}, {TC::Straight, 2, true},
                          {TC::Trap, 2, true}};
    for (const Case& c : cases) {
        PathTile* attach = Tile(c.attachClass, 50, "straight");
        // The counter is set directly, so the obstacle's distance does not have to be produced by
        // growing a path.
        attach->Spec.TilesSinceClass[GC::Obstacle] = c.sinceObstacle;
        EXPECT_EQ(Offered(attach) == std::vector<TC>{TC::Trap}, c.trapOffered)
            << EnumName(c.attachClass) << " " << c.sinceObstacle;
    }
}

TEST_F(PathRuleClassificationTest, FastObstacleValuesFollowThePathLength) {
    struct Case {
        bool enabled;
        int32_t total, untilFast, tileMax, breakMax, turnSpacing;
    };
    // The rows follow one step count, n = (total - untilFast) / 25 in whole numbers: tileMax is 3
    // + n, breakMax is 6 - n but not under 2, and the turn spacing is 5 + n once the mode is
    // running. For 100 and 50, n is 2, giving 5, 4 and 7. For 200, n is 6, giving 9 and 11, while
    // the break stops at 2. For 0 and 100, n is -4, giving -1 and 10.
    const Case cases[] = {
        {true, 100, 50, 5, 4, 7},
        {true, 40, 50, 3, 6, 5},  // -10 div 25 truncates to 0
        {true, 50, 50, 3, 6, 5},  // not beyond the start: the plain turn spacing
        {true, 200, 50, 9, 2, 11},
        {true, 0, 100, -1, 10, 5},
        {false, 100, 50, 5, 4, 5},  // window sizes still follow; the turn spacing does not
    };
    for (const Case& c : cases) {
        rules->FastObstacleModeEnabled = c.enabled;
        rules->TilesUntilFastObstacle = c.untilFast;
        Spacing(GC::Turn, GC::Turn, 40);  // authored, but every decision overwrites it
        StartUp();
        // The chosen class does not matter here; the call is made because each decision recomputes
        // the three values checked below.
        rules->GetNextClassification(Tile(TC::Straight, c.total, "straight"), CD::North);
        EXPECT_EQ(rules->FastObstacleTileMax, c.tileMax) << c.total << "/" << c.untilFast;
        EXPECT_EQ(rules->FastObstacleBreakMax, c.breakMax) << c.total << "/" << c.untilFast;
        EXPECT_EQ(rules->Spacing(GC::Turn, GC::Turn), c.turnSpacing) << c.total << "/" << c.untilFast;
    }
}

TEST_F(PathRuleClassificationTest, HazardsClusterOnlyInAnOpenWindowAndByTheCurve) {
    for (GC k : {GC::Turn, GC::Trap, GC::Obstacle, GC::LevelChange, GC::Critter})
        Spacing(GC::Obstacle, k, 3);
    // Side branches are given no spacing above, so they have to be locked, or they would turn up
    // in the expected lists.
    Unlock(GC::SpecialTurn, 100000);
    rules->FastObstacleModeEnabled = true;
    rules->TilesUntilFastObstacle = 10;
    // Stairs count among the classes that may cluster. Only the downward ones are listed, as for
    // an attach tile at High.
    const std::vector<TC> hazards{TC::Trap, TC::Obstacle, TC::LevelChangeDown, TC::Critter};
    struct Case {
        float refuse;  // the curve's constant value
        bool window;
        TC attachClass;
        std::vector<TC> offered;
    };
    // The attach tile is an obstacle, so the spacing of 3 is not met in these rows. A hazard gets
    // past it when the window is open and a random draw exceeds the curve's value.
    const Case cases[] = {
        {0.0f, true, TC::Obstacle, hazards},  // turns keep their spacing
        {1.0f, true, TC::Obstacle, {}},       // a draw in [0, 1] never beats 1
        {0.0f, false, TC::Obstacle, {}},      // window closed
    };
    for (const Case& c : cases) {
        rules->FastObstacleCurve = AuthoredCurve::Constant(c.refuse);
        StartUp();
        // Set after StartUp, so the case decides the window whatever state the start leaves it in.
        rules->CanFastObstacle = c.window;
        EXPECT_EQ(Offered(Tile(c.attachClass, 100, "straight")), c.offered) << c.refuse << " " << c.window;
    }
    // Before fast obstacle mode the window does not matter.
    rules->FastObstacleCurve = AuthoredCurve::Constant(0.0f);
    // With the start at 10, an attach tile numbered 10 is not yet beyond it, so the spacing of 3
    // holds even with an open window and a curve that refuses next to nothing.
    rules->CanFastObstacle = true;
    EXPECT_TRUE(Offered(Tile(TC::Obstacle, 10, "straight")).empty());
}

TEST_F(PathRuleClassificationTest, FastTurnBurstOffersOnlyTurnsOneTileAfterTheLastTurn) {
    StartUp();
    // The turn spacing is still 0 here. A decision has to run before the burst starts, because the
    // burst's modifier is worked out from the spacing in force at that moment.
    EXPECT_EQ(rules->Spacing(GC::Turn, GC::Turn), 0);
    rules->GetNextClassification(Tile(TC::Straight, 20, "straight"), CD::North);  // sets the turn spacing to 5
    rules->StartFastTurn(Tile(TC::Straight, 21, "straight"));
    EXPECT_TRUE(rules->FastTurnEngaged);
    // The modifier is one less than the spacing: 5 - 4 leaves an effective spacing of 1, so a turn
    // may follow one tile after the last.
    EXPECT_EQ(rules->FastTurnMod, 4);

    struct Case {
        TC attachClass;
        int32_t sinceTurn, sinceSpecialTurn;
        bool onlyTurns;
    };
    // A burst narrows the choice to turns when the attach tile is a straight or a turn, at least
    // one tile has passed since the last turn, and at least two since the last side branch.
    const Case cases[] = {
        {TC::Straight, 1, 2, true},
        {TC::RTurn, 1, 2, true},
        {TC::Straight, 0, 2, false},  // the attach tile is itself the last turn
        {TC::Straight, 1, 1, false},  // too close to a side branch
        {TC::Obstacle, 1, 2, false},  // bursts only run on straights and turns
    };
    const std::vector<TC> turns{TC::LTurn, TC::RTurn, TC::TJunction};
    for (const Case& c : cases) {
        PathTile* attach = Tile(c.attachClass, 30, "straight");
        attach->Spec.TilesSinceClass[GC::Turn] = c.sinceTurn;
        attach->Spec.TilesSinceClass[GC::SpecialTurn] = c.sinceSpecialTurn;
        const std::vector<TC> offered = Offered(attach);
        EXPECT_EQ(offered == turns, c.onlyTurns) << EnumName(c.attachClass) << " " << c.sinceTurn;
    }
    // Outside a burst the same attach tile is held to the full spacing of 5.
    rules->StopFastTurn(Tile(TC::Straight, 31, "straight"));
    EXPECT_EQ(rules->FastTurnMod, 0);
    Spacing(GC::Turn, GC::Turn, 5);
    StartUp();
    PathTile* attach = Tile(TC::Straight, 30, "straight");
    attach->Spec.TilesSinceClass[GC::Turn] = 1;
    attach->Spec.TilesSinceClass[GC::SpecialTurn] = 2;
    const std::vector<TC> offered = Offered(attach);
    // One tile since the last turn is short of 5, so turns are held back. The list must not be
    // empty, which shows that other classes are still offered.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), TC::LTurn), 0);
    EXPECT_FALSE(offered.empty());
}

TEST_F(PathRuleClassificationTest, TreasureRoomsStraightAheadSpacedAndRecorded) {
    Viz("door", TC::Straight, [](VisualizationTemplate& v) { v.CanPrecedeTreasureRoom = true; });
    // A draw in [0, 1] does not exceed 1, so the curve lets the room through and the outcome rests
    // on the door, the side and the spacing.
    rules->TreasureRoomWeightingCurve = AuthoredCurve::Constant(1.0f);
    rules->MinTilesBetweenTreasureRooms = 75;
    rules->AllowObstacleTiles = false;
    StartUp();
    struct Case {
        const char* what;
        std::string viz;
        CD side;
        int32_t total, last;
        bool treasure;
    };
    // Spacing is the attach tile's number less that of the last room, and must be at least 75: 161
    // - 86 = 75 passes, 160 - 86 = 74 does not. A last room of 0 means none yet, so the first
    // needs tile 75.
    const Case cases[] = {
        {"first room", "door", CD::North, 75, 0, true},
        {"too early", "door", CD::North, 74, 0, false},
        {"a junction's side branch", "door", CD::East, 80, 0, false},
        {"no door", "straight", CD::North, 80, 0, false},
        {"spaced from the last", "door", CD::North, 161, 86, true},
        {"too close to the last", "door", CD::North, 160, 86, false},
    };
    for (const Case& c : cases) {
        rules->LastTreasureRoomTile = c.last;
        const TC got = rules->GetNextClassification(Tile(TC::Straight, c.total, c.viz), c.side);
        EXPECT_EQ(got == TC::Treasure, c.treasure) << c.what;
        // The room is the tile after the attach tile, so its number is total + 1. A refusal must
        // leave the old record alone, or later spacing would be counted from a room that was not
        // laid.
        EXPECT_EQ(rules->LastTreasureRoomTile, c.treasure ? c.total + 1 : c.last) << c.what;
    }
    rules->TreasureRoomWeightingCurve = AuthoredCurve::Constant(0.0f);
    // Clearing the record puts attach tile 100 past the minimum of 75 again, so it is the curve at
    // 0 that refuses.
    rules->LastTreasureRoomTile = 0;
    int rooms = 0;
    for (int i = 0; i < 200; ++i)
        rooms += rules->GetNextClassification(Tile(TC::Straight, 100, "door"), CD::North) == TC::Treasure;
    EXPECT_LE(rooms, 1);  // only a draw of exactly 0 passes a curve at 0
}

// Multi-tile follow-ups, treasure rooms and running sequences are decided before the ordinary
// class choice, so switching obstacle tiles off does not stop them.
TEST_F(PathRuleClassificationTest, WithoutObstacleTilesOnlyTheEarlierStepsLeaveStraight) {
    Viz("hall_start", TC::Straight, [](VisualizationTemplate& v) { v.VisualizationsMustFollow = {"hall_end"}; });
    Viz("hall_end", TC::MultiTile);
    Viz("door", TC::Straight, [](VisualizationTemplate& v) { v.CanPrecedeTreasureRoom = true; });
    const VisualizationTemplate* beam = Viz("beam", TC::Obstacle);
    rules->AllowObstacleTiles = false;
    rules->TreasureRoomWeightingCurve = AuthoredCurve::Constant(1.0f);
    StartUp();

    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Straight, 200, "straight"), CD::North), TC::Straight);
    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Straight, 200, "hall_start"), CD::North), TC::MultiTile);
    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Straight, 200, "door"), CD::North), TC::Treasure);

    PathSequence sequence;
    // The tracker is given the address of this local sequence, so the sequence has to stay alive
    // until the decision below is done.
    sequence.TileSequence = {beam};
    PathTile* inSequence = Tile(TC::Straight, 200, "straight");
    GameObject* trackerObject = scene.CreateObject("SequenceTracker", &inSequence->Object());
    trackerObject->AddComponent<PathSequenceTracker>()->trackedSequence = &sequence;
    inSequence->SequenceTracker = trackerObject;
    // The class comes from the sequence's first visualization, beam, although obstacle tiles are
    // off.
    EXPECT_EQ(rules->GetNextClassification(inSequence, CD::North), TC::Obstacle);
}

TEST_F(PathRuleClassificationTest, DevelopmentOverrideForcesItsVisualizations) {
    const VisualizationTemplate* trap = Viz("spikes", TC::Trap);
    Viz(PathRuleManager::DownstairsVizName, TC::LevelChangeDown);
    Viz(PathRuleManager::StraightVizName, TC::Straight);
    rules->VizPrefabNames = {PathRuleManager::StraightVizName, PathRuleManager::DownstairsVizName, "spikes"};
    StartUp();
    // A filled list switches the override on. It takes over both steps: the decision gives the
    // forced class, and GetTileType then gives the matching visualization for the new tile.
    rules->StandInMaster.DebugAlwaysPickType = {trap};

    PathTile* first = Tile(TC::Straight, 1, PathRuleManager::StraightVizName);
    // Right after the first tile the override leads downstairs before it uses its own list; the
    // trap comes at the next straight.
    EXPECT_EQ(rules->GetNextClassification(first, CD::North), TC::LevelChangeDown);
    PathTile* stairs = Tile(TC::LevelChangeDown, 0, "");
    EXPECT_EQ(rules->GetTileType(stairs, first)->name, PathRuleManager::DownstairsVizName);

    PathTile* straight = Tile(TC::Straight, 3, PathRuleManager::StraightVizName);
    EXPECT_EQ(rules->GetNextClassification(straight, CD::North), TC::Trap);
    PathTile* forced = Tile(TC::Trap, 0, "");
    EXPECT_EQ(rules->GetTileType(forced, straight), trap);
    EXPECT_EQ(rules->StandInMaster.debugAlwaysPickPosition, 0);  // one entry: back to the start

    // After a forced tile that is not stairs, a straight.
    EXPECT_EQ(rules->GetNextClassification(Tile(TC::Trap, 4, "spikes"), CD::North), TC::Straight);
}

}  // namespace
}  // namespace brv::testing
