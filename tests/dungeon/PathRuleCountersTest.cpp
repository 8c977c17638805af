// A new tile's counters, name and distance sign, and the fast turn bursts that the counters drive.
#include "dungeon/PathRuleTest.h"
#include "dungeon/TileVisualization.h"
#include "engine/templates/TemplateLibrary.h"
#include "tutorial/TutorialManager.h"

#include <any>
#include <nlohmann/json.hpp>
#include <set>

namespace brv::testing {
namespace {

// Stands in for the sign's label: keeps the text it was sent.
class SignText : public Component {
public:
    std::string text;
    // std::any_cast does not convert: a message carrying something other than a std::string, such
    // as a const char*, throws instead of being stored.
    void OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name == "SetText") text = std::any_cast<std::string>(arg);
    }
};

// Tests either grow whole paths and read the counters, signs and bursts off them, or call
// UpdateTileSpecs on two hand-made tiles to check a single step from the attach tile to the new
// one.
class PathRuleCountersTest : public PathRuleFixture {
protected:
    void SetUp() override {
        PathRuleFixture::SetUp();
        Viz(PathRuleManager::StraightVizName, TC::Straight);
        Viz("banner_hall", TC::Straight, [](VisualizationTemplate& v) { v.SupressSign = true; });
        rules->VizPrefabNames = {PathRuleManager::StraightVizName};
        rules->AllowObstacleTiles = false;  // a plain run of straight tiles
    }
    // Signs need a template and a visualization instance on every tile to sit on.
    void WithSigns(std::set<int> suppressedAt) {
        // The component type must be registered before the template is instantiated, because the
        // JSON refers to it by name.
        library.Registry().Register<SignText>("SignText");
        library.Add("Test/DistanceSign",
                    nlohmann::json::parse(R"({"name": "DistanceSign",
                                              "children": [{"name": "Label", "components": [{"type": "SignText"}]}]})"));
        scene.SetTemplates(&library);
        rules->StandInMaster.DistanceSignPrefab = "Test/DistanceSign";
        // The set is captured by value because the hook runs while the path grows, long after this
        // function's parameter is gone. The count starts at 1, so in a single run it matches the
        // tile's TotalTiles.
        beforeCounters = [this, suppressedAt](PathTile* t) {
            ++made;
            if (suppressedAt.count(made)) t->VisualizationPrefab = "banner_hall";
            // The sign is hung on this component, so it has to exist before the counters are
            // updated and a sign falls due.
            t->Visualization = scene.CreateObject("Visualization", &t->Object())->AddComponent<TileVisualization>();
        };
    }
    // Tile number (TotalTiles) to the text of its sign.
    static std::map<int32_t, std::string> Signs(const std::vector<GrownTile>& path) {
        std::map<int32_t, std::string> signs;
        for (const GrownTile& g : path) {
            // Tiles without a visualization or without a sign are left out, so the map compares
            // both where signs stand and what they say.
            TileVisualization* v = g.tile->Visualization.Get();
            GameObject* sign = v ? v->DistanceSign.Get() : nullptr;
            if (!sign) continue;
            // Checked for each sign found: it is a child of the tile's visualization and sits at
            // its origin.
            EXPECT_EQ(sign->Parent(), &v->Object());
            EXPECT_EQ(sign->transform.LocalPosition(), glm::vec3(0.0f));
            signs[g.total] = sign->FindChild("Label")->GetComponent<SignText>()->text;
        }
        return signs;
    }

    TemplateLibrary library;
    int made = 0;
};

TEST_F(PathRuleCountersTest, CountersNamesAndIdentities) {
    StartUp();
    std::vector<GrownTile> path = GrowPath(3);
    // With no tile before it, the first tile counts itself as 1 and starts its nine class counters
    // at 0. Names and identities start at 0, so the third tile is "PathTile 2" with TotalTiles 3.
    const Specification& first = path[0].tile->Spec;
    EXPECT_EQ(first.TotalTiles, 1);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(first.TilesSinceClass.at(GC(k)), 0) << k;
    EXPECT_EQ(path[0].tile->Object().Name(), "PathTile 0");
    EXPECT_EQ(path[2].tile->Object().Name(), "PathTile 2");

    // A trap attached to the third tile: its own class 0, every other one more than before.
    PathTile* trap = Tile(TC::Trap, 0, PathRuleManager::StraightVizName);
    // A value that growth alone would not give: 7 must become 8, which shows that counters are
    // carried over from the attach tile and raised by one.
    path[2].tile->Spec.TilesSinceClass[GC::Obstacle] = 7;
    rules->UpdateTileSpecs(trap, path[2].tile);
    EXPECT_EQ(trap->Spec.TotalTiles, 4);
    EXPECT_EQ(trap->Spec.TilesSinceClass.at(GC::Trap), 0);
    EXPECT_EQ(trap->Spec.TilesSinceClass.at(GC::Straight), 1);
    EXPECT_EQ(trap->Spec.TilesSinceClass.at(GC::Obstacle), 8);
    // The treasure counter was 0 on the first tile and 2 on the third, so it is 3 here although no
    // treasure room was laid.
    EXPECT_EQ(trap->Spec.TilesSinceClass.at(GC::Treasure), 3);
    EXPECT_EQ(trap->Spec.TilesSinceClass.size(), 9u);
    EXPECT_EQ(trap->Spec.UniqueID, 3);

    // Identities go on across runs and a new start of the path.
    rules->Reset();
    PathTile* restart = Tile(TC::Straight, 0, PathRuleManager::StraightVizName);
    // A null attach tile begins a new path: TotalTiles goes back to 1, while the identity moves on
    // from 3 to 4.
    rules->UpdateTileSpecs(restart, nullptr);
    EXPECT_EQ(restart->Spec.UniqueID, 4);
    EXPECT_EQ(restart->Spec.TotalTiles, 1);
}

TEST_F(PathRuleCountersTest, NoDistanceSignsWithoutAnInterval) {
    rules->TilesUntilDistanceSign = 0;
    WithSigns({});
    StartUp();
    EXPECT_TRUE(Signs(GrowPath(60)).empty());
}

TEST_F(PathRuleCountersTest, SignEveryIntervalAndAnOwedSignMovesOn) {
    rules->TilesUntilDistanceSign = 5;
    WithSigns({5, 6, 15});
    StartUp();
    // Signs fall due at 5, 10, 15 and 20, and the text is 20 m per tile. Tiles 5 and 6 refuse
    // theirs, so it moves to 7 and reads 140 m, the distance where it stands. The next still comes
    // at 10: a late sign does not shift the interval.
    const std::map<int32_t, std::string> expected{
        {7, "140 m"}, {10, "200 m"}, {16, "320 m"}, {20, "400 m"}};
    EXPECT_EQ(Signs(GrowPath(20)), expected);
    // Tile 20 took its own sign, so none is owed at the end.
    EXPECT_FALSE(rules->AddLateDistanceSign);
    // A sign still owed when a run ends is dropped with the reset.
    rules->AddLateDistanceSign = true;
    rules->Reset();
    EXPECT_FALSE(rules->AddLateDistanceSign);
}

TEST_F(PathRuleCountersTest, NoDistanceSignsInTheTutorial) {
    TutorialManager* tutorial = scene.CreateObject("Tutorial")->AddComponent<TutorialManager>();
    // The mode is on before the first tile is grown. No sign may be recorded as owed either, or it
    // would appear once the tutorial ends.
    tutorial->TutorialMode = true;
    rules->TilesUntilDistanceSign = 5;
    WithSigns({});
    StartUp();
    EXPECT_TRUE(Signs(GrowPath(20)).empty());
    EXPECT_FALSE(rules->AddLateDistanceSign);
}

TEST_F(PathRuleCountersTest, BurstStartsAfterItsIntervalAndLastsItsLength) {
    // Equal bounds leave no draw to chance.
    rules->MinTilesBetweenFastTurnMode = rules->MaxTilesBetweenFastTurnMode = 3;
    rules->MinTileDistanceForFastTurnMode = rules->MaxTileDistanceForFastTurnMode = 2;
    StartUp();
    std::vector<int32_t> starts, stops;
    bool engaged = false;
    PathTile* last = nullptr;
    // Twelve tiles cover two whole bursts, so the wait between them is checked as well as the
    // first one.
    for (int i = 0; i < 12; ++i) {
        const GrownTile g = Grow(last, CD::North);
        last = g.tile;
        // The flag is compared with its state after the previous tile, so a burst is recorded once
        // at the tile that starts it and once at the tile that ends it.
        if (!engaged && rules->FastTurnEngaged) starts.push_back(g.total);
        if (engaged && !rules->FastTurnEngaged) stops.push_back(g.total);
        engaged = rules->FastTurnEngaged;
        if (g.total == 4) {
            EXPECT_EQ(g.tile->Spec.TilesSinceStartFastTurn, 0);
        }
        if (g.total == 5) {
            EXPECT_EQ(g.tile->Spec.TilesSinceStartFastTurn, 1);
        }
        if (g.total == 6) {
            EXPECT_EQ(g.tile->Spec.TilesSinceLastFastTurn, 0);
        }
        if (g.total == 7) {
            EXPECT_EQ(g.tile->Spec.TilesSinceLastFastTurn, 1);
        }
    }
    // The first burst starts three tiles after tile 1, at 4, and ends two tiles later, at 6. The
    // wait is then counted from that end: 6 + 3 = 9, and 9 + 2 = 11.
    EXPECT_EQ(starts, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(stops, (std::vector<int32_t>{6, 11}));
    EXPECT_EQ(rules->FastTurnMod, 0);
}

TEST_F(PathRuleCountersTest, NoBurstRightAfterASideBranch) {
    // With a wait of 1 a burst is already due, so it is the side branch and then the tile's class
    // that hold it back.
    rules->MinTilesBetweenFastTurnMode = rules->MaxTilesBetweenFastTurnMode = 1;
    StartUp();
    PathTile* branch = Tile(TC::LeftT, 10, PathRuleManager::StraightVizName);
    PathTile* straight = Tile(TC::Straight, 0, PathRuleManager::StraightVizName);
    rules->UpdateTileSpecs(straight, branch);
    EXPECT_FALSE(rules->FastTurnEngaged);
    PathTile* obstacle = Tile(TC::Obstacle, 0, PathRuleManager::StraightVizName);
    rules->UpdateTileSpecs(obstacle, straight);
    EXPECT_FALSE(rules->FastTurnEngaged);  // only a straight tile starts one
    PathTile* next = Tile(TC::Straight, 0, PathRuleManager::StraightVizName);
    rules->UpdateTileSpecs(next, obstacle);
    // The side branch is now three tiles back and the tile is a straight, so the burst that was
    // held up starts.
    EXPECT_TRUE(rules->FastTurnEngaged);
}

}  // namespace
}  // namespace brv::testing
