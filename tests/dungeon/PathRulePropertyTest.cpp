// A long path grown with every rule switched on, checked tile by tile against the tables and
// against its own history; and the same seed growing the same path.
#include "dungeon/PathRuleTestChecks.h"

namespace brv::testing {
namespace {

// Long enough for rare events, such as treasure rooms and whole sequences, to pass the minimum
// counts demanded below.
constexpr int kTiles = 20000;

// Builds a rule set in code with the features switched on together, so that the rules are tested
// against each other and not one at a time.
class PathRulePropertyTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        Viz(PathRuleManager::StraightVizName, TC::Straight, [](VisualizationTemplate& v) {
            // Plain straights weigh 1.0 and the hall's start 0.2, so halls stay a minority among
            // the straight tiles.
            v.CanPrecedeTreasureRoom = true;
            v.WeightingCurve = AuthoredCurve::Constant(1.0f);
        });
        Viz("hall_start", TC::Straight, [](VisualizationTemplate& v) {
            v.VisualizationsMustFollow = {"hall_end"};
            v.WeightingCurve = AuthoredCurve::Constant(0.2f);
        });
        Viz("hall_end", TC::MultiTile);
        const std::pair<const char*, TC> others[] = {
            {"lturn", TC::LTurn},         {"rturn", TC::RTurn},         {"tjunction", TC::TJunction},
            {"leftt", TC::LeftT},         {"rightt", TC::RightT},       {"downstairs", TC::LevelChangeDown},
            {"upstairs", TC::LevelChangeUp}, {"spikes", TC::Trap},      {"beam", TC::Obstacle},
            {"gork", TC::Critter},        {"treasure", TC::Treasure}};
        for (const auto& [name, cls] : others) Viz(name, cls);
        Author(*rules);
    }

    // Static and given its target, so the same rules can be written into a second manager for the
    // repeat run.
    static void Author(PathRuleManager& r) {
        r.VizPrefabNames = {PathRuleManager::StraightVizName, "hall_start", "hall_end", "lturn", "rturn", "tjunction",
                            "leftt", "rightt", "downstairs", "upstairs", "spikes", "beam", "gork", "treasure"};
        // Keys and values are matched by position and must keep the same length and order. Turn
        // goes with 5, so the first turn can be tile 7.
        r.TilesUntilTileClassKeys_s = {GC::Turn, GC::Obstacle, GC::LevelChange, GC::SpecialTurn, GC::Trap, GC::Critter};
        r.TilesUntilTileClassValues_s = {5, 10, 14, 19, 24, 29};
        // An entry gives the earlier class, the later class and the tiles needed between them.
        // Direction counts: a trap needs one tile after a critter, while a critter after a trap
        // has no entry here.
        r.TilesBetweenClasses_s = {
            {GC::Obstacle, GC::Obstacle, 3}, {GC::Trap, GC::Trap, 4},        {GC::Critter, GC::Critter, 4},
            {GC::Trap, GC::Obstacle, 2},     {GC::Obstacle, GC::Trap, 2},    {GC::Critter, GC::Trap, 1},
            {GC::Trap, GC::Turn, 1},         {GC::Obstacle, GC::Turn, 1},    {GC::Critter, GC::Turn, 1},
            {GC::Turn, GC::Trap, 1},         {GC::LevelChange, GC::LevelChange, 5},
            {GC::SpecialTurn, GC::SpecialTurn, 8}, {GC::Turn, GC::SpecialTurn, 2}, {GC::SpecialTurn, GC::Turn, 2},
            {GC::MultiTile, GC::Trap, 1},
        };
        r.MinTilesBetweenFastTurnMode = 30;
        r.MaxTilesBetweenFastTurnMode = 60;
        r.MinTileDistanceForFastTurnMode = 6;
        r.MaxTileDistanceForFastTurnMode = 10;
        r.FastObstacleModeEnabled = true;
        r.TilesUntilFastObstacle = 100;
        r.FastObstacleCurveLength = 30;
        // This curve refuses: a draw must exceed its value for hazards to cluster. Falling from
        // 1.0 to 0.2, it makes clusters more likely along the curve.
        r.FastObstacleCurve = AuthoredCurve({CurveKey(0, 1.0f), CurveKey(1, 0.5f), CurveKey(2, 0.2f)});
        r.TreasureRoomMin = 50;
        r.TreasureRoomMax = 200;
        r.MinTilesBetweenTreasureRooms = 40;
        // This curve works the other way round: a draw must stay within its value, so rooms become
        // more likely as it rises.
        r.TreasureRoomWeightingCurve = AuthoredCurve({CurveKey(0, 0.2f), CurveKey(1, 0.6f)});
        r.TilesUntilDistanceSign = 25;
        r.PathSequenceChance = 10;
        auto sequence = [&](std::vector<std::string> tiles, std::vector<LA> disallowed = {}, bool tutorial = false) {
            PathSequence s;
            // The name is copied from the first tile before the list is moved into the sequence;
            // after the move there would be no front to read.
            s.name = tiles.front();
            s.tileSequenceNames = std::move(tiles);
            s.DisallowedAltitudes = std::move(disallowed);
            s.TutorialSequence = tutorial;
            r.PathSequences.push_back(s);
        };
        sequence({"beam", PathRuleManager::StraightVizName, "spikes"});
        sequence({"lturn", PathRuleManager::StraightVizName, "rturn", PathRuleManager::StraightVizName});
        sequence({"hall_start", "hall_end", "gork"});
        // Not allowed at Low, because its first tile leads down and there is no level below.
        sequence({"downstairs", PathRuleManager::StraightVizName, "upstairs"}, {LA::Low});
        sequence({"beam", "tjunction"});           // refused at start-up
        sequence({"gork", "gork", "gork"}, {}, true);  // the tutorial's own
    }
    // Copies class and name out of the tiles, so two paths can be compared without involving their
    // objects.
    std::vector<std::pair<TC, std::string>> Laid(const std::vector<GrownTile>& path) {
        std::vector<std::pair<TC, std::string>> laid;
        for (const GrownTile& g : path) laid.emplace_back(g.cls, g.viz);
        return laid;
    }
};

TEST_F(PathRulePropertyTest, LongPathKeepsEveryRule) {
    MemoryLogSink log;
    StartUp();
    rules->Reset();
    const std::vector<GrownTile> path = GrowPath(kTiles);
    PathStats stats;
    CheckGrownPath(*rules, catalog, path, stats);
    if (HasFatalFailure()) return;

    // Every feature was exercised, so the checks above had something to check.
    for (int c = 1; c <= 13; ++c) EXPECT_GT(stats.classes[TC(c)], 0) << EnumName(TC(c));
    EXPECT_GT(stats.sequencesLaid, 20);
    EXPECT_GT(stats.treasureRooms, 20);
    EXPECT_GT(stats.fastTurns, 20);
    EXPECT_GT(stats.clustered, 20);
    EXPECT_GT(stats.multiTiles, 20);
    std::set<LA> levels;
    for (const GrownTile& g : path) levels.insert(g.altitude);
    // The path must have been at High, Middle and Low, which shows that stairs led both down and
    // up.
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_FALSE(log.ContainsSubstring("No valid tiles"));
    EXPECT_EQ(log.Count(PathRuleManager::NoSequenceError), 0);
    // Exactly one: the sequence with a junction is refused once at start-up and is not reported
    // again while the path grows.
    EXPECT_EQ(log.Count(PathRuleManager::JunctionSequenceError), 1);
}

TEST_F(PathRulePropertyTest, SameSeedSamePath) {
    StartUp();
    // Seeding comes after StartUp in both runs, so the two paths begin from the same point in the
    // random streams even if the start makes draws.
    SeedRandomStreams(2024);
    const auto first = Laid(GrowPath(kTiles));

    // A fresh manager carries nothing over from the first path, such as its running bursts or the
    // last treasure room. What the two runs share is the authored rules and the seed.
    PathRuleManager* again = scene.CreateObject("RuleManager")->AddComponent<PathRuleManager>();
    Author(*again);
    rules = again;
    StartUp();
    SeedRandomStreams(2024);
    const auto second = Laid(GrowPath(kTiles));
    ASSERT_EQ(first.size(), second.size());
    // Compared as a single truth value, so a mismatch does not print both lists of 20000 tiles.
    EXPECT_TRUE(first == second);

    std::map<TC, int> counts;
    for (const auto& [cls, viz] : first) ++counts[cls];
    EXPECT_GT(counts.size(), 10u);  // not a trivial path
}

}  // namespace
}  // namespace brv::testing
