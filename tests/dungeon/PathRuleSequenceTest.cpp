// Path sequences: the start check, the weighted choice, laying a sequence tile by tile, and a
// chance that finds no sequence to start.
#include "dungeon/PathRuleTest.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv::testing {
namespace {

// Drives path sequences from the check of their names at start-up to the tile after the last one.
// SetUp fills a small catalog; the tests add sequences, call StartUp, which checks and resolves
// the names, and change WeightingEndTile only after that. A running sequence lives in a tracker
// object shared by its start tile and its own tiles, so many checks compare tracker pointers.
// Obstacle tiles are switched off, which means a hazard or turn in a grown path must have come
// from a sequence.
class PathRuleSequenceTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        Viz(PathRuleManager::StraightVizName, TC::Straight);
        Viz("beam", TC::Obstacle);
        Viz("spikes", TC::Trap);
        Viz("left", TC::LTurn);
        Viz("tjunction", TC::TJunction);
        Viz("leftt", TC::LeftT);
        rules->VizPrefabNames = {PathRuleManager::StraightVizName, "beam", "spikes", "left"};
        rules->AllowObstacleTiles = false;  // outside the sequence, straight tiles only
    }
    // The reference points into the PathSequences vector and holds only until the next call, whose
    // push_back may move the elements. Callers set extra fields in the same statement and later
    // address sequences by index.
    PathSequence& Sequence(const std::string& name, std::vector<std::string> tiles, float weight = 100) {
        PathSequence s;
        s.name = name;
        s.tileSequenceNames = std::move(tiles);
        s.RandomWeight = weight;
        rules->PathSequences.push_back(s);
        return rules->PathSequences.back();
    }
};

TEST_F(PathRuleSequenceTest, JunctionsDisableASequenceWithOneErrorEach) {
    // Two of the four names are junctions, and each logs an error of its own, hence a count of 2
    // for one disabled sequence.
    Sequence("forked", {"beam", "tjunction", PathRuleManager::StraightVizName, "leftt"});
    Sequence("plain", {"beam", "left"});
    MemoryLogSink log;
    StartUp();
    EXPECT_EQ(log.Count(PathRuleManager::JunctionSequenceError), 2);
    EXPECT_TRUE(log.ContainsSubstring("forked"));
    EXPECT_TRUE(rules->PathSequences[0].disabled);
    EXPECT_FALSE(rules->PathSequences[1].disabled);
    PathTile* attach = Tile(TC::Straight, 50, PathRuleManager::StraightVizName);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(rules->RandomWeightedSequence(attach), &rules->PathSequences[1]);
}

TEST_F(PathRuleSequenceTest, UnknownNamesDisableASequence) {
    Sequence("typo", {"beam", "no_such_prefab"});
    MemoryLogSink log;
    StartUp();
    EXPECT_TRUE(rules->PathSequences[0].disabled);
    EXPECT_TRUE(log.ContainsSubstring("no_such_prefab"));
}

TEST_F(PathRuleSequenceTest, ChoiceSkipsTutorialAndDisallowedLevelsAndFollowsWeights) {
    Sequence("lesson", {"beam"}).TutorialSequence = true;
    Sequence("not at the top", {"beam"}, 300).DisallowedAltitudes = {LA::High};
    Sequence("light", {"spikes"}, 1);
    Sequence("heavy", {"left"}, 3);
    StartUp();
    // At High the first two entries drop out, leaving weights 1 and 3, so heavy should win 3 / 4 =
    // 0.75 of the draws. Over 4000 draws the standard error is about 0.007, well inside the 0.03
    // allowed.
    PathTile* high = Tile(TC::Straight, 50, PathRuleManager::StraightVizName, LA::High);
    int heavy = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const PathSequence* s = rules->RandomWeightedSequence(high);
        ASSERT_TRUE(s == &rules->PathSequences[2] || s == &rules->PathSequences[3]);
        heavy += s == &rules->PathSequences[3];
    }
    EXPECT_NEAR(double(heavy) / draws, 0.75, 0.03);
    PathTile* middle = Tile(TC::Straight, 50, PathRuleManager::StraightVizName, LA::Middle);
    int top = 0;
    // At Middle the second entry is allowed again and holds 300 of a total weight of 304, about
    // 395 of 400 draws.
    for (int i = 0; i < 400; ++i) top += rules->RandomWeightedSequence(middle) == &rules->PathSequences[1];
    EXPECT_GT(top, 300);
}

TEST_F(PathRuleSequenceTest, SequenceIsLaidInOrderThenAStraightWithoutTracker) {
    Sequence("run", {"beam", PathRuleManager::StraightVizName, "left", "spikes"});
    rules->PathSequenceChance = 101;  // every draw in [1, 100] is below
    StartUp();
    ASSERT_EQ(rules->WeightingEndTile, 100);
    // Lowered after StartUp because a path of ten tiles would never pass 100. The comparison is
    // strict and totals start at 1, so path[3], with total 4, is the first tile that may start a
    // sequence.
    rules->WeightingEndTile = 3;  // sequences may start after tile 3
    const std::vector<GrownTile> path = GrowPath(10);

    // Trackers as the tiles hold them now: a start tile gets its tracker after it was made.
    auto trackerOf = [&](size_t i) { return path[i].tile->SequenceTracker.Get(); };
    GameObject* tracker = trackerOf(3);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->Parent(), &path[3].tile->Object());  // beneath the tile it starts after
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(trackerOf(i), nullptr) << i;
    const std::vector<std::string> laid{"beam", PathRuleManager::StraightVizName, "left", "spikes"};
    const std::vector<TC> classes{TC::Obstacle, TC::Straight, TC::LTurn, TC::Trap};
    // The start tile is not part of the sequence, so position i lands on path[4 + i]: beam on 4,
    // the straight on 5, left on 6, spikes on 7.
    for (size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(path[4 + i].viz, laid[i]) << i;
        EXPECT_EQ(path[4 + i].cls, classes[i]) << i;
        EXPECT_EQ(trackerOf(4 + i), tracker) << i;
    }
    // The tile whose request found the sequence used up: straight, without the tracker, and
    // free to start the next sequence itself.
    EXPECT_TRUE(tracker->GetComponent<PathSequenceTracker>()->completed);
    EXPECT_EQ(path[8].cls, TC::Straight);
    EXPECT_EQ(path[8].tracker, nullptr);
    // path[8] received this second tracker when path[9] was requested, since a chance of 101
    // starts a sequence wherever one is possible.
    ASSERT_NE(trackerOf(8), nullptr);
    EXPECT_NE(trackerOf(8), tracker);
    EXPECT_EQ(path[9].viz, "beam");
}

TEST_F(PathRuleSequenceTest, TrackerComesFromItsTemplate) {
    TemplateLibrary library;
    RegisterPathRuleComponents(library.Registry());
    // The object name in this template proves where the tracker came from; the other tests set no
    // template library and still get a tracker.
    library.Add("Prefabs/RuleSet/SequenceTracker",
                nlohmann::json::parse(R"({"name": "Tracker", "components": [{"type": "PathSequenceTracker"}]})"));
    scene.SetTemplates(&library);
    Sequence("run", {"beam"});
    rules->PathSequenceChance = 101;
    StartUp();
    rules->WeightingEndTile = 0;
    const std::vector<GrownTile> path = GrowPath(3);
    GameObject* tracker = path[0].tile->SequenceTracker.Get();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->Name(), "Tracker");
    EXPECT_EQ(path[1].viz, "beam");
    EXPECT_EQ(path[1].tracker, tracker);
}

TEST_F(PathRuleSequenceTest, DestroyedTrackerCountsAsNone) {
    Sequence("long", {"beam", "spikes", "beam", "spikes"});
    rules->PathSequenceChance = 101;
    StartUp();
    rules->WeightingEndTile = 0;
    std::vector<GrownTile> path = GrowPath(3);  // the start tile, then two tiles of the sequence
    ASSERT_NE(path[1].tracker, nullptr);
    // Two of the four tiles are laid by now. If the old sequence were still followed, the next
    // tile would be a beam; the chance of 0 rules out a new sequence as the reason for what comes
    // instead.
    scene.Destroy(path[1].tracker);
    rules->PathSequenceChance = 0;
    const GrownTile next = Grow(path[2].tile, CD::North);
    EXPECT_EQ(next.cls, TC::Straight);
    EXPECT_EQ(next.tracker, nullptr);
}

TEST_F(PathRuleSequenceTest, ChanceWithNoPossibleSequenceStartsNone) {
    // Both entries are valid but ruled out here, one by the attach tile's level and one as a
    // tutorial. The chance still succeeds, so the choice comes back empty and the request must end
    // as an ordinary straight.
    Sequence("low only", {"beam"}).DisallowedAltitudes = {LA::High};
    Sequence("lesson", {"beam"}).TutorialSequence = true;
    rules->PathSequenceChance = 101;
    StartUp();
    rules->WeightingEndTile = 0;
    MemoryLogSink log;
    PathTile* attach = Tile(TC::Straight, 40, PathRuleManager::StraightVizName, LA::High);
    EXPECT_EQ(rules->GetNextClassification(attach, CD::North), TC::Straight);
    EXPECT_FALSE(attach->SequenceTracker);
    EXPECT_TRUE(attach->Object().Children().empty());
    EXPECT_EQ(log.Count(PathRuleManager::NoSequenceError), 1);
    rules->GetNextClassification(attach, CD::North);
    EXPECT_EQ(log.Count(PathRuleManager::NoSequenceError), 2);  // once per failure
}

TEST_F(PathRuleSequenceTest, StartsOnlyAfterAPlainStraightLateEnough) {
    Viz("hall_start", TC::Straight, [](VisualizationTemplate& v) { v.VisualizationsMustFollow = {"beam"}; });
    Sequence("run", {"spikes"});
    rules->PathSequenceChance = 101;
    StartUp();
    struct Case {
        const char* what;
        TC cls;
        std::string viz;
        int32_t total;
        bool early;
        bool starts;
    };
    // Both limits are strict: 101 passes the weighting end of 100 and 100 does not, while early
    // debugging lets 11 through but not 10. The last two rows are late enough at 150, so only
    // their class or visualization can refuse them.
    const Case cases[] = {
        {"late straight", TC::Straight, PathRuleManager::StraightVizName, 101, false, true},
        {"not past the weighting end", TC::Straight, PathRuleManager::StraightVizName, 100, false, false},
        {"early debugging", TC::Straight, PathRuleManager::StraightVizName, 11, true, true},
        {"early debugging, too early", TC::Straight, PathRuleManager::StraightVizName, 10, true, false},
        {"after a hazard", TC::Obstacle, "beam", 150, false, false},
        {"before a follow-up", TC::Straight, "hall_start", 150, false, false},
    };
    for (const Case& c : cases) {
        rules->StandInMaster.EarlyPathSequenceDebugging = c.early;
        PathTile* attach = Tile(c.cls, c.total, c.viz);
        rules->GetNextClassification(attach, CD::North);
        EXPECT_EQ(bool(attach->SequenceTracker), c.starts) << c.what;
    }
}

}  // namespace
}  // namespace brv::testing
