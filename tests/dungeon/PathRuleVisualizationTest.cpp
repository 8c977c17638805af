// The visualization of a new tile: the candidates, the weighted draw along each visualization's
// timeline, the straight fallbacks, and the fast obstacle windows that the same call moves.
#include "dungeon/PathRuleTest.h"

#include <algorithm>

namespace brv::testing {
namespace {

// Checks how a new tile gets its visualization. GetTileType lets AddValidTypes collect candidates
// in ValidTypes, has RandomWeightedType draw one by weight, and falls back to the straight
// visualization when there is no candidate or nothing is drawn. Tests of the walk set
// VizPrefabNames before StartUp, which resolves the names into VizPrefabs; tests of the weights
// fill ValidTypes themselves and skip both steps. GetTileType also opens and closes the fast
// obstacle windows, so its calls have to come in path order.
class PathRuleVisualizationTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        Viz(PathRuleManager::StraightVizName, TC::Straight);
    }
    // Returns the candidates in the order AddValidTypes found them, which the tests compare
    // exactly. The new tile supplies only the class; level, total and followers come from the
    // attach tile.
    std::vector<std::string> Candidates(TC cls, PathTile* attach) {
        PathTile* tile = Tile(cls, 0, "");
        rules->AddValidTypes(tile, attach);
        std::vector<std::string> names;
        for (const VisualizationTemplate* v : rules->ValidTypes) names.push_back(v->name);
        return names;
    }
    // The generator's next real draw comes out at the top of its range: xoshiro128** gives
    // rotl(s1 * 5, 7) * 9, so pick s1 to make that all ones.
    static void NextDrawAtTheTop() {
        auto inverse = [](uint32_t a) {
            // An odd a is its own inverse modulo 8, so the first guess has 3 correct bits. Each
            // round doubles them, 3, 6, 12, 24, 48, so four rounds already cover 32 bits and five
            // are enough.
            uint32_t x = a;  // Newton's iteration for the inverse modulo 2^32 (a odd)
            for (int i = 0; i < 5; ++i) x *= 2u - a * x;
            return x;
        };
        // Undoes the generator's steps from the last to the first: divide by 9, rotate right by 7,
        // divide by 5. Here the product is 0xC71C71C7, and nine times that is all ones modulo
        // 2^32. The draw moves the state on, so this has to be called again before each forced
        // draw.
        const uint32_t product = 0xFFFFFFFFu * inverse(9u);
        const uint32_t rotated = (product >> 7) | (product << 25);
        GameRandom().SetState({{1u, rotated * inverse(5u), 3u, 4u}});
    }
};

TEST_F(PathRuleVisualizationTest, WalkFiltersByClassLevelFollowerAndStart) {
    Viz("beam", TC::Obstacle);
    Viz("block", TC::Obstacle, [](VisualizationTemplate& v) { v.DisallowedAltitudes = {LA::Middle}; });
    Viz("lanes", TC::Obstacle, [](VisualizationTemplate& v) { v.StartTile = 30; });
    Viz("spikes", TC::Trap);
    Viz("dusty", TC::Straight, [](VisualizationTemplate& v) { v.VisualizationsMustNotFollow = {"beam"}; });
    rules->VizPrefabNames = {PathRuleManager::StraightVizName, "beam", "block", "lanes", "spikes", "dusty"};
    StartUp();
    struct Case {
        const char* what;
        std::string attachViz;
        int32_t total;
        LA altitude;
        std::vector<std::string> candidates;
    };
    // spikes never appears because its class differs. lanes starts at 30, and the start is
    // inclusive: an attach total of 30 admits it and 29 does not. In the last row the ban belongs
    // to the attach tile: dusty lists beam as something that must not come after it.
    const Case cases[] = {
        {"all", PathRuleManager::StraightVizName, 30, LA::High, {"beam", "block", "lanes"}},
        {"level", PathRuleManager::StraightVizName, 30, LA::Middle, {"beam", "lanes"}},
        {"not yet started", PathRuleManager::StraightVizName, 29, LA::High, {"beam", "block"}},
        {"must not follow", "dusty", 30, LA::High, {"block", "lanes"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Candidates(TC::Obstacle, Tile(TC::Straight, c.total, c.attachViz, c.altitude)), c.candidates)
            << c.what;
}

TEST_F(PathRuleVisualizationTest, TutorialPieceHidesEverythingAfterIt) {
    Viz("beam", TC::Obstacle);
    Viz("lesson", TC::Obstacle, [](VisualizationTemplate& v) { v.TutorialVizOnly = true; });
    Viz("block", TC::Obstacle);
    Viz("spikes", TC::Trap);
    PathTile* attach = Tile(TC::Straight, 50, PathRuleManager::StraightVizName);

    // The walk stops at the tutorial piece whatever class is asked for. With lesson third, block
    // and spikes are out of reach, and Trap has no candidate at all; with lesson last, nothing is
    // lost but lesson itself. The order of the names therefore matters.
    rules->VizPrefabNames = {PathRuleManager::StraightVizName, "beam", "lesson", "block", "spikes"};
    StartUp();
    EXPECT_EQ(Candidates(TC::Obstacle, attach), std::vector<std::string>{"beam"});
    MemoryLogSink log;
    EXPECT_TRUE(Candidates(TC::Trap, attach).empty());
    EXPECT_EQ(log.Count("No valid types?  why?"), 1);

    rules->VizPrefabNames = {PathRuleManager::StraightVizName, "beam", "block", "spikes", "lesson"};
    StartUp();
    EXPECT_EQ(Candidates(TC::Obstacle, attach), (std::vector<std::string>{"beam", "block"}));
    EXPECT_EQ(Candidates(TC::Trap, attach), std::vector<std::string>{"spikes"});
}

TEST_F(PathRuleVisualizationTest, FollowersComeFirstWhateverTheirClass) {
    Viz("hall_start", TC::Straight,
        [](VisualizationTemplate& v) { v.VisualizationsMustFollow = {"hall_end", "hall_end_b"}; });
    Viz("hall_end", TC::MultiTile);
    Viz("hall_end_b", TC::Obstacle);
    rules->VizPrefabNames = {PathRuleManager::StraightVizName};  // followers need not be listed
    StartUp();
    // The class asked for is Straight, yet a MultiTile and an Obstacle come back: the attach
    // tile's follower list replaces the usual walk and its class filter.
    EXPECT_EQ(Candidates(TC::Straight, Tile(TC::Straight, 5, "hall_start")),
              (std::vector<std::string>{"hall_end", "hall_end_b"}));
}

TEST_F(PathRuleVisualizationTest, TimelinePositionCountsWholeSpans) {
    const AuthoredCurve steps({CurveKey(0, 2), CurveKey(1, 5), CurveKey(2, 9)});
    const VisualizationTemplate* plain = Viz("plain", TC::Obstacle, [&](VisualizationTemplate& v) {
        v.StartTile = 0;
        v.EndTile = 100;
        v.WeightingCurve = steps;
    });
    const VisualizationTemplate* late = Viz("late", TC::Obstacle, [&](VisualizationTemplate& v) {
        v.StartTile = 10;
        v.EndTile = 60;
        v.WeightingCurve = steps;
    });
    const VisualizationTemplate* flat = Viz("flat", TC::Obstacle, [&](VisualizationTemplate& v) {
        v.StartTile = 20;
        v.EndTile = 20;
        v.WeightingCurve = steps;
    });
    // Three candidates are needed for the positions to be worked out by a real draw, as a single
    // one is taken without drawing. The results are stored on the catalog entries, which the tests
    // read through the pointers kept above.
    rules->ValidTypes = {plain, late, flat};
    struct Case {
        int32_t total;
        float plainPos, latePos;
    };
    // The position is (total - start) / (end - start) in whole numbers. For late, with start 10
    // and a span of 50, 99 gives 89 / 50 = 1, 110 gives 100 / 50 = 2 and 200 gives 190 / 50 = 3.
    // Total 0 lies before its start and still gives 0, and flat, whose span is zero, stays at 0
    // throughout.
    const Case cases[] = {{0, 0, 0}, {50, 0, 0}, {99, 0, 1}, {100, 1, 1}, {110, 1, 2}, {199, 1, 3}, {200, 2, 3}};
    for (const Case& c : cases) {
        rules->RandomWeightedType(c.total);
        EXPECT_EQ(plain->CurrentTimelinePos, c.plainPos) << c.total;
        EXPECT_EQ(late->CurrentTimelinePos, c.latePos) << c.total;
        EXPECT_EQ(flat->CurrentTimelinePos, 0.0f) << c.total;
        EXPECT_FLOAT_EQ(plain->CurrentWeight, steps.Evaluate(c.plainPos)) << c.total;
    }
}

TEST_F(PathRuleVisualizationTest, DrawFollowsTheWeights) {
    const VisualizationTemplate* rare = Viz("rare", TC::Obstacle,
                                            [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(1); });
    const VisualizationTemplate* common = Viz("common", TC::Obstacle,
                                              [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(3); });
    const VisualizationTemplate* never = Viz("never", TC::Obstacle,
                                             [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(0); });
    // never stands in the middle so that the draw has to walk past an entry of weight 0 to reach
    // common. The other weights, 1 and 3, give common 3 / 4 = 0.75 of the draws.
    rules->ValidTypes = {rare, never, common};
    int counts[2] = {0, 0};
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        const VisualizationTemplate* got = rules->RandomWeightedType(10);
        ASSERT_NE(got, never);
        ++counts[got == common];
    }
    EXPECT_NEAR(double(counts[1]) / draws, 0.75, 0.03);
    // A single candidate is taken without a draw, whatever its weight.
    rules->ValidTypes = {never};
    EXPECT_EQ(rules->RandomWeightedType(10), never);
}

TEST_F(PathRuleVisualizationTest, NothingDrawnMeansTheStraightVisualization) {
    Viz("zero_a", TC::Obstacle, [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(0); });
    Viz("zero_b", TC::Obstacle, [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(0); });
    Viz("one_a", TC::Trap, [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(1); });
    Viz("one_b", TC::Trap, [](VisualizationTemplate& v) { v.WeightingCurve = AuthoredCurve::Constant(1); });
    rules->VizPrefabNames = {PathRuleManager::StraightVizName, "zero_a", "zero_b", "one_a", "one_b"};
    StartUp();
    const VisualizationTemplate* straight = rules->StraightTileViz();
    ASSERT_NE(straight, nullptr);
    PathTile* attach = Tile(TC::Straight, 40, PathRuleManager::StraightVizName);
    MemoryLogSink log;

    // Both obstacles weigh 0, so the total is 0 and nothing can be drawn. Only the visualization
    // falls back to straight; the tile keeps its class.
    PathTile* allZero = Tile(TC::Obstacle, 0, "");
    EXPECT_EQ(rules->GetTileType(allZero, attach), straight);
    EXPECT_EQ(allZero->TileClass, TC::Obstacle);

    // A draw of exactly the total walks past every candidate.
    PathTile* atTheTop = Tile(TC::Trap, 0, "");
    NextDrawAtTheTop();
    EXPECT_EQ(rules->GetTileType(atTheTop, attach), straight);
    NextDrawAtTheTop();
    // ValidTypes still holds the two traps from the call before. The draw itself returns null
    // here, which shows that the straight fallback belongs to GetTileType. The warning stays away
    // because candidates did exist.
    EXPECT_EQ(rules->RandomWeightedType(40), nullptr);
    EXPECT_FALSE(log.ContainsSubstring("No valid tiles"));
}

TEST_F(PathRuleVisualizationTest, NoCandidateWarnsAndKeepsTheClass) {
    rules->VizPrefabNames = {PathRuleManager::StraightVizName};
    StartUp();
    MemoryLogSink log;
    PathTile* tile = Tile(TC::Critter, 0, "");
    EXPECT_EQ(rules->GetTileType(tile, Tile(TC::Straight, 40, PathRuleManager::StraightVizName)),
              rules->StraightTileViz());
    EXPECT_EQ(tile->TileClass, TC::Critter);
    EXPECT_EQ(log.Count("ERROR: No valid tiles! Placing a straight tile instead. Note this tile still has the "
                        "Critter  classification."),
              1);
    EXPECT_EQ(log.Count("No valid types?  why?"), 1);
    // The first tile of a path is straight without asking anything.
    EXPECT_EQ(rules->GetTileType(Tile(TC::Straight, 0, ""), nullptr), rules->StraightTileViz());
}

TEST_F(PathRuleVisualizationTest, LookUpsByNameTakeTheFirstListedEntry) {
    Viz("dungeon_straight_02_prefab", TC::Straight);
    // The missing name keeps its place as a null entry, so the list still has three and indexes
    // match the authored names. The straight lookup goes by exact name: the first entry has class
    // Straight too, but is passed over.
    rules->VizPrefabNames = {"dungeon_straight_02_prefab", "missing_prefab", PathRuleManager::StraightVizName};
    MemoryLogSink log;
    StartUp();
    EXPECT_TRUE(log.ContainsSubstring("missing_prefab"));
    ASSERT_EQ(rules->VizPrefabs.size(), 3u);
    EXPECT_EQ(rules->VizPrefabs[1], nullptr);  // an empty entry, skipped by the walk
    EXPECT_EQ(rules->StraightTileViz()->name, PathRuleManager::StraightVizName);
    EXPECT_EQ(rules->TileVizByName("dungeon_straight_02_prefab")->name, "dungeon_straight_02_prefab");
    EXPECT_EQ(rules->TileVizByName("missing_prefab"), nullptr);
    rules->VizPrefabNames = {"dungeon_straight_02_prefab"};
    StartUp();
    // The straight piece is still in the catalog, but lookups search only the listed names, so
    // leaving it out of the list yields null.
    EXPECT_EQ(rules->StraightTileViz(), nullptr);
}

TEST_F(PathRuleVisualizationTest, FastObstacleWindowsAndBreaksTakeTurns) {
    rules->VizPrefabNames = {PathRuleManager::StraightVizName};
    rules->FastObstacleModeEnabled = true;
    rules->TilesUntilFastObstacle = 0;
    rules->AllowObstacleTiles = false;  // the window sizes stay at their authored 5 and 5
    StartUp();
    rules->Reset();
    std::vector<int32_t> opened, closed;
    // Each round makes one decision in the order used for growth, classification first and
    // visualization second. Both sizes are 5 and the comparison is strict, so a change comes every
    // 6 tiles: the first break ends at 6, the window closes at 12, reopens at 18, closes at 24 and
    // opens again at 30.
    for (int32_t t = 1; t <= 30; ++t) {
        const bool before = rules->CanFastObstacle;
        PathTile* attach = Tile(TC::Straight, t, PathRuleManager::StraightVizName);
        rules->GetNextClassification(attach, CD::North);
        rules->GetTileType(Tile(TC::Straight, 0, ""), attach);
        if (!before && rules->CanFastObstacle) opened.push_back(t);
        if (before && !rules->CanFastObstacle) closed.push_back(t);
    }
    EXPECT_EQ(opened, (std::vector<int32_t>{6, 18, 30}));
    EXPECT_EQ(closed, (std::vector<int32_t>{12, 24}));
    // The first marker holds the tile where a window last closed, the second the tile where a
    // break last ended; the next change is measured from the later of them.
    EXPECT_EQ(rules->LastFastObstacleTile, 24);
    EXPECT_EQ(rules->LastFastObstacleBreakTile, 30);
}

}  // namespace
}  // namespace brv::testing
