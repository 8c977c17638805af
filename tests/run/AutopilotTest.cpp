// The autopilot plays the real game through its gestures alone.
#include "dungeon/PathMaster.h"
#include "run/Autopilot.h"
#include "run/FairnessTally.h"
#include "core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/pool/PoolManager.h"
#include "hazards/critters/Mimic.h"
#include "knight/TriggerVolumes.h"
#include "treasure/Loot.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brv::testing {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;

Autopilot::Options Pilot(uint64_t seed, float reaction = 0.0f, GestureEmitter::Style style = GestureEmitter::Style::Keys) {
    Autopilot::Options o;
    o.seed = seed;
    o.skill.reaction = reaction;
    o.style = style;
    return o;
}

// ---- Corners and junctions on a hand-laid path ---------------------------------------------

struct CornerCase {
    const char* name;
    float reaction;
    GestureEmitter::Style style;
};

// Right, left, a junction whose left arm is a dead end, a left-or-on whose way on is a dead end,
// a right-or-on whose way on goes furthest; then the path ends (beyond it the knight would run
// on over nothing, so the test stops where it ends).
class AutopilotCorners : public GameFixture, public ::testing::WithParamInterface<CornerCase> {
protected:
    void BeforeBuild() override {
        auto& l = TestPath::Layout;
        l.clear();
        for (int z = 0; z < 3; ++z) l.push_back({TC::Straight, {0, z}});
        l.push_back({TC::RTurn, {0, 3}});
        l.push_back({TC::Straight, {1, 3}, CD::East});
        l.push_back({TC::Straight, {2, 3}, CD::East});
        l.push_back({TC::LTurn, {3, 3}, CD::East});
        l.push_back({TC::Straight, {3, 4}});
        l.push_back({TC::Straight, {3, 5}});
        l.push_back({TC::TJunction, {3, 6}});
        l.push_back({TC::Straight, {2, 6}, CD::West});  // the dead end
        l.push_back({TC::Straight, {4, 6}, CD::East});
        l.push_back({TC::Straight, {5, 6}, CD::East});
        l.push_back({TC::LeftT, {6, 6}, CD::East});
        l.push_back({TC::Straight, {7, 6}, CD::East});  // the dead end
        l.push_back({TC::Straight, {6, 7}});
        l.push_back({TC::Straight, {6, 8}});
        l.push_back({TC::RightT, {6, 9}});
        l.push_back({TC::Straight, {7, 9}, CD::East});  // the shorter way
        for (int z = 10; z < 14; ++z) l.push_back({TC::Straight, {6, z}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    PathTile* TileAt(glm::ivec2 cell) {
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag)) {
            PathTile* t = o->GetComponent<PathTile>();
            if (t && glm::distance(t->Position(), glm::vec3(cell.x * 20.0f, 0.0f, cell.y * 20.0f)) < 0.1f) return t;
        }
        return nullptr;
    }
};

TEST_P(AutopilotCorners, TurnsEveryCornerAndTakesTheBranchesThatGoOn) {
    const CornerCase& c = GetParam();
    Autopilot pilot(GetScene(), Pilot(5, c.reaction, c.style));
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    FairnessTally tally;
    RunObserver observer(5, tally);
    PathTile* last = TileAt({6, 13});
    ASSERT_TRUE(RunUntil([&] {
        observer.Observe(GetScene().Time().PreciseTime());
        return Knight().IsDead() || Knight().currentTile.Get() == last;
    }, 120.0));
    // It got to the end alive, the long way round.
    EXPECT_TRUE(tally.deaths.empty()) << tally.Report();
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_EQ(tally.tilesByClass["RTurn"], 1);
    EXPECT_EQ(tally.tilesByClass["LTurn"], 1);
    EXPECT_EQ(tally.tilesByClass["TJunction"], 1);
    EXPECT_EQ(tally.tilesByClass["LeftT"], 1);
    EXPECT_EQ(tally.tilesByClass["RightT"], 1);
    EXPECT_EQ(tally.tiles, 19);  // every tile but the root and the three short arms
    for (glm::ivec2 corner : {glm::ivec2{0, 3}, {3, 3}, {3, 6}, {6, 6}}) EXPECT_TRUE(TileAt(corner)->TurnPerformed);
    EXPECT_FALSE(TileAt({6, 9})->TurnPerformed);
    EXPECT_EQ(pilot.GetStats().turns, 4);
    engine->inputHook = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Skills, AutopilotCorners,
                         ::testing::Values(CornerCase{"PerfectKeys", 0.0f, GestureEmitter::Style::Keys},
                                           CornerCase{"PerfectTouch", 0.0f, GestureEmitter::Style::Touch},
                                           CornerCase{"SlowKeys", 0.3f, GestureEmitter::Style::Keys}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Loot ----------------------------------------------------------------------------------

class AutopilotLoot : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int z = 0; z < 14; ++z) TestPath::Layout.push_back({TC::Straight, {0, z}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Add("Test/Trail", {{"name", "Trail"}, {"components", {{{"type", "TreasureTrail"}}}}});
        engine->Templates().Add("Test/Coin", {{"name", "Coin"}, {"components", {{{"type", "Loot"}, {"lootValue", 1}}}}});
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    // A line of coins down one lane of the tile at `row`.
    void LayCoins(int row, float laneX) {
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag)) {
            PathTile* tile = o->GetComponent<PathTile>();
            if (!tile || std::abs(tile->Position().z - row * 20.0f) > 0.1f) continue;
            GameObject* trail = GetScene().Templates()->Instantiate(GetScene(), "Test/Trail", &tile->Object(), nullptr);
            tile->TreasureTrail = trail;
            for (int i = 0; i < 5; ++i)
                GetScene().Pools().Create(Loot::Pool).Spawn("Test/Coin", trail, {laneX, 0.5f, -6.0f + 3.0f * i},
                                                              glm::quat(1, 0, 0, 0), nullptr);
        }
    }
};

TEST_F(AutopilotLoot, MovesOverToALaneOfCoinsAndTakesThem) {
    LayCoins(8, -10.0f / 3.0f);
    LayCoins(11, 10.0f / 3.0f);
    Autopilot pilot(GetScene(), Pilot(2));
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= 12 || Knight().IsDead(); }, 60.0));
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_EQ(Knight().lootCollected, 10);
    EXPECT_EQ(pilot.GetStats().lootShifts, 2);
    engine->inputHook = nullptr;
}

// ---- Gaps on a laid path -----------------------------------------------------------------

class AutopilotGaps : public GameFixture {
protected:
    static constexpr int kRows[] = {6, 9, 12};
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int z = 0; z < 15; ++z) TestPath::Layout.push_back({TC::Straight, {0, z}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    void Box(GameObject& tile, const char* name, int layer, glm::vec3 at, glm::vec3 size, bool trigger) {
        GameObject* o = GetScene().CreateObject(name, &tile);
        o->transform.SetLocalPosition(at);
        o->SetLayer(layer);
        Collider* c = o->AddComponent<Collider>();
        c->size = size;
        c->isTrigger = trigger;
        c->Refresh();
        if (trigger) o->AddComponent<FloorDeath>();
    }
    // Across every lane of the tiles in kRows: a six-unit gap over a deadly pit.
    void Lay() {
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag)) {
            PathTile* tile = o->GetComponent<PathTile>();
            const int row = int(std::lround(tile->Position().z / 20.0f));
            if (std::find(std::begin(kRows), std::end(kRows), row) == std::end(kRows)) continue;
            GetScene().Destroy(o->FindDescendant("Floor"));
            Box(*o, "FloorNear", Layers::Floor, {0, -0.5f, -6.0f}, {20, 1, 8}, false);
            Box(*o, "FloorFar", Layers::Floor, {0, -0.5f, 7.0f}, {20, 1, 6}, false);
            Box(*o, "PitBottom", Layers::Floor, {0, -12.0f, 0}, {20, 1, 20}, false);
            Box(*o, "PitDeath", Layers::Trigger, {0, -7.0f, 0}, {20, 2, 20}, true);
        }
    }
};

TEST_F(AutopilotGaps, JumpsTheGapsAKnightRunningOnFallsInto) {
    Lay();
    Frames(1);
    // Unsteered, the knight dies at the first of them.
    Knight().StartClicked();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead() || Knight().TilesEntered > 7; }, 60.0));
    ASSERT_TRUE(Knight().IsDead());
    EXPECT_EQ(int(std::lround(Knight().currentTile->Position().z / 20.0f)), kRows[0]);

    // The autopilot restarts and jumps every one.
    Autopilot pilot(GetScene(), Pilot(8));
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 15.0));
    Lay();  // the path was laid anew for the new run
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead() || Knight().TilesEntered >= 13; }, 60.0));
    EXPECT_FALSE(Knight().IsDead());
    EXPECT_GE(pilot.GetStats().jumps, 3);
    engine->inputHook = nullptr;
}

// ---- Obstacle corridors laid again and again --------------------------------------------

struct HazardCase {
    const char* visualization;
    int Autopilot::Stats::*move;  // the move it must make to get through
    bool everyCorridor;           // again at each one (a lane once changed stays open)
};

class AutopilotHazards : public GameFixture, public ::testing::WithParamInterface<HazardCase> {
protected:
    // The corridors alone: no pick-up hands the knight a power that would get it through.
    void BeforeBuild() override {
        PathMaster::DebugPickNames = {GetParam().visualization};
        PickUpRuleManager::DebugPlaceNothing = true;
    }
    void TearDown() override {
        PathMaster::DebugPickNames.clear();
        PickUpRuleManager::DebugPlaceNothing = false;
        GameFixture::TearDown();
    }
};

TEST_P(AutopilotHazards, GetsThroughCorridorAfterCorridor) {
    const HazardCase& c = GetParam();
    Autopilot pilot(GetScene(), Pilot(11));
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    FairnessTally tally;
    RunObserver observer(11, tally);
    const int frames = int(90.0 / kFrame);
    for (int i = 0; i < frames; ++i) {
        engine->Frame();
        observer.Observe(GetScene().Time().PreciseTime());
    }
    EXPECT_TRUE(tally.deaths.empty()) << tally.Report();
    const int64_t corridors = tally.tilesByVisualization[c.visualization];
    EXPECT_GE(corridors, 20);
    // A lane taken early for the loot that leads into the open one counts as the move.
    const int moves = pilot.GetStats().*c.move + (c.move == &Autopilot::Stats::laneShifts ? pilot.GetStats().lootShifts : 0);
    EXPECT_GE(moves, c.everyCorridor ? corridors - 1 : 1) << tally.Report();
    engine->inputHook = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Corridors, AutopilotHazards,
                         ::testing::Values(HazardCase{"dungeon_obstacle_lowbeam_prefab", &Autopilot::Stats::slides, true},
                                           HazardCase{"dungeon_obstacle_block_prefab", &Autopilot::Stats::jumps, true},
                                           HazardCase{"dungeon_obstacle_lanes_prefab", &Autopilot::Stats::laneShifts, false},
                                           HazardCase{"dungeon_critter_mimic_prefab", &Autopilot::Stats::laneShifts, false}),
                         [](const auto& info) {
                             std::string n = info.param.visualization;
                             // Between "dungeon_" and "_prefab", less an "obstacle_".
                             n = n.substr(8, n.size() - 8 - 7);
                             return n.rfind("obstacle_", 0) == 0 ? n.substr(9) : n;
                         });

// ---- A trail of coins that ends in a mimic -------------------------------------------------
// Jumped, its box rises into the knight and its jaws take it coming down; only a lane beside
// it or a slide beneath the open jaws gets past.

struct MimicTrailCase {
    const char* name;
    bool lanesBesideBlocked;  // then only a slide beneath the open jaws gets past
};

class AutopilotMimicTrail : public AutopilotLoot, public ::testing::WithParamInterface<MimicTrailCase> {
protected:
    static constexpr int kRow = 8;
    static constexpr float kLane = -10.0f / 3.0f;
    // Coins down the left lane of the tile at kRow, then a chest that bites; beside it, when
    // asked, a wall in each of the other lanes.
    Mimic* Lay(bool blockBeside) {
        LayCoins(kRow, kLane);
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag)) {
            PathTile* tile = o->GetComponent<PathTile>();
            if (!tile || std::abs(tile->Position().z - kRow * 20.0f) > 0.1f) continue;
            GameObject* treasure = GetScene().Pools().Create(Loot::Pool).Spawn(
                "Prefabs/Treasure/Mimic", tile->TreasureTrail.Get(), {kLane, 0.0f, 9.0f}, glm::quat(1, 0, 0, 0), nullptr);
            if (blockBeside)
                for (float x : {0.0f, -kLane}) {
                    GameObject* wall = GetScene().CreateObject("Wall", o);
                    wall->transform.SetLocalPosition({x, 3.0f, 9.0f});
                    wall->SetLayer(Layers::Hazard);
                    Collider* c = wall->AddComponent<Collider>();
                    c->size = {2.6f, 6.0f, 1.0f};  // too tall to jump
                    c->Refresh();
                }
            return treasure ? treasure->GetComponentInChildren<Mimic>() : nullptr;
        }
        return nullptr;
    }
};

TEST_P(AutopilotMimicTrail, GetsPastTheMimicAtTheEndOfATrail) {
    Mimic* mimic = Lay(GetParam().lanesBesideBlocked);
    ASSERT_NE(mimic, nullptr);
    Autopilot pilot(GetScene(), Pilot(3));
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= kRow + 2 || Knight().IsDead(); }, 60.0));
    EXPECT_EQ(Knight().Mode, CharacterMode::Run) << EnumName(Knight().deathType);
    // With the lanes beside it walled, the knight went by the chest in its own lane.
    if (GetParam().lanesBesideBlocked) {
        EXPECT_TRUE(mimic->hasChomped);
    }
    engine->inputHook = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Mimics, AutopilotMimicTrail,
                         ::testing::Values(MimicTrailCase{"LanesBesideOpen", false}, MimicTrailCase{"LanesBesideBlocked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brv::testing
