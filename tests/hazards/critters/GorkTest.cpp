/*
 * Checks how a gork patrols, notices the knight and charges. The two patrol tests spawn one
 * through the fixture, let whole frames run and compare its transform and patrol indices with its
 * spline. The two charge tests write its state and target straight into its fields and call
 * PhysicsStep by hand, so the result hangs on those fields, the knight's mode and the floor laid
 * below.
 */
#include "core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "hazards/critters/CritterFixture.h"
#include "treasure/Spline.h"

namespace brv::testing {
namespace {

class GorkTest : public CritterFixture {
protected:
    // A level floor (top at `top`) under a spot far from the dungeon.
    void Floor(glm::vec3 centre, float top) {
        GameObject* floor = GetScene().CreateObject("TestFloor");
        floor->SetLayer(Layers::Floor);
        // The box is one unit thick and centred half a unit below `top`, so its upper face lies at
        // `top`: for -0.3 the box spans -1.3 to -0.3.
        floor->transform.SetPosition({centre.x, top - 0.5f, centre.z});
        Collider* c = floor->AddComponent<Collider>();
        c->size = {20.0f, 1.0f, 20.0f};
        c->Refresh();
        // The charge test runs no frame between laying the floor and stepping the gork, so the new
        // box is handed to the physics scene here.
        GetScene().Physics().SyncTransforms();
    }
};

// Five units from the standing knight: well inside any alert range.
TEST_F(GorkTest, WithoutAPatrolLoopItNeverMovesNorAlerts) {
    struct Case {
        int nodes;  // -1: no spline; 1: a spline that maps nothing
        bool patrols;
    };
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{4, true}}) {
        SCOPED_TRACE(c.nodes);
        Gork* gork = SpawnGork(KnightAt() + glm::vec3(5.0f, 0.0f, 0.0f), c.nodes);
        ASSERT_NE(gork, nullptr);
        EXPECT_EQ(gork->Patrol() != nullptr, c.patrols);
        const glm::vec3 start = gork->GetTransform().Position();
        const glm::quat facing = gork->GetTransform().Rotation();
        Seconds(2.0);
        EXPECT_EQ(gork->target.Get() == &KnightModel(), c.patrols);  // it noticed the knight
        if (!c.patrols) {
            EXPECT_EQ(gork->GetTransform().Position(), start);
            EXPECT_EQ(gork->GetTransform().Rotation(), facing);
            EXPECT_EQ(gork->CurrentState, CritterState::Wandering);
        }
        // The next case spawns at the same spot, so this gork is switched off together with its
        // parent.
        gork->Object().Parent()->SetActive(false);
    }
}

TEST_F(GorkTest, ItWalksItsLoopPointAfterPointAndRoundAgain) {
    Gork* gork = SpawnGork({600, 0, 600}, 4);  // far beyond the knight's notice
    ASSERT_NE(gork, nullptr);
    const Spline* spline = gork->Patrol();
    ASSERT_NE(spline, nullptr);
    const int points = int(spline->Mapping.size());
    ASSERT_GT(points, 3);
    EXPECT_EQ(gork->nextPatrolPoint, (gork->currentPatrolPoint + 1) % points);
    EXPECT_LT(glm::distance(gork->GetTransform().Position(),
                            spline->WorldSpacePositionForMapping(size_t(gork->currentPatrolPoint))),
              0.001f);
    int reached = 0, last = gork->currentPatrolPoint;
    bool wrapped = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        if (gork->currentPatrolPoint != last) {
            // Looking after each frame turns a skipped point into a failure. With 5 points, 4 must
            // be followed by (4 + 1) % 5 = 0.
            ASSERT_EQ(gork->currentPatrolPoint, (last + 1) % points);
            wrapped = wrapped || gork->currentPatrolPoint == 0;
            last = gork->currentPatrolPoint;
            ++reached;
        }
        // Always on the segment it walks.
        const glm::vec3 a = spline->WorldSpacePositionForMapping(size_t(gork->currentPatrolPoint));
        const glm::vec3 b = spline->WorldSpacePositionForMapping(size_t(gork->nextPatrolPoint));
        const glm::vec3 p = gork->GetTransform().Position();
        // Projects p onto the segment and clamps to its ends, so overshoot counts as distance.
        // With a at 0, b at 4 and p at 5 on one axis, 20 / 16 = 1.25 becomes 1 and p is 1 unit
        // off.
        const float along = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        ASSERT_LT(glm::distance(p, a + along * (b - a)), 0.05f);
    }
    EXPECT_GT(reached, points);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(gork->CurrentState, CritterState::Wandering);
    EXPECT_TRUE(gork->charAnimation->IsPlaying("patrol"));
}

// Charging: only a level floor ahead carries it; elsewhere it turns to the knight and stays.
TEST_F(GorkTest, ItChargesOnlyOverALevelFloor) {
    struct Case {
        const char* what;
        bool floor;
        float top;
        bool moves;
    };
    const Case cases[] = {
        {"level floor", true, 0.0f, true},
        {"ledge", false, 0.0f, false},
        {"step down", true, -0.3f, false},
        {"step up", true, 0.1f, false},
    };
    Knight().Mode = CharacterMode::Run;  // standing still, but running as far as the gork asks
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 at(800.0f + 100.0f * float(n++), 0.0f, 800.0f);
        if (c.floor) Floor(at, c.top);
        Gork* gork = SpawnGork(at, 4);
        ASSERT_NE(gork, nullptr);
        // A spawned gork stands on a point of its loop, as the patrol test checks, so it is moved
        // back over the middle of the floor.
        gork->GetTransform().SetPosition(at);
        gork->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // facing away from the knight
        gork->CurrentState = CritterState::Attacking;
        gork->CurrentSpeed = 8.0f;  // as the alert leaves it
        gork->target = &KnightModel();
        const glm::vec3 toKnight = glm::normalize(glm::vec3(KnightAt().x - at.x, 0.0f, KnightAt().z - at.z));
        const float facingBefore = glm::dot(gork->GetTransform().Forward(), toKnight);
        // Twenty steps make 0.4 s, about 3.2 units at speed 8: well past the 0.5 that counts as
        // moving, yet within the 10 units the floor reaches from its middle.
        for (int i = 0; i < 20; ++i) gork->PhysicsStep(0.02f);
        EXPECT_EQ(glm::distance(gork->GetTransform().Position(), at) > 0.5f, c.moves);
        EXPECT_GT(glm::dot(gork->GetTransform().Forward(), toKnight), facingBefore + 0.5f);
        EXPECT_EQ(gork->CurrentState, CritterState::Attacking);
    }
}

TEST_F(GorkTest, AKnightThatStopsRunningEndsTheCharge) {
    Gork* gork = SpawnGork({900, 0, 500}, 4);
    ASSERT_NE(gork, nullptr);
    gork->CurrentState = CritterState::Attacking;
    gork->target = &KnightModel();
    Knight().Mode = CharacterMode::Hold;
    gork->PhysicsStep(0.02f);
    EXPECT_EQ(gork->CurrentState, CritterState::None);
    // Taken after the step that ended the charge: that step may still move the gork, but the next
    // one must leave it exactly in place.
    const glm::vec3 at = gork->GetTransform().Position();
    const glm::quat facing = gork->GetTransform().Rotation();
    gork->PhysicsStep(0.02f);
    EXPECT_EQ(gork->GetTransform().Position(), at);
    EXPECT_EQ(gork->GetTransform().Rotation(), facing);
}

}  // namespace
}  // namespace brv::testing
