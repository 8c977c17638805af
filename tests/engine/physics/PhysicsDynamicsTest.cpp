/*
 * Drives PhysicsWorld directly to check how rigid bodies move: falling, forces, explosions, layer
 * filtering, fast bodies, waking, kinematic motion and repeatability. Each case builds a fresh
 * world, so no state carries over, then creates bodies, steps the world and reads positions or
 * velocities back. Expected values are worked out by hand from simple mechanics, and the
 * tolerances leave room for integration and contact error.
 */
#include "PhysicsTestShapes.h"
#include <gtest/gtest.h>
#include <cstring>

namespace brv {
namespace {
using namespace physics_test;

// With gravity off, a test's own push is what changes the velocity. Fields not set here keep their
// defaults.
RigidBodyDesc Weightless(float mass = 1.0f) {
    RigidBodyDesc d;
    d.mass = mass;
    d.useGravity = false;
    d.angularDrag = 0.0f;
    return d;
}

BodyId Floor(PhysicsWorld& world, int layer = 0) {
    return world.CreateStatic(Box({20, 1, 20}, layer), {0, -0.5f, 0}, kNoRotation);  // top at y = 0
}

struct LandCase {
    const char* name;
    ColliderDesc collider;
    // Height of the body's centre at rest, not of its underside: the sphere's radius, half the
    // box's side, and 1.0 for the capsule because its height of 2 includes the round ends.
    float restingY;
};

TEST(PhysicsDynamics, BodiesFallUnderGravityAndLandOnAStaticBox) {
    const LandCase cases[] = {
        {"sphere", Sphere(0.5f), 0.5f},
        {"box", Box({1, 1, 1}), 0.5f},
        {"standing capsule", Capsule(0.3f, 2), 1.0f},
    };
    for (const LandCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        Floor(world);
        BodyId body = world.CreateRigidBody(c.collider, RigidBodyDesc{}, {0, 5 + c.restingY, 0}, kNoRotation);
        // This is 30 steps. The formula gives a drop of 1.226 m, while semi-implicit Euler gives
        // 9.81 / 3600 * (30 * 31 / 2) = 1.267 m, so the 0.1 tolerance has to cover about 0.04.
        StepFor(world, 0.5f);
        // Free fall: y = y0 - g t^2 / 2 (semi-implicit Euler is a step ahead).
        EXPECT_NEAR(PositionOf(world, body).y, 5 + c.restingY - 0.5f * 9.81f * 0.25f, 0.1f);
        EXPECT_NEAR(world.GetVelocity(body).y, -9.81f * 0.5f, 0.05f);
        // The 5 m fall takes about 1 s in total, which leaves roughly 2.5 s for the body to settle
        // before position and speed are checked.
        StepFor(world, 3.0f);
        EXPECT_NEAR(PositionOf(world, body).y, c.restingY, 0.03f);
        EXPECT_LT(glm::length(world.GetVelocity(body)), 0.05f);
    }
}

TEST(PhysicsDynamics, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        // Force gives F * dt / m = 10 * 0.1 / 2 = 0.5. Acceleration leaves out the mass (1.0),
        // Impulse leaves out the time (10 / 2 = 5) and VelocityChange leaves out both (10).
        float expectedSpeed;  // after one 0.1 s step, mass 2, force 10
    };
    const Case cases[] = {
        {ForceMode::Force, 0.5f}, {ForceMode::Acceleration, 1.0f}, {ForceMode::Impulse, 5.0f}, {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsWorld world;
        BodyId body = world.CreateRigidBody(Sphere(0.5f), Weightless(2.0f), {0, 0, 0}, kNoRotation);
        world.AddForce(body, {10, 0, 0}, c.mode);
        world.Step(0.1f);
        EXPECT_NEAR(world.GetVelocity(body).x, c.expectedSpeed, 1e-4f);
        world.Step(0.1f);  // forces last one step only
        EXPECT_NEAR(world.GetVelocity(body).x, c.expectedSpeed, 1e-4f);
    }
}

TEST(PhysicsDynamics, ExplosionPushesAwayFromItsCentreAndFadesWithDistance) {
    struct Case {
        const char* name;
        glm::vec3 position;
        float upwards;
        // The push fades linearly, 10 * (1 - d / 4), with d measured to the body's centre: 7.5 at
        // 1 m, 5 at 2 m, 2.5 at 3 m. An upwards value of 1 aims the push as if the blast sat 1 m
        // lower, giving direction (3, 1, 0), but its strength still follows the real distance of
        // 3.
        glm::vec3 expectedVelocity;  // force 10 impulse, radius 4, mass 1
    };
    const Case cases[] = {
        {"near", {1, 0, 0}, 0, {7.5f, 0, 0}},
        {"halfway", {0, 0, -2}, 0, {0, 0, -5}},
        {"far", {3, 0, 0}, 0, {2.5f, 0, 0}},
        {"outside the radius", {0, 5, 0}, 0, {0, 0, 0}},
        {"upwards modifier lifts", {3, 0, 0}, 1, glm::normalize(glm::vec3(3, 1, 0)) * 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyId body = world.CreateRigidBody(Sphere(0.2f), Weightless(), c.position, kNoRotation);
        world.AddExplosionForce(body, 10, {0, 0, 0}, 4, c.upwards, ForceMode::Impulse);
        // Read without a Step in between, so the impulse has to show in the velocity at once.
        EXPECT_NEAR(glm::length(world.GetVelocity(body) - c.expectedVelocity), 0.0f, 1e-4f);
    }
}

TEST(PhysicsDynamics, LayerMatrixStopsTwoLayersColliding) {
    struct Case {
        const char* name;
        bool cutBeforeLanding;
    };
    for (const Case& c : {Case{"cut from the start", true}, Case{"cut while resting", false}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        Floor(world, 4);
        world.CreateStatic(Box({20, 1, 20}, 5), {0, -10.5f, 0}, kNoRotation);  // a lower floor on another layer
        BodyId ball = world.CreateRigidBody(Sphere(0.5f, 3), RigidBodyDesc{}, {0, 2, 0}, kNoRotation);
        // Only layers 3 and 4 are separated, so the ball must drop through the upper floor and
        // still land on the lower one, whose top is at -10. Its centre then rests at -9.5.
        if (c.cutBeforeLanding) world.SetLayerCollision(3, 4, false);
        StepFor(world, 4.0f);  // long enough to fall asleep when resting
        if (!c.cutBeforeLanding) {
            EXPECT_NEAR(PositionOf(world, ball).y, 0.5f, 0.03f);
            // The layers are passed in the other order than above, because the matrix must be
            // symmetric. The change also has to wake a ball that has gone to sleep on the floor.
            world.SetLayerCollision(4, 3, false);
            // Falling the 10 m from 0.5 to -9.5 takes about 1.43 s, so 2 s include the landing.
            StepFor(world, 2.0f);
        }
        EXPECT_FALSE(world.GetLayerCollision(3, 4));
        EXPECT_FALSE(world.GetLayerCollision(4, 3));
        EXPECT_TRUE(world.GetLayerCollision(3, 5));
        EXPECT_NEAR(PositionOf(world, ball).y, -9.5f, 0.03f);
    }
}

TEST(PhysicsDynamics, ContinuousCollisionStopsFastBodiesAtThinWalls) {
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        PhysicsWorld world;
        world.CreateStatic(Box({0.05f, 4, 4}), {5, 0, 0}, kNoRotation);
        RigidBodyDesc desc = Weightless();
        desc.continuousCollision = continuous;
        BodyId bullet = world.CreateRigidBody(Sphere(0.1f), desc, {0, 0, 0}, kNoRotation);
        // Discrete steps put the centre at x = 4 and then x = 8. With a radius of 0.1 the ball
        // never overlaps the wall, which spans 4.975 to 5.025, at the end of a step.
        world.SetVelocity(bullet, {240, 0, 0});  // 4 m a step
        StepFor(world, 0.5f);
        // The discrete run must tunnel through. If it were stopped too, the continuous run would
        // prove nothing.
        EXPECT_EQ(PositionOf(world, bullet).x < 5, continuous);
    }
}

TEST(PhysicsDynamics, SleepingBodiesWakeWhenTheirWorldChanges) {
    struct Case {
        const char* name;
        void (*change)(PhysicsWorld&, BodyId floor);
        // Only the sign matters: it says which way the ball must travel from the origin's height.
        float expectedY;
    };
    const Case cases[] = {
        {"floor destroyed", [](PhysicsWorld& w, BodyId f) { w.Destroy(f); }, -5},
        {"floor disabled", [](PhysicsWorld& w, BodyId f) { w.SetEnabled(f, false); }, -5},
        {"floor moved away", [](PhysicsWorld& w, BodyId f) { w.SetTransform(f, {100, -0.5f, 0}, kNoRotation); }, -5},
        {"gravity flipped", [](PhysicsWorld& w, BodyId) { w.SetGravity({0, 9.81f, 0}); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyId floor = Floor(world);
        BodyId ball = world.CreateRigidBody(Sphere(0.5f), RigidBodyDesc{}, {0, 0.5f, 0}, kNoRotation);
        // Long enough for the ball to settle and fall asleep before its support or gravity
        // changes.
        StepFor(world, 5.0f);
        ASSERT_NEAR(PositionOf(world, ball).y, 0.5f, 0.03f);
        c.change(world, floor);
        StepFor(world, 1.0f);
        // One second of free motion covers about 4.9 m, so 3 m tells a woken ball from one that
        // hangs in the air. The product below is positive only if it went the expected way.
        EXPECT_GT(std::abs(PositionOf(world, ball).y - 0.5f), 3.0f);
        EXPECT_GT(PositionOf(world, ball).y * c.expectedY, 0.0f);
    }
}

TEST(PhysicsDynamics, KinematicBodiesFollowSetTransformAndPush) {
    PhysicsWorld world;
    Floor(world);
    RigidBodyDesc kinematic;
    kinematic.kinematic = true;
    BodyId paddle = world.CreateRigidBody(Box({1, 1, 4}), kinematic, {-3, 0.5f, 0}, kNoRotation);
    BodyId ball = world.CreateRigidBody(Sphere(0.5f), RigidBodyDesc{}, {0, 0.5f, 0}, kNoRotation);
    world.AddForce(paddle, {0, 1000, 0}, ForceMode::Impulse);  // ignored
    // The paddle advances 0.05 m a step and ends at x = -0.05 with its front face at 0.45. That
    // face reaches the ball's near side at -0.5 around i = 40, so the ball has to be pushed ahead.
    for (int i = 0; i < 60; ++i) {
        world.SetTransform(paddle, {-3 + 0.05f * float(i), 0.5f, 0}, kNoRotation);
        world.Step(kStep);
    }
    EXPECT_NEAR(PositionOf(world, paddle).y, 0.5f, 1e-5f);
    EXPECT_GT(PositionOf(world, ball).x, 0.5f);

    // Back to a rigid body: it falls off the floor's edge like anything else.
    world.SetKinematic(paddle, false);
    // The floor ends at x = 10, so nothing lies below x = 30 and the body must drop past y = 0.
    world.SetTransform(paddle, {30, 5, 0}, kNoRotation);
    StepFor(world, 1.5f);
    EXPECT_LT(PositionOf(world, paddle).y, 0.0f);
}

TEST(PhysicsDynamics, SameInputsGiveBitIdenticalResults) {
    auto run = [] {
        PhysicsWorld world;
        Floor(world);
        // Puts a trigger around the foot of the pile so that the event count is part of the
        // comparison.
        world.CreateStatic(Trigger(Box({3, 3, 3})), {0, 1.5f, 0}, kNoRotation);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 12; ++i) {
            ColliderDesc shape = i % 3 == 0 ? Box({0.8f, 0.8f, 0.8f}) : i % 3 == 1 ? Sphere(0.4f) : Capsule(0.3f, 1.2f);
            bodies.push_back(world.CreateRigidBody(shape, RigidBodyDesc{}, {0.3f * float(i % 4), 1.0f + float(i), 0.2f * float(i % 3)},
                                                   AroundY(17.0f * float(i))));
            world.SetVelocity(bodies.back(), {0.5f * float(i % 5) - 1, 0, 0.3f * float(i % 2)});
        }
        std::vector<float> trace;
        size_t events = 0;
        for (int step = 0; step < 180; ++step) {
            if (step == 30) world.AddExplosionForce(bodies[3], 50, {0, 0, 0}, 10, 1, ForceMode::Impulse);
            world.Step(kStep);
            // Added up after each step, since the list holds the events of the latest step only.
            events += world.TriggerEvents().size();
        }
        for (BodyId id : bodies) {
            glm::vec3 p;
            glm::quat r;
            world.GetTransform(id, p, r);
            trace.insert(trace.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
        }
        trace.push_back(float(events));
        return trace;
    };
    std::vector<float> a = run();
    std::vector<float> b = run();
    // The sizes must match first, or memcmp could read past the end of the shorter trace.
    ASSERT_EQ(a.size(), b.size());
    // Compares bits rather than values, so even 0 and -0 count as different. Each trace holds 12 *
    // 7 pose numbers plus the event count.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace brv
