// Turns that would close a loop: the path never lays a tile onto a cell it already holds.
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace brv {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;
using GC = GeneralTileClassification;

// A path master whose rules offer turns (and only turns) wherever they are spaced well.
class PathOverlapLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        for (const char* cls : {"Straight", "LTurn", "RTurn", "TJunction"})
            library.Add(std::string("Prefabs/Dungeons/Terrain/") + Name(cls),
                        {{"name", Name(cls)}, {"components", {{{"type", "TileVisualization"}, {"VizClass", cls}}}}});
        library.Add("Prefabs/Path/PathTile", {{"name", "PathTile"}, {"tag", "PathTile"},
                                              {"components", {{{"type", "PathTile"}}}}});
        library.Add("Prefabs/RuleSet/RuleManager",
                    {{"name", "RuleSet"},
                     {"components", {{{"type", "PathRuleManager"},
                                      {"TilesUntilTileClassKeys_s", {"Trap", "Obstacle", "LevelChange", "Critter", "SpecialTurn"}},
                                      {"TilesUntilTileClassValues_s", {100000, 100000, 100000, 100000, 100000}},
                                      {"VizPrefabs", {Name("Straight"), Name("LTurn"), Name("RTurn"), Name("TJunction")}}}}}});
        scene.SetTemplates(&library);
        GameObject* o = scene.CreateObject("PathMaster");
        scene.BeginBatch();
        master = o->AddComponent<PathMaster>();
        scene.EndBatch();
        scene.Time().BeginFrame(0.02);
        scene.UpdateStep();
        master->DestroyAllTiles();
        scene.ReleaseDestroyed();
        rules = master->RuleManager.Get();
        ASSERT_NE(rules, nullptr);
    }
    static std::string Name(const std::string& cls) { return "viz_" + cls; }

    // Root facing North on (0, 0), then `tiles` as (class, way); returns the last tile.
    PathTile* Lay(const std::vector<std::pair<TC, CD>>& tiles) {
        PathTile* last = master->CreatePathTile(TC::Straight, nullptr, CD::North);
        for (const auto& [cls, way] : tiles) last = master->CreatePathTile(cls, last, way);
        // Long enough and far enough from the last turn for any turn to be allowed.
        last->Spec.TotalTiles = 50;
        for (int k = 1; k <= 9; ++k) last->Spec.TilesSinceClass[GC(k)] = 20;
        return last;
    }
    std::set<TC> Choices(PathTile* attachTo, CD way) {
        std::set<TC> seen;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            SeedRandomStreams(seed);
            seen.insert(rules->GetNextClassification(attachTo, way));
        }
        return seen;
    }

    TemplateLibrary library;
    Scene scene;
    PathMaster* master = nullptr;
    PathRuleManager* rules = nullptr;
};

TEST_F(PathOverlapLoopTest, AThirdLeftTurnThatWouldRunBackOntoThePathIsNeverChosen) {
    // North, a left turn to the West, a left turn to the South: a third left turn two tiles
    // on would run East straight back onto the root.
    PathTile* last = Lay({{TC::Straight, CD::North}, {TC::LTurn, CD::North}, {TC::Straight, CD::West},
                          {TC::LTurn, CD::West}, {TC::Straight, CD::South}});
    ASSERT_NEAR(last->Position().x, -40.0f, 1e-3f);
    ASSERT_NEAR(last->Position().z, 20.0f, 1e-3f);
    EXPECT_EQ(Choices(last, CD::South), (std::set<TC>{TC::RTurn}));

    // The same turns with no path master to ask, as in the rules' own tools: all three.
    PathMaster::SharedInstance = nullptr;
    EXPECT_EQ(Choices(last, CD::South), (std::set<TC>{TC::LTurn, TC::RTurn, TC::TJunction}));
    PathMaster::SharedInstance = master;
}

TEST_F(PathOverlapLoopTest, ATileWhoseWayOnIsTakenTurnsAwayEvenWhenTurnsAreNotDue) {
    master->CreatePathTile(TC::Straight, nullptr, CD::North);  // stands on (0, 0)
    // A tile heading West at it, just after a turn, so that no turn is due.
    auto headingWest = [&](float x) {
        PathTile* t = master->CreatePathTile(TC::Straight, nullptr, CD::West);
        t->Object().transform.SetPosition({x, 0.0f, 0.0f});
        t->Spec.TotalTiles = 50;
        for (int k = 1; k <= 9; ++k) t->Spec.TilesSinceClass[GC(k)] = 0;
        return t;
    };
    // Three cells short of the root: the two cells beyond the new tile are free, so straight on.
    EXPECT_EQ(Choices(headingWest(80.0f), CD::West), (std::set<TC>{TC::Straight}));
    // Two cells short: straight on would reach the root's cell, so the new tile turns off.
    EXPECT_EQ(Choices(headingWest(60.0f), CD::West), (std::set<TC>{TC::LTurn, TC::RTurn}));
}

}  // namespace
}  // namespace brv
