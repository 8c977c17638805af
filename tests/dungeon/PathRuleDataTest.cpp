// The authored rule set: it loads, names only the agreed visualizations, and grows runs that
// open gently, keep every rule and get harder. The visualizations here are stand-ins with the
// agreed names and classes, not the authored templates.
#include "dungeon/PathRuleTestChecks.h"
#include "engine/templates/TemplateLibrary.h"
#include "treasure/pickups/PickUpComponents.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace brv::testing {
namespace {

struct Named {
    const char* name;
    TC cls;
};
// This table is the agreement itself: the authored list is compared with it name by name, so a
// visualization added to or taken from the rule set has to be changed here too.
const Named kAgreed[] = {
    {"dungeon_straight_01_prefab", TC::Straight}, {"dungeon_straight_02_prefab", TC::Straight},
    {"dungeon_straight_03_prefab", TC::Straight}, {"dungeon_lturn_01_prefab", TC::LTurn},
    {"dungeon_rturn_01_prefab", TC::RTurn},       {"dungeon_tjunction_01_prefab", TC::TJunction},
    {"dungeon_leftt_01_prefab", TC::LeftT},       {"dungeon_rightt_01_prefab", TC::RightT},
    {"dungeon_downstairs_01_prefab", TC::LevelChangeDown}, {"dungeon_upstairs_01_prefab", TC::LevelChangeUp},
    {"dungeon_hall_start_prefab", TC::Straight},  {"dungeon_hall_end_prefab", TC::MultiTile},
    {"dungeon_treasure_room_01_prefab", TC::Treasure}, {"dungeon_obstacle_lowbeam_prefab", TC::Obstacle},
    {"dungeon_obstacle_block_prefab", TC::Obstacle}, {"dungeon_obstacle_lanes_prefab", TC::Obstacle},
    {"CONST_dungeon_straight_spike_01", TC::Trap}, {"CONST_dungeon_straight_pendulum_01", TC::Trap},
    {"CONST_dungeon_straight_wall_blades_01", TC::Trap}, {"CONST_dungeon_wall_press_01", TC::Trap},
    {"CONST_dungeon_straight_CWOD_moving_01", TC::Trap}, {"CONST_dungeon_ram_lower_01", TC::Trap},
    {"CONST_dungeon_straight_portcullis_01", TC::Trap}, {"dungeon_critter_gork_prefab", TC::Critter},
    {"dungeon_critter_jelly_prefab", TC::Critter}, {"dungeon_critter_mimic_prefab", TC::Critter},
};

// Stairs are left out, although they may cluster with these classes in fast obstacle mode.
bool IsHazard(TC c) { return c == TC::Trap || c == TC::Obstacle || c == TC::Critter; }

// Loads the authored templates and lets them replace the fixture's own rules, so StartUp and
// GrowPath work on the real values. The tests then check outcomes over many tiles, since
// individual picks are random.
class PathRuleDataTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        std::string error;
        // The rule set and the pick-up rules it carries.
        for (const char* file : {"ruleset.json", "pickups.json"}) {
            std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/" + file);
            std::stringstream text;
            text << in.rdbuf();
            // A fatal failure in SetUp keeps the test body from running, so the tests can count on
            // loaded rules.
            ASSERT_TRUE(library.LoadText(text.str(), file, &error)) << error;
        }
        // The types must be known before Instantiate builds the rule set, since its template names
        // components from both groups.
        RegisterPathRuleComponents(library.Registry());
        RegisterPickUpComponents(library.Registry());
        scene.SetTemplates(&library);
        GameObject* ruleSet = library.Instantiate(scene, "Prefabs/RuleSet/RuleManager", nullptr, &error);
        ASSERT_NE(ruleSet, nullptr) << error;
        // The fixture's pointer is redirected before StartUp; otherwise the start and the growth
        // would use the rules made by the base SetUp.
        rules = ruleSet->GetComponent<PathRuleManager>();
        ASSERT_NE(rules, nullptr);
        for (const Named& n : kAgreed)
            Viz(n.name, n.cls, [&](VisualizationTemplate& v) {
                // Straights may lead to a treasure room, but not the hall's start, because that
                // one must be followed by the hall's end.
                v.CanPrecedeTreasureRoom = n.cls == TC::Straight && v.name != "dungeon_hall_start_prefab";
                if (v.name == "dungeon_hall_start_prefab") v.VisualizationsMustFollow = {"dungeon_hall_end_prefab"};
            });
        // The sink collects what StartUp logs, and only the number of errors is kept for the start
        // check.
        MemoryLogSink log;
        StartUp();
        startUpErrors = 0;
        for (const LogLine& line : log.Lines()) startUpErrors += line.level == LogLevel::Error;
    }
    // One run: a fresh path of `count` tiles after the rules' reset.
    std::vector<GrownTile> Run(int count) {
        // StartUp has run once for the test, so the reset is what keeps bursts, treasure records
        // and owed signs of the last run out of this one.
        rules->Reset();
        return GrowPath(count);
    }

    TemplateLibrary library;
    int startUpErrors = 0;
};

TEST_F(PathRuleDataTest, NamesOnlyAgreedVisualizationsAndSequencesPassTheStartCheck) {
    std::set<std::string> agreed;
    for (const Named& n : kAgreed) agreed.insert(n.name);
    EXPECT_EQ(std::set<std::string>(rules->VizPrefabNames.begin(), rules->VizPrefabNames.end()), agreed);
    // The comparison of sets hides duplicates; equal sizes rule out a name listed twice.
    EXPECT_EQ(rules->VizPrefabNames.size(), agreed.size());
    EXPECT_EQ(rules->VizPrefabNames.front(), PathRuleManager::StraightVizName);
    EXPECT_EQ(startUpErrors, 0);
    ASSERT_FALSE(rules->PathSequences.empty());
    for (const PathSequence& s : rules->PathSequences) {
        EXPECT_FALSE(s.disabled) << s.name;
        EXPECT_FALSE(s.TutorialSequence) << s.name;
        EXPECT_LE(s.TileSequence.size(), 5u) << s.name << ": tiles behind the knight go, and the tracker with them";
    }
    GameObject* tracker = library.Instantiate(scene, rules->TrackerPrefab, nullptr, nullptr);
    ASSERT_NE(tracker, nullptr);
    EXPECT_NE(tracker->GetComponent<PathSequenceTracker>(), nullptr);
}

TEST_F(PathRuleDataTest, RunsOpenGently) {
    // TotalTiles of the first tile at which each class may appear.
    struct Opening {
        const char* what;
        std::function<bool(TC)> is;
        int32_t earliest;
    };
    // Unlocking needs an attach tile beyond the table's value, and the new tile is one further. A
    // turn at 7 thus stands for a value of 5: attach tile 6 is the first beyond it.
    const Opening openings[] = {
        {"turn", [](TC c) { return c == TC::LTurn || c == TC::RTurn || c == TC::TJunction; }, 7},
        {"obstacle", [](TC c) { return c == TC::Obstacle; }, 12},
        {"stairs", [](TC c) { return c == TC::LevelChangeDown || c == TC::LevelChangeUp; }, 16},
        {"side branch", [](TC c) { return c == TC::LeftT || c == TC::RightT; }, 21},
        {"trap", [](TC c) { return c == TC::Trap; }, 26},
        {"critter", [](TC c) { return c == TC::Critter; }, 31},
    };
    std::map<std::string, int32_t> seenFirst;
    for (int run = 0; run < 200; ++run) {
        for (const GrownTile& g : Run(60))
            for (const Opening& o : openings)
                if (o.is(g.cls)) {
                    EXPECT_GE(g.total, o.earliest) << o.what << " in run " << run;
                    // Keeps the smallest tile number per kind over all runs: emplace stores the
                    // first sighting, and later ones can only lower it.
                    auto [it, fresh] = seenFirst.emplace(o.what, g.total);
                    if (!fresh) it->second = std::min(it->second, g.total);
                }
    }
    // And each of them does come, close to its threshold.
    for (const Opening& o : openings) {
        ASSERT_TRUE(seenFirst.count(o.what)) << o.what;
        // A single run may miss a class for a long time by chance. Over 200 runs the earliest
        // sighting must fall within three tiles of the threshold, for instance at 7 to 10 for a
        // turn.
        EXPECT_LE(seenFirst[o.what], o.earliest + 3) << o.what;
    }
}

TEST_F(PathRuleDataTest, LongRunKeepsEveryRuleAndGetsHarder) {
    MemoryLogSink log;
    const std::vector<GrownTile> path = Run(20000);
    PathStats stats;
    CheckGrownPath(*rules, catalog, path, stats);
    // A fatal assertion inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // Nonzero counts show that these features occurred, so the helper had cases to check.
    EXPECT_GT(stats.sequencesLaid, 0);
    EXPECT_GT(stats.treasureRooms, 0);
    EXPECT_GT(stats.fastTurns, 0);
    EXPECT_GT(stats.clustered, 0);
    EXPECT_FALSE(log.ContainsSubstring("No valid tiles"));

    const int32_t untilFast = rules->TilesUntilFastObstacle;
    // Starts at the second tile because each check looks at a tile together with the one before
    // it.
    for (size_t i = 1; i < path.size(); ++i) {
        const GrownTile& g = path[i];
        const GrownTile& a = path[i - 1];
        const GC k = PathTile::GeneralClassificationForClassification(g.cls);
        // Never a turn straight after a hazard, and before fast obstacle mode never two hazards in a row.
        EXPECT_FALSE(IsHazard(a.cls) && (k == GC::Turn || k == GC::SpecialTurn)) << "tile " << g.total;
        EXPECT_FALSE(g.total <= untilFast && IsHazard(a.cls) && IsHazard(g.cls)) << "tile " << g.total;
    }
    // Hazards per tile: the early stretch against a later one.
    auto hazardShare = [&](int32_t from, int32_t to) {
        // The range takes in from but not to, and a tile number occurs once per run, so dividing
        // by the width gives hazards per tile.
        int hazards = 0;
        for (const GrownTile& g : path)
            if (g.total >= from && g.total < to) hazards += IsHazard(g.cls);
        return double(hazards) / double(to - from);
    };
    // The early stretch starts at 12, the first tile that may be an obstacle, so the hazard-free
    // opening does not lower its share. With 0.20 early, the later share must be above 0.26.
    const double early = hazardShare(12, 100), late = hazardShare(400, 2000);
    EXPECT_GT(late, early * 1.3) << early << " then " << late;
}

}  // namespace
}  // namespace brv::testing
