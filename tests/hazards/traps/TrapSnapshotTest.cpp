/*
 * Checks that the state of a tile's traps can be saved and carried over to another tile of the
 * same kind. The common path is to spawn tile A, run it, take SaveTrapStates, spawn tile B from
 * another pool, restore the records onto it and compare the two. The parametrised tests do this
 * for five kinds of tweened trap; the others cover the name rules, spikes, a portcullis and tiles
 * that take no part. Records are matched to traps by their place in TrapList.
 */
#include "TrapRig.h"

#include "dungeon/TileVisualization.h"
#include "engine/tween/Tween.h"
#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/Portcullis.h"
#include "hazards/traps/TrapSignals.h"
#include "hazards/traps/TrapSnapshot.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

using json = nlohmann::json;

// The path goes out to x = -2, repeats that point and returns to -8, so x alone tells whether the
// part has left its start.
json Slide(float delay = 0.0f) {
    return {{"type", "Tween"},    {"property", "position"},
            {"from", {-8, 1, 0}}, {"path", {{-2, 1, 0}, {-2, 1, 0}, {-8, 1, 0}}},
            {"duration", 3.0},    {"delay", delay},
            {"loops", -1}};
}

// A trap tile whose tweened part is the trap itself, or (blade drums) the trap's parent.
struct Kind {
    const char* name;
    const char* holder;  // the component that holds the tween at spawn
    bool onParent;
};

// Both shapes list Trap0 and Trap1, so two records are expected either way. What differs is
// whether each trap has its own tween or rides on a parent that has it, in which case the record's
// tween data has to come from that parent.
json TweenedTile(const Kind& k, float delay = 0.0f) {
    json part = {{"name", "Trap0"}, {"components", {{{"type", k.holder}}, Slide(delay)}}};
    json second = {{"name", "Trap1"}, {"position", {0, 0, 4}}, {"components", {{{"type", k.holder}}, Slide(delay)}}};
    json group = {{"name", "Machinery"}, {"components", {{{"type", "TweenResumer"}}}}};
    if (k.onParent) {
        group["children"] = {{{"name", "Carriage"},
                              {"components", {{{"type", k.holder}}, Slide(delay)}},
                              {"children", {{{"name", "Trap0"}}, {{"name", "Trap1"}, {"position", {0, 0, 4}}}}}}};
    } else {
        group["children"] = {part, second};
    }
    return {{"name", k.name},
            {"components",
             {{{"type", "TileVisualization"}, {"VizClass", "Trap"}, {"TrapList", {"Trap0", "Trap1"}}},
              {{"type", "AutoPlay"}}}},
            {"children", {group}}};
}

class TrapSnapshotTest : public TrapRig, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        library.Registry().Register<TileVisualization>("TileVisualization");
    }
    // The template is filed under the tile's name, so within a test one name must go with one
    // JSON. Callers name different pools to get separate instances.
    GameObject* Make(const json& t, const char* pool) {
        return Spawn(std::string("Test/") + t["name"].get<std::string>(), t, pool);
    }
    static TileVisualization& Viz(GameObject* o) { return *o->GetComponent<TileVisualization>(); }
    static GameObject* Moving(GameObject* tile, bool onParent) {
        return onParent ? tile->FindDescendant("Carriage") : tile->FindDescendant("Trap0");
    }
    static float X(GameObject* o) { return o->transform.LocalPosition().x; }
    // Load comes before apply, and no frame runs between them.
    void Restore(GameObject* tile, const std::vector<TrapRecord>& states) {
        LoadTrapStates(Viz(tile), states);
        ApplyTrapStates(Viz(tile), states);
    }
};

TEST_P(TrapSnapshotTest, ARunningTweenRestoresToTheSamePhaseAndTheTileDoesNotRestartIt) {
    const Kind k = GetParam();
    GameObject* a = Make(TweenedTile(k), "A");
    Frames(10);
    EXPECT_FLOAT_EQ(X(Moving(a, k.onParent)), -8.0f);  // held at its start until the signal
    TrapSignals::SendPlay(*a);
    Seconds(1.3);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    ASSERT_EQ(saved.size(), 2u);
    for (const TrapRecord& r : saved) {
        EXPECT_TRUE(BaseState(r).tweening);
        EXPECT_TRUE(BaseState(r).tweenData.isRunning);
        EXPECT_FALSE(BaseState(r).tweenData.isPaused);
        // 1.3 s into a 3 s tween is about 0.43 of the way; the tolerance of 0.02 is 0.06 s of that
        // tween.
        EXPECT_NEAR(BaseState(r).tweenData.percentage, 1.3f / 3.0f, 0.02f);
    }

    GameObject* b = Make(TweenedTile(k), "B");
    ASSERT_NE(a, b);
    Restore(b, saved);
    // B was restored as already running, so its AutoPlay must be off, or the tile would start the
    // tween a second time.
    EXPECT_FALSE(b->GetComponent<AutoPlay>()->isActive);
    // Compared before another frame runs, so B has to take up its place during the restore itself.
    EXPECT_NEAR(X(Moving(b, k.onParent)), X(Moving(a, k.onParent)), 1e-4f);
    // Both tiles get the same frames, to 2.2 s in all, which shows that the tween goes on in step
    // and was not just put in the right place.
    Seconds(0.9);
    EXPECT_NEAR(X(Moving(b, k.onParent)), X(Moving(a, k.onParent)), 1e-3f);
}

TEST_P(TrapSnapshotTest, ATileSavedBeforeItsStartWaitsForItAgain) {
    const Kind k = GetParam();
    GameObject* a = Make(TweenedTile(k), "A");
    Frames(5);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(BaseState(saved[0]).tweenData.isPaused);
    GameObject* b = Make(TweenedTile(k), "B");
    Restore(b, saved);
    // AutoPlay stays active here, the opposite of the running case, because the start signal is
    // still to come.
    EXPECT_TRUE(b->GetComponent<AutoPlay>()->isActive);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(X(Moving(b, k.onParent)), -8.0f);
}

TEST_P(TrapSnapshotTest, AWaitedDelayIsKept) {
    const Kind k = GetParam();
    GameObject* a = Make(TweenedTile(k, 1.0f), "A");
    TrapSignals::SendPlay(*a);
    Seconds(0.4);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    // The field holds the time already waited, 0.4 s, not the 0.6 s still to go.
    EXPECT_NEAR(BaseState(saved[0]).tweenData.delay, 0.4f, 0.02f);
    GameObject* b = Make(TweenedTile(k, 1.0f), "B");
    Restore(b, saved);
    Seconds(0.5);  // 0.9 s of its delay
    EXPECT_FLOAT_EQ(X(Moving(b, k.onParent)), -8.0f);
    // Now at 1.2 s, 0.2 s past the delay. Had the restore begun the delay anew, 0.8 s would have
    // passed and the part would still be at -8.
    Seconds(0.3);
    EXPECT_GT(X(Moving(b, k.onParent)), -8.0f);
    EXPECT_NEAR(X(Moving(b, k.onParent)), X(Moving(a, k.onParent)), 1e-3f);
}

TEST_P(TrapSnapshotTest, ASmashedTrapStaysSmashed) {
    const Kind k = GetParam();
    GameObject* a = Make(TweenedTile(k), "A");
    // A trap that is switched off is saved as destroyed, and the restore switches its counterpart
    // off in turn.
    a->FindDescendant("Trap1")->SetActive(false);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    EXPECT_FALSE(BaseState(saved[0]).destroyed);
    EXPECT_TRUE(BaseState(saved[1]).destroyed);
    GameObject* b = Make(TweenedTile(k), "B");
    Restore(b, saved);
    EXPECT_TRUE(b->FindDescendant("Trap0")->ActiveSelf());
    EXPECT_FALSE(b->FindDescendant("Trap1")->ActiveSelf());
}

// Full tile names are used because the snapshot rule is chosen by the start of the name. The
// moving drums are the one kind here with the tween on the parent.
INSTANTIATE_TEST_SUITE_P(Kinds, TrapSnapshotTest,
                         ::testing::Values(Kind{"CONST_dungeon_ram_lower_01", "BatteringRam", false},
                                           Kind{"CONST_dungeon_ram_double_01", "BatteringRam", false},
                                           Kind{"CONST_dungeon_straight_wall_blades_01", "WallBladesAutoPlay", false},
                                           Kind{"CONST_dungeon_wall_press_01", "WallPressAutoPlay", false},
                                           Kind{"CONST_dungeon_straight_CWOD_moving_01", "CwodAutoPlay", true}),
                         [](const auto& info) {
                             // gtest accepts letters, digits and underscores in these names and
                             // needs them unique; cutting the common prefix leaves, for example,
                             // ram_lower_01.
                             std::string n = info.param.name;
                             return n.substr(std::string("CONST_dungeon_").size());
                         });

TrapState Smashed() {
    TrapState s;
    s.destroyed = true;
    return s;
}

struct Rule {
    const char* name;
    TrapSnapshotRule rule;
};

// Names can share a beginning: the pendulum_spikes tile also starts like the pendulum one, so the
// longer match has to win. The row with a lower-case const shows that case counts.
TEST(TrapSnapshotRules, TheStartOfTheNameChoosesTheRule) {
    const Rule cases[] = {
        {"CONST_dungeon_ram_double_01", TrapSnapshotRule::TweenedParts},
        {"CONST_dungeon_ram_lower_01", TrapSnapshotRule::TweenedParts},
        {"CONST_dungeon_ram_upper_01", TrapSnapshotRule::None},
        {"CONST_dungeon_straight_wall_blades_01", TrapSnapshotRule::TweenedParts},
        {"CONST_dungeon_wall_press_01", TrapSnapshotRule::TweenedParts},
        {"CONST_dungeon_straight_CWOD_moving_01", TrapSnapshotRule::BladeDrums},
        {"CONST_dungeon_straight_CWOD_01", TrapSnapshotRule::BladeDrums},
        {"CONST_dungeon_straight_pendulum_spikes_01", TrapSnapshotRule::PendulumSpikes},
        {"CONST_dungeon_straight_pendulum_01", TrapSnapshotRule::Pendulums},
        {"CONST_dungeon_straight_spike_01", TrapSnapshotRule::Spikes},
        {"CONST_dungeon_straight_portcullis_01", TrapSnapshotRule::Portcullis},
        {"dungeon_straight_01_prefab", TrapSnapshotRule::None},
        {"const_dungeon_straight_spike_01", TrapSnapshotRule::None},
    };
    for (const Rule& c : cases) EXPECT_EQ(SnapshotRuleFor(c.name), c.rule) << c.name;
    // Moving and fixed drums share the BladeDrums rule, so this function tells them apart, even
    // with a 2 between the two parts of the name.
    EXPECT_TRUE(IsMovingBladeDrums("CONST_dungeon_straight_CWOD_2_moving_01"));
    EXPECT_FALSE(IsMovingBladeDrums("CONST_dungeon_straight_CWOD_01"));
}

// Borrows the helpers for tests without a parameter; GetParam must not be called in them, as no
// value is set.
class TrapSnapshotOtherTest : public TrapSnapshotTest {};

TEST_F(TrapSnapshotOtherTest, SpikeTilesKeepOnlyWhatWasSmashedAndSkipEmptyEntries) {
    const json t = {
        {"name", "CONST_dungeon_straight_spike_01"},
        {"components", {{{"type", "TileVisualization"}, {"VizClass", "Trap"}, {"TrapList", {"A", "Missing", "B"}}}}},
        {"children", {{{"name", "A"}}, {{"name", "B"}}}}};
    GameObject* a = Make(t, "A");
    ASSERT_EQ(Viz(a).TrapList.size(), 2u);  // the missing name is not found at all
    a->FindChild("B")->SetActive(false);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_FALSE(BaseState(saved[0]).destroyed);
    // With the missing name gone from the list, B is the second trap, so its record is at index 1.
    EXPECT_TRUE(BaseState(saved[1]).destroyed);
    EXPECT_FALSE(BaseState(saved[0]).tweening);
    GameObject* b = Make(t, "B");
    Restore(b, saved);
    EXPECT_TRUE(b->FindChild("A")->ActiveSelf());
    EXPECT_FALSE(b->FindChild("B")->ActiveSelf());
    // More records than traps: the walk ends with the traps.
    std::vector<TrapRecord> more = saved;
    // Three records now meet two traps, and the extra one must not be applied to A.
    more.emplace_back(Smashed());
    Restore(b, more);
    EXPECT_TRUE(b->FindChild("A")->ActiveSelf());
}

// One tile lists a trap but has another class, the other has the class but no trap list. Both save
// nothing, and a smashed record given to the first leaves its part switched on.
TEST_F(TrapSnapshotOtherTest, OnlyTrapTilesWithTrapsTakePart) {
    const json straight = {
        {"name", "CONST_dungeon_straight_spike_02"},
        {"components", {{{"type", "TileVisualization"}, {"VizClass", "Straight"}, {"TrapList", {"A"}}}}},
        {"children", {{{"name", "A"}}}}};
    const json empty = {{"name", "CONST_dungeon_straight_spike_03"},
                        {"components", {{{"type", "TileVisualization"}, {"VizClass", "Trap"}}}}};
    GameObject* s = Make(straight, "A");
    GameObject* e = Make(empty, "A");
    EXPECT_TRUE(SaveTrapStates(Viz(s)).empty());
    EXPECT_TRUE(SaveTrapStates(Viz(e)).empty());
    Restore(s, {Smashed()});
    EXPECT_TRUE(s->FindChild("A")->ActiveSelf());
}

TEST_F(TrapSnapshotOtherTest, APortcullisKeepsItsGatesFall) {
    const json t = {
        {"name", "CONST_dungeon_straight_portcullis_01"},
        {"components", {{{"type", "TileVisualization"}, {"VizClass", "Trap"}, {"TrapList", {"trap_portcullis_gate"}}}}},
        {"children",
         {{{"name", "Volume"}, {"components", {{{"type", "PortcullisTrigger"}}}}},
          {{"name", "trap_portcullis_gate"}, {"components", {{{"type", "PortcullisMove"}}}}}}}};
    GameObject* a = Make(t, "A");
    a->FindChild("Volume")->GetComponent<PortcullisTrigger>()->Enter({0, 1, -10}, {0, 0, 1});
    Seconds(0.5);
    const std::vector<TrapRecord> saved = SaveTrapStates(Viz(a));
    ASSERT_EQ(saved.size(), 1u);
    const PortcullisState* s = std::get_if<PortcullisState>(&saved[0]);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->falling);
    // The template gives the gate no position, so the 8 it starts from does not come from the
    // JSON. Half a second at 3 units per second takes 1.5 off.
    EXPECT_NEAR(s->localPosY, 8.0f - 1.5f, 0.06f);

    GameObject* b = Make(t, "B");
    Restore(b, saved);
    PortcullisMove* gate = b->FindChild("trap_portcullis_gate")->GetComponent<PortcullisMove>();
    EXPECT_TRUE(gate->falling);
    EXPECT_FLOAT_EQ(gate->velocity, 3.0f);
    // The timer is carried over too, because the move time also ends a fall; from zero, the
    // restored gate could fall for longer than the first.
    EXPECT_FLOAT_EQ(gate->moveTimer, s->moveTimer);
    Seconds(0.5);
    EXPECT_NEAR(gate->GetTransform().LocalPosition().y,
                a->FindChild("trap_portcullis_gate")->transform.LocalPosition().y, 1e-4f);

    // The gate is now smashed in the middle of its fall, and the restore onto a third tile must
    // bring it back switched off.
    a->FindChild("trap_portcullis_gate")->SetActive(false);
    GameObject* c = Make(t, "C");
    Restore(c, SaveTrapStates(Viz(a)));
    EXPECT_FALSE(c->FindChild("trap_portcullis_gate")->ActiveSelf());
}

}  // namespace
}  // namespace brv::traptest
