/*
 * Checks the Enter, Stay and Exit events that PhysicsWorld reports for bodies touching a trigger.
 * A test places bodies, calls Step and reads TriggerEvents, which holds the events of the latest
 * step alone, so they must be read before stepping again. A pair gives Enter on the first step it
 * touches, Stay on later ones and Exit once when it parts. Touching is judged on the real shapes,
 * and PhasesFor narrows the list to one body.
 */
#include "PhysicsTestShapes.h"
#include <gtest/gtest.h>

namespace brv {
namespace {
using namespace physics_test;

// Keeps one entry per event, so comparing with a list such as {kEnter} also catches a repeated or
// additional event. An empty result means the body reported nothing in the latest step.
std::vector<TriggerPhase> PhasesFor(const PhysicsWorld& world, BodyId other) {
    std::vector<TriggerPhase> phases;
    for (const TriggerEvent& e : world.TriggerEvents())
        if (e.other == other) phases.push_back(e.phase);
    return phases;
}

using Phases = std::vector<TriggerPhase>;
constexpr TriggerPhase kEnter = TriggerPhase::Enter;
constexpr TriggerPhase kStay = TriggerPhase::Stay;
constexpr TriggerPhase kExit = TriggerPhase::Exit;

// Which body the test moves: a static box, a kinematic box, or the trigger itself while a static
// box stands still. The same events are expected from all three.
enum class Mover { Static, Kinematic, TheTrigger };

class PhysicsTriggerPhases : public ::testing::TestWithParam<Mover> {};

TEST_P(PhysicsTriggerPhases, EnterOnceStayWhileInsideExitOnce) {
    PhysicsWorld world;
    BodyId zone = world.CreateStatic(Trigger(Box({2, 2, 2}, 0, 100)), {0, 0, 0}, kNoRotation);
    RigidBodyDesc kinematic;
    kinematic.kinematic = true;
    BodyId box = GetParam() == Mover::Kinematic
                     ? world.CreateRigidBody(Box({1, 1, 1}, 0, 7), kinematic, {-5, 0, 0}, kNoRotation)
                     : world.CreateStatic(Box({1, 1, 1}, 0, 7), {-5, 0, 0}, kNoRotation);
    struct Frame {
        float x;
        Phases expected;
    };
    // The box is 1 wide and the zone 2, so they overlap while x is less than 1.5 from the centre;
    // at 1.4 they still share 0.1. The frames run in order in one world, so each expectation
    // depends on the frames before it, and the last shows that a pair can enter again after its
    // exit.
    const Frame frames[] = {
        {-5, {}}, {-5, {}}, {0, {kEnter}}, {0, {kStay}}, {0.2f, {kStay}}, {1.4f, {kStay}}, {5, {kExit}}, {5, {}},
        {1.53f, {}},  // 0.03 from the face: bounding boxes overlap, shapes do not
        {0, {kEnter}},
    };
    int step = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("step " + std::to_string(step++));
        if (GetParam() == Mover::TheTrigger) {
            world.SetTransform(box, {0, 0, 0}, kNoRotation);
            // Moving the zone by -x gives the same offset between the two as moving the box by x,
            // so one table serves all movers.
            world.SetTransform(zone, {-f.x, 0, 0}, kNoRotation);
        } else {
            world.SetTransform(box, {f.x, 0, 0}, kNoRotation);
        }
        world.Step(kStep);
        EXPECT_EQ(PhasesFor(world, box), f.expected);
        for (const TriggerEvent& e : world.TriggerEvents()) {
            EXPECT_EQ(e.trigger, zone);
            EXPECT_EQ(e.triggerUser, 100u);
            EXPECT_EQ(e.otherUser, 7u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, PhysicsTriggerPhases, ::testing::Values(Mover::Static, Mover::Kinematic, Mover::TheTrigger),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param == Mover::Static      ? "Static"
                                                : info.param == Mover::Kinematic ? "Kinematic"
                                                                                 : "TheTrigger");
                         });

struct TouchCase {
    const char* name;
    glm::quat triggerRotation;
    ColliderDesc other;
    glm::vec3 position;
    glm::quat rotation;
    bool touches;
};

// In the first case the trigger's corner is 0.6 * 1.414 = 0.849 from the box's centre along its
// face normal, more than the half size of 0.5, yet the bounding boxes overlap from 0.893 to 1. In
// the turned trigger, the small box's nearest corner (0.75, 0.75) is 1.061 out along the diagonal,
// just past the face at 1.
TEST(PhysicsTrigger, BoundingBoxOverlapAloneDoesNotEnter) {
    // Every "false" case overlaps the trigger's bounding box without touching the shape.
    const TouchCase cases[] = {
        {"turned box beside a corner", kNoRotation, Box({1, 1, 1}), {1.6f, 0, 1.6f}, AroundY(45), false},
        {"turned box poking a face", kNoRotation, Box({1, 1, 1}), {1.6f, 0, 0}, AroundY(45), true},
        {"sphere near a corner", kNoRotation, Sphere(0.4f), {1.3f, 1.3f, 0}, kNoRotation, false},
        {"sphere on a corner", kNoRotation, Sphere(0.45f), {1.3f, 1.3f, 0}, kNoRotation, true},
        {"capsule near an edge", kNoRotation, Capsule(0.3f, 3), {1.25f, 0, 1.25f}, kNoRotation, false},
        {"capsule through a face", kNoRotation, Capsule(0.3f, 3), {1.2f, 0, 0}, kNoRotation, true},
        {"box in a turned trigger's corner", AroundY(45), Box({0.5f, 0.5f, 0.5f}), {1, 0, 1}, kNoRotation, false},
        {"box inside a turned trigger", AroundY(45), Box({0.5f, 0.5f, 0.5f}), {0.5f, 0, 0.5f}, kNoRotation, true},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.CreateStatic(Trigger(Box({2, 2, 2})), {0, 0, 0}, c.triggerRotation);
        BodyId other = world.CreateStatic(c.other, c.position, c.rotation);
        world.Step(kStep);
        // The second step turns Enter into Stay, so the check also covers a pair that goes on
        // touching without moving.
        world.Step(kStep);
        EXPECT_EQ(PhasesFor(world, other), c.touches ? Phases{kStay} : Phases{});
    }
}

TEST(PhysicsTrigger, FallingBodyEntersOnceAndStaysWhileAsleep) {
    PhysicsWorld world;
    world.CreateStatic(Box({10, 1, 10}), {0, -1.5f, 0}, kNoRotation);  // floor top at y = -1
    world.CreateStatic(Trigger(Box({2, 2, 2})), {0, 0, 0}, kNoRotation);
    BodyId ball = world.CreateRigidBody(Sphere(0.25f), RigidBodyDesc{}, {0, 3, 0}, kNoRotation);
    int enters = 0;
    int stays = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        world.Step(kStep);
        for (TriggerPhase p : PhasesFor(world, ball)) {
            enters += p == kEnter;
            stays += p == kStay;
            EXPECT_NE(p, kExit);
        }
    }
    EXPECT_EQ(enters, 1);
    // The ball rests at -1 + 0.25 = -0.75, inside the trigger. More than 240 of the 360 steps must
    // report Stay, so the events cannot depend on the ball still moving.
    EXPECT_GT(stays, 4 * 60);
    EXPECT_EQ(PhasesFor(world, ball), Phases{kStay});
    EXPECT_NEAR(PositionOf(world, ball).y, -0.75f, 0.02f);
}

TEST(PhysicsTrigger, PairsThatNeverReport) {
    struct Case {
        const char* name;
        bool otherIsTrigger;
        bool layersCollide;
    };
    const Case cases[] = {{"trigger and trigger", true, true}, {"layers that do not collide", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.CreateStatic(Trigger(Box({2, 2, 2}, 1)), {0, 0, 0}, kNoRotation);
        ColliderDesc other = Box({1, 1, 1}, 2);
        other.isTrigger = c.otherIsTrigger;
        world.CreateStatic(other, {0.5f, 0, 0}, kNoRotation);
        world.SetLayerCollision(1, 2, c.layersCollide);
        world.Step(kStep);
        EXPECT_TRUE(world.TriggerEvents().empty());
        // Flipping the matrix back on lets a plain collider in.
        world.SetLayerCollision(1, 2, true);
        // Neither body has moved since the last step, so the layer change alone must bring the
        // pair in. Two triggers still give nothing, as their layers collided all along.
        world.Step(kStep);
        EXPECT_EQ(world.TriggerEvents().size(), c.otherIsTrigger ? 0u : 1u);
    }
}

TEST(PhysicsTrigger, BodyLeavingTheWorldExitsOnTheNextStep) {
    PhysicsWorld world;
    BodyId zone = world.CreateStatic(Trigger(Box({4, 4, 4})), {0, 0, 0}, kNoRotation);
    BodyId doomed = world.CreateStatic(Box({1, 1, 1}, 0, 5), {0, 0, 0}, kNoRotation);
    BodyId hidden = world.CreateStatic(Box({1, 1, 1}, 0, 6), {1, 0, 0}, kNoRotation);
    world.Step(kStep);
    ASSERT_EQ(world.TriggerEvents().size(), 2u);

    world.Destroy(doomed);
    world.SetEnabled(hidden, false);
    BodyId reborn = world.CreateStatic(Box({1, 1, 1}, 0, 9), {0, 0, 0}, kNoRotation);  // takes doomed's slot
    // The two ids share an index and must still compare as different, or PhasesFor would mix the
    // Exit of one with the Enter of the other.
    ASSERT_EQ(reborn.index, doomed.index);
    world.Step(kStep);
    EXPECT_EQ(PhasesFor(world, doomed), Phases{kExit});
    EXPECT_EQ(PhasesFor(world, hidden), Phases{kExit});
    EXPECT_EQ(PhasesFor(world, reborn), Phases{kEnter});
    for (const TriggerEvent& e : world.TriggerEvents()) {
        // The Exit of a destroyed body still carries its own user value, 5, although its slot now
        // belongs to a body with 9.
        uint64_t expected = e.other == doomed ? 5u : e.other == hidden ? 6u : 9u;
        EXPECT_EQ(e.otherUser, expected);
    }
    world.Step(kStep);
    EXPECT_EQ(world.TriggerEvents().size(), 1u);  // reborn stays

    // A disabled trigger forgets silently and enters afresh when enabled again.
    world.SetEnabled(zone, false);
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEvents().empty());
    world.SetEnabled(zone, true);
    world.Step(kStep);
    EXPECT_EQ(PhasesFor(world, reborn), Phases{kEnter});
}

TEST(PhysicsTrigger, RescalingKeepsContactsWithoutExtraEvents) {
    PhysicsWorld world;
    BodyId zone = world.CreateStatic(Trigger(Box({2, 2, 2})), {0, 0, 0}, kNoRotation);
    BodyId box = world.CreateStatic(Box({1, 1, 1}), {1.2f, 0, 0}, kNoRotation);
    world.Step(kStep);
    ASSERT_EQ(PhasesFor(world, box), Phases{kEnter});
    // The zone's edge goes from x = 1 to 1.5 and the box's near side from 0.7 to 0.8. They overlap
    // before and after, so the step must report Stay and not an Exit with a new Enter.
    world.SetTransform(zone, {0, 0, 0}, kNoRotation, {1.5f, 1, 1});
    world.SetTransform(box, {1.2f, 0, 0}, kNoRotation, {0.8f, 0.8f, 0.8f});
    world.Step(kStep);
    EXPECT_EQ(PhasesFor(world, box), Phases{kStay});
    world.SetTransform(zone, {0, 0, 0}, kNoRotation, {0.5f, 1, 1});  // now 1 wide: 0.3 short of the box
    world.Step(kStep);
    EXPECT_EQ(PhasesFor(world, box), Phases{kExit});
}

}  // namespace
}  // namespace brv
