#include "TrapRig.h"

#include "dungeon/TileVisualization.h"
#include "hazards/traps/Pendulum.h"
#include "hazards/traps/TrapSnapshot.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

const nlohmann::json kPendulumTile = {
    {"name", "CONST_dungeon_straight_pendulum_01"},
    {"components", {{{"type", "TileVisualization"}, {"VizClass", "Trap"}, {"TrapList", {"Blade"}}}}},
    {"children",
     {{{"name", "Blade"},
       {"position", {0, 10, 0}},
       {"components",
        {{{"type", "Pendulum"}, {"AngularVelocity", 3.14159}, {"maxAngle", 60}},
         {{"type", "AudioSource"}, {"clip", "trap_pendulum"}},
         {{"type", "PlayTriggerSound"}}}}}}}};

class PendulumTest : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        library.Registry().Register<TileVisualization>("TileVisualization");
    }
    GameObject* SpawnTile() { return Spawn("Test/PendulumTile", kPendulumTile); }
    static Pendulum* BladeOf(GameObject* tile) { return tile->FindDescendant("Blade")->GetComponent<Pendulum>(); }
    int Whooshes() const {
        int n = 0;
        for (const PlayRecord& r : device.History()) n += r.bufferName == "trap_pendulum";
        return n;
    }
    // The blade's angle about z as the transform reads it, in (-180, 180].
    static float Angle(const Pendulum& p) {
        const float z = p.GetTransform().LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(PendulumTest, ItSwingsBetweenItsLimitsAndWhooshesEverySecondFromItsFirstPass) {
    GameObject* tile = SpawnTile();
    Pendulum* p = BladeOf(tile);
    float lo = 0.0f, hi = 0.0f;
    Frames(5);
    EXPECT_FALSE(p->PlaySoundScript.Get() == nullptr);
    for (int i = 0; i < 240; ++i) {
        Frame();
        lo = std::min(lo, Angle(*p));
        hi = std::max(hi, Angle(*p));
    }
    EXPECT_NEAR(lo, -60.0f, 1.0f);
    EXPECT_NEAR(hi, 60.0f, 1.0f);
    EXPECT_TRUE(p->SoundIsPlaying);
    // From its first pass on, once a second: four seconds in, three or four so far.
    EXPECT_GE(Whooshes(), 3);
    EXPECT_LE(Whooshes(), 5);
}

TEST_F(PendulumTest, ARestoredPhaseIsKeptInsteadOfANewOne) {
    GameObject* tile = SpawnTile();
    Frames(20);
    TileVisualization* viz = tile->GetComponent<TileVisualization>();
    const std::vector<TrapRecord> saved = SaveTrapStates(*viz);
    ASSERT_EQ(saved.size(), 1u);
    const PendulumState* s = std::get_if<PendulumState>(&saved[0]);
    ASSERT_NE(s, nullptr);
    const float angleThen = Angle(*BladeOf(tile));

    // A later run: the tile is taken afresh (a different instance from a different pool),
    // the records are loaded and applied, then it starts up as any spawned tile does.
    GameObject* other = Spawn("Test/PendulumTile", kPendulumTile, "Other");
    ASSERT_NE(other, tile);
    Pendulum* q = BladeOf(other);
    LoadTrapStates(*other->GetComponent<TileVisualization>(), saved);
    ApplyTrapStates(*other->GetComponent<TileVisualization>(), saved);
    EXPECT_TRUE(q->StateLoaded);
    Frame(1e-6);  // its start-up runs here; the swing hardly moves
    EXPECT_FALSE(q->StateLoaded);
    EXPECT_FLOAT_EQ(q->initialAngle, s->initAngle);
    EXPECT_NEAR(Angle(*q), angleThen, 0.01f);
    // And both swing on in step.
    Frames(30);
    BladeOf(tile)->Step(0.0f);
    EXPECT_NEAR(Angle(*q), Angle(*BladeOf(tile)), 0.5f);
}

TEST_F(PendulumTest, EachSpawnDrawsOnePhaseThatSwitchingOffAndOnKeeps) {
    GameObject* tile = SpawnTile();
    Pendulum* p = BladeOf(tile);
    std::vector<float> phases;
    for (int i = 0; i < 5; ++i) {
        const float drawn = p->initialAngle;
        EXPECT_GE(drawn, 0.0f);
        EXPECT_LE(drawn, 3.1416f);
        EXPECT_FLOAT_EQ(p->elapsedTime, 0.0f);  // from the start of its swing
        // Started, switched off and on again: no second draw from the run's stream.
        const RandomGenerator::State before = GameRandom().GetState();
        Frames(3);
        p->Object().SetActive(false);
        p->Object().SetActive(true);
        Frames(3);
        EXPECT_FLOAT_EQ(p->initialAngle, drawn);
        const RandomGenerator::State after = GameRandom().GetState();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(after.s[k], before.s[k]);
        phases.push_back(drawn);
        Despawn(tile);
        ASSERT_EQ(SpawnTile(), tile);
    }
    std::sort(phases.begin(), phases.end());
    EXPECT_EQ(std::unique(phases.begin(), phases.end()), phases.end());
}

TEST_F(PendulumTest, APendulumTakenFromThePoolAgainWhooshesAgain) {
    GameObject* tile = SpawnTile();
    Pendulum* p = BladeOf(tile);
    Seconds(2.0);
    ASSERT_TRUE(p->SoundIsPlaying);
    Despawn(tile);
    device.ClearHistory();
    Seconds(3.0);
    EXPECT_EQ(Whooshes(), 0);  // silent in the pool
    ASSERT_EQ(Spawn("Test/PendulumTile", kPendulumTile), tile);
    EXPECT_FALSE(p->SoundIsPlaying);
    Seconds(3.0);
    EXPECT_TRUE(p->SoundIsPlaying);
    // One repeating whoosh, not two: about one a second.
    EXPECT_GE(Whooshes(), 2);
    EXPECT_LE(Whooshes(), 4);
}

}  // namespace
}  // namespace brv::traptest
