/*
 * Checks how a jelly cube picks a lane, rolls there and holds a knight that dies in it. The first
 * tests use a cube alone in its own scene and write its lane, target and timer fields before
 * stepping it, so each decision or roll starts from a known state. The later ones take the prefab
 * from the fixture's pool, to cover what spawning, despawning and a knight's death do to the same
 * fields.
 */
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "hazards/critters/CritterFixture.h"
#include "hazards/critters/JellyCube.h"

#include <gtest/gtest.h>
#include <set>

namespace brv::testing {
namespace {

// A bare cube: no model, no knight; only its own rules.
struct BareCube {
    Scene scene;
    JellyCube* cube;
    BareCube() {
        // Lanes are local positions, so the cube needs a parent to be measured against.
        GameObject* parent = scene.CreateObject("Slot");
        cube = scene.CreateObject("Cube", parent)->AddComponent<JellyCube>();
        cube->ShiftSpeed = 6.4f;
    }
};

TEST(JellyCube, RollsOnlyTowardsLanesThatExist) {
    struct Case {
        Lane from;
        int chance;
        std::set<Lane> rollsTo;
    };
    const Case cases[] = {
        {Lane::Left, 100, {Lane::Middle}},
        {Lane::Right, 100, {Lane::Middle}},
        {Lane::Middle, 100, {Lane::Left, Lane::Right}},
        {Lane::Left, 0, {}},
        {Lane::Middle, 0, {}},
        {Lane::Right, 0, {}},
    };
    // A fixed seed makes the random lane choices the same on each run.
    SeedRandomStreams(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.from)) + " " + std::to_string(c.chance));
        BareCube b;
        b.cube->PercChanceToChangeLane = c.chance;
        std::set<Lane> seen;
        for (int decision = 0; decision < 200; ++decision) {
            // Puts the cube back at rest with its timer run out, so the next Step takes a new
            // decision instead of carrying on with the last roll.
            b.cube->CurrentLane = b.cube->NewLane = c.from;
            b.cube->isChangingLanes = false;
            b.cube->LaneChangeTimer = 0.0f;
            b.cube->Step(0.02f);
            if (b.cube->isChangingLanes) seen.insert(b.cube->NewLane);
        }
        // Comparing whole sets catches a lane that was never chosen as well as one that should not
        // have been.
        EXPECT_EQ(seen, c.rollsTo);
    }
}

TEST(JellyCube, ARollArrivesOnlyWithTimeGoingBy) {
    struct Case {
        float x, frameTime;
        bool arrives;
    };
    // Rolling from the middle to the left lane, at +3.2 on the parent's x.
    const Case cases[] = {
        {0.0f, 0.0f, false},
        {3.15f, 0.0f, false},  // within reach of the lane, but a still frame is no movement
        {3.15f, 0.02f, true},
        {0.0f, 0.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.frameTime));
        BareCube b;
        JellyCube& cube = *b.cube;
        cube.CurrentLane = Lane::Middle;
        cube.NewLane = Lane::Left;
        cube.targetPos = JellyCube::LanePosition(Lane::Left);
        cube.isChangingLanes = true;
        cube.GetTransform().SetLocalPosition({c.x, 0.0f, 0.0f});
        // Stepping stops on arrival, because a cube at rest would go on to its next lane decision.
        for (int i = 0; i < 10; ++i)
            if (cube.isChangingLanes) cube.Step(c.frameTime);
        EXPECT_EQ(!cube.isChangingLanes, c.arrives);
        EXPECT_EQ(cube.CurrentLane, c.arrives ? Lane::Left : Lane::Middle);
        // From 0 at 0.02 s a step, ten steps give 10 * 6.4 * 0.02 = 1.28, still short of the lane.
        // From 3.15 one step of 0.128 would pass 3.2, so the cube must end exactly on the lane.
        const float expected = c.arrives ? 3.2f : c.x + 10.0f * 6.4f * c.frameTime;
        EXPECT_NEAR(cube.GetTransform().LocalPosition().x, expected, 1e-4f);
    }
}

TEST(JellyCube, ItRollsOnlyInThePhysicsStep) {
    // Where the cube rolls decides where the knight can pass: frames that run no physics step
    // (a fast frame rate) must not move it.
    BareCube b;
    JellyCube& cube = *b.cube;
    cube.CurrentLane = Lane::Middle;
    cube.NewLane = Lane::Left;
    cube.targetPos = JellyCube::LanePosition(Lane::Left);
    cube.isChangingLanes = true;
    GameTime& time = b.scene.Time();
    int moves = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const float before = cube.GetTransform().LocalPosition().x;
        // BeginFrame tells how many physics steps are due. At 144 frames a second and 0.02 s a
        // step most frames have none, which is the case under test.
        const int steps = time.BeginFrame(1.0 / 144.0);
        for (int i = 0; i < steps; ++i) {
            time.BeginFixedStep();
            b.scene.FixedStep();
            time.EndFixedStep();
        }
        b.scene.UpdateStep();
        const bool moved = cube.GetTransform().LocalPosition().x != before;
        if (steps == 0) {
            EXPECT_FALSE(moved) << "frame " << frame;
        }
        moves += moved;
    }
    // Without this a cube that stood still throughout would pass. Twenty frames last about 0.139
    // s, enough for six steps.
    EXPECT_GT(moves, 3);
}

class JellyCubeGameTest : public CritterFixture {};

TEST_F(JellyCubeGameTest, ASpawnedCubeStandsInItsLastLaneAndRollsThereOnItsOwn) {
    GameObject* slot = Spawn("Prefabs/Critters/JellyCube", {700, 0, 700});
    JellyCube* cube = slot->GetComponent<JellyCube>();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->CurrentLane, Lane::Middle);
    EXPECT_EQ(cube->GetTransform().LocalPosition(), glm::vec3(0.0f));
    std::set<Lane> visited{cube->CurrentLane};
    for (int s = 0; s < 20; ++s) {
        Seconds(1.0);
        visited.insert(cube->CurrentLane);
    }
    EXPECT_GE(visited.size(), 2u);
    // Back in the pool and out again: the lane it was in, placed there, at rest.
    cube->isChangingLanes = true;
    SpawnPool& pool = *GetScene().Pools().Get(TestPool);
    // The cube goes back in the middle of a roll, so the checks below show that spawning clears
    // the roll and keeps the lane.
    pool.Despawn(slot);
    const Lane last = cube->CurrentLane;
    ASSERT_EQ(pool.Spawn("Prefabs/Critters/JellyCube", nullptr), slot);
    EXPECT_EQ(cube->CurrentLane, last);
    EXPECT_FALSE(cube->isChangingLanes);
    EXPECT_EQ(cube->GetTransform().LocalPosition(), JellyCube::LanePosition(last));
}

TEST_F(JellyCubeGameTest, AKnightThatDiesInTheCubeIsHeldBobbingInFrontOfItsMiddle) {
    GameObject* parent = GetScene().CreateObject("Slot");
    parent->transform.SetPosition(KnightAt() + 6.0f * KnightForward());
    parent->transform.SetRotation(LookRotation(-KnightForward()));  // facing the knight
    GameObject* o = Spawn("Prefabs/Critters/JellyCube", {0, 0, 0});
    o->SetParent(parent, false);
    JellyCube* cube = o->GetComponent<JellyCube>();
    Knight().Mode = CharacterMode::Run;
    Knight().Die(o);
    EXPECT_EQ(Knight().deathType, DeathType::JellyCube);
    EXPECT_TRUE(cube->CharacterTrapped);
    // The parent faces the knight, so half a unit along its forward is on the knight's side of the
    // cube.
    const glm::vec3 held = cube->GetTransform().Position() + 0.5f * parent->transform.Forward();
    EXPECT_LT(glm::distance(KnightAt(), held), 1e-4f);
    cube->Step(0.5f);
    // The bob starts from zero, so it is measured against the held height: 0.12 * sin(0.625) is
    // about 0.07 after half a second.
    EXPECT_NEAR(KnightAt().y - held.y, 0.12f * std::sin(1.25f * 0.5f), 1e-3f);  // and a little rocking
}

}  // namespace
}  // namespace brv::testing
