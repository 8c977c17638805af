/*
 * Checks the spatial queries of PhysicsWorld: rays, sphere and capsule sweeps, overlap tests and
 * penetration depth. The worlds are small and their faces sit at easily computed places, so the
 * body, distance, normal or point that comes back can be compared with numbers worked out by hand.
 * Layer masks select by bit, 1u << layer, and triggers are left out unless the query's last
 * argument asks for them. No test steps the world, so a query has to see bodies as soon as they
 * are created, moved, enabled or disabled.
 */
#include "PhysicsTestShapes.h"
#include <gtest/gtest.h>
#include <limits>

namespace brv {
namespace {
using namespace physics_test;

// Two walls and a trigger straight ahead (+z) of a standing capsule at the origin.
class PhysicsCastTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so bodies added by one test are gone in
    // the next. The world must stay declared above the ids, since members initialise in
    // declaration order and the initialisers below call it.
    PhysicsWorld world;
    // Box takes full side lengths, then the layer and the user value. A depth of 1 centred on z =
    // 3 puts the near face at 2.5; likewise 5.5 for farWall and 1.0 for trigger.
    BodyId nearWall = world.CreateStatic(Box({4, 4, 1}, 1, 11), {0, 0, 3}, kNoRotation);
    BodyId farWall = world.CreateStatic(Box({4, 4, 1}, 2, 22), {0, 0, 6}, kNoRotation);
    BodyId trigger = world.CreateStatic(Trigger(Box({4, 4, 1}, 1, 33)), {0, 0, 1.5f}, kNoRotation);
    // Shares nearWall's layer and starts at z = 0.5, but spans x from 4.5 to 5.5, so a cast that
    // ignored sideways position would report it first.
    BodyId offPath = world.CreateStatic(Box({1, 1, 1}, 1), {5, 0, 1}, kNoRotation);

    // Centres of the capsule's end spheres, not its tips: with the radius of 0.25 it reaches from
    // y = -0.75 to 0.75.
    static constexpr glm::vec3 kBottom{0, -0.5f, 0};
    static constexpr glm::vec3 kTop{0, 0.5f, 0};
    static constexpr float kRadius = 0.25f;
};

struct CastCase {
    const char* name;
    uint32_t mask;
    bool hitTriggers;
    float maxDistance;
    int expected;  // 0 none, 1 near wall, 2 far wall, 3 trigger
    float distance;
};

TEST_F(PhysicsCastTest, CapsuleCastReturnsTheNearestBodyOfTheMask) {
    // The expected distance is how far the capsule travels before contact: near face 2.5 less
    // radius 0.25 gives 2.25. That is why a limit of 2.0 finds nothing.
    const CastCase cases[] = {
        {"near layer only", 1u << 1, false, 20, 1, 2.25f},
        {"far layer skips the nearer wall", 1u << 2, false, 20, 2, 5.25f},
        {"both layers take the nearer", (1u << 1) | (1u << 2), false, 20, 1, 2.25f},
        {"triggers when asked", 1u << 1, true, 20, 3, 0.75f},
        {"trigger on another layer", 1u << 2, true, 20, 2, 5.25f},
        {"empty layer", 1u << 3, false, 20, 0, 0},
        {"too short", 1u << 1, false, 2.0f, 0, 0},
    };
    // Both arrays are indexed by CastCase::expected, so their order must match its numbering. Slot
    // 0 is not read, because a case that expects no hit leaves the loop body first.
    const BodyId bodies[] = {BodyId{}, nearWall, farWall, trigger};
    const uint64_t users[] = {0, 11, 22, 33};
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Hit> hit = world.CapsuleCast(kBottom, kTop, kRadius, {0, 0, 1}, c.maxDistance, c.mask, c.hitTriggers);
        ASSERT_EQ(hit.has_value(), c.expected != 0);
        if (!hit) continue;
        EXPECT_EQ(hit->body, bodies[c.expected]);
        EXPECT_EQ(hit->userData, users[c.expected]);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance + kRadius, 0.02f);  // on the wall's near face
    }
}

TEST_F(PhysicsCastTest, ShapeCastsAgreeWithTheRay) {
    // A ray and a thin sphere along the same line must see the same wall at the same place.
    std::optional<Hit> ray = world.Raycast({0, 0, 0}, {0, 0, 2}, 20, 1u << 2);
    // The direction has length 2, yet distances are expected in world units: 5.5 for the ray and
    // 5.5 - 0.01 = 5.49 for the sphere. Measured in multiples of the direction, the ray would give
    // 2.75.
    std::optional<Hit> sphere = world.SphereCast({0, 0, 0}, 0.01f, {0, 0, 2}, 20, 1u << 2);
    ASSERT_TRUE(ray && sphere);
    EXPECT_EQ(ray->body, farWall);
    EXPECT_NEAR(ray->distance, 5.5f, 1e-3f);
    EXPECT_EQ(sphere->body, farWall);
    EXPECT_NEAR(sphere->distance, 5.49f, 0.02f);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << 1).value().body, nearWall);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, 1u << 1, true).value().body, trigger);
}

TEST_F(PhysicsCastTest, CastAllListsEveryBodyOnceNearestFirst) {
    // Spans x from 0.2 to 0.8, so the capsule of radius 0.25 starts 0.05 deep in it. Being touched
    // at the start counts as a hit at distance 0, which sorts first.
    BodyId touching = world.CreateStatic(Box({0.6f, 0.6f, 0.6f}, 2), {0.5f, 0, 0}, kNoRotation);  // overlaps the start
    BodyId behind = world.CreateStatic(Box({4, 4, 1}, 1), {0, 0, 9}, kNoRotation);
    // Creation order would give near, far, touching, behind, so only sorting by distance yields
    // the expected list. The trigger lies in the path too but is not asked for.
    std::vector<Hit> hits = world.CapsuleCastAll(kBottom, kTop, kRadius, {0, 0, 1}, 20, (1u << 1) | (1u << 2));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].body, touching);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].body, nearWall);
    EXPECT_NEAR(hits[1].distance, 2.25f, 0.02f);
    EXPECT_EQ(hits[2].body, farWall);
    EXPECT_NEAR(hits[2].distance, 5.25f, 0.02f);
    EXPECT_EQ(hits[3].body, behind);
    EXPECT_NEAR(hits[3].distance, 8.25f, 0.02f);
}

// A 2 x 2 x 2 box at the origin; probes sit to its +x side.
struct OverlapCase {
    const char* name;
    float probeX;
    float radius;
    glm::vec3 direction;
    float maxDistance;
    bool hit;
};

TEST(PhysicsSweepStart, ZeroLengthSweepsAreOverlapTestsAndStartOverlapsReportAtZero) {
    PhysicsWorld world;
    BodyId box = world.CreateStatic(Box({2, 2, 2}), {0, 0, 0}, kNoRotation);
    // Its face at x = 5.5 is within reach of the case that sweeps 10 units away from the box,
    // which must still return the box at 0 and not this wall.
    world.CreateStatic(Box({1, 4, 4}), {6, 0, 0}, kNoRotation);  // a wall further along +x
    // The box's +x face is at 1. A probe at 1.2 with radius 0.5 reaches down to 0.7 and overlaps,
    // one at 2.0 stops at 1.5 and is clear, and one at 1.5 ends exactly on the face, which counts
    // as touching.
    const OverlapCase cases[] = {
        {"zero direction, overlapping", 1.2f, 0.5f, {0, 0, 0}, 5, true},
        {"zero distance, overlapping", 1.2f, 0.5f, {1, 0, 0}, 0, true},
        {"negative distance, overlapping", 1.2f, 0.5f, {1, 0, 0}, -3, true},
        {"zero direction, clear", 2.0f, 0.5f, {0, 0, 0}, 5, false},
        {"zero distance, clear", 2.0f, 0.5f, {1, 0, 0}, 0, false},
        {"sweeping into it", 1.2f, 0.5f, {-1, 0, 0}, 5, true},
        {"sweeping away still reports it", 1.2f, 0.5f, {1, 0, 0}, 10, true},
        {"just touching", 1.5f, 0.5f, {0, 0, 1}, 5, true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 centre(c.probeX, 0, 0);
        std::optional<Hit> hits[] = {
            world.SphereCast(centre, c.radius, c.direction, c.maxDistance, kAllLayers),
            world.CapsuleCast(centre - glm::vec3(0, 0.3f, 0), centre + glm::vec3(0, 0.3f, 0), c.radius, c.direction,
                              c.maxDistance, kAllLayers),
        };
        for (const std::optional<Hit>& hit : hits) {
            ASSERT_EQ(hit.has_value(), c.hit);
            if (!hit) continue;
            EXPECT_EQ(hit->body, box);
            EXPECT_EQ(hit->distance, 0.0f);
            EXPECT_NEAR(hit->normal.x, 1.0f, 1e-3f);  // the box's +x face, towards the probe
            EXPECT_NEAR(hit->point.x, 1.0f, 0.01f);
        }
    }
}

// Both probes lie wholly within the box, the sphere from x = 0.3 to 0.7, so they cross no face,
// and the hit must come from the volume.
TEST(PhysicsSweepStart, ProbeBuriedInsideABodyStillHitsIt) {
    PhysicsWorld world;
    BodyId box = world.CreateStatic(Box({2, 2, 2}), {0, 0, 0}, kNoRotation);
    std::optional<Hit> sphere = world.SphereCast({0.5f, 0, 0}, 0.2f, {1, 0, 0}, 5, kAllLayers);
    std::optional<Hit> capsule = world.CapsuleCast({0.5f, -0.2f, 0}, {0.5f, 0.2f, 0}, 0.2f, {0, 0, 1}, 5, kAllLayers);
    ASSERT_TRUE(sphere && capsule);
    EXPECT_EQ(sphere->body, box);
    EXPECT_EQ(sphere->distance, 0.0f);
    EXPECT_EQ(capsule->body, box);
    EXPECT_EQ(capsule->distance, 0.0f);
}

struct ProbeCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool touches;
};

TEST(PhysicsOverlap, OnlyRealContactCountsNotBoundingBoxes) {
    PhysicsWorld world;
    BodyId box = world.CreateStatic(Box({2, 2, 2}), {0, 0, 0}, kNoRotation);
    BodyId turned = world.CreateStatic(Box({2, 2, 2}), {10, 0, 0}, AroundY(45));  // corners reach x = 10 +- 1.414
    // The turned box's faces are 1 from its centre along the diagonals. Offset (1.1, 1.1) is 1.556
    // out, so 0.556 from the face and beyond the radius of 0.3; offset (0.8, 0.8) is 1.131 out,
    // only 0.131 from it.
    const ProbeCase cases[] = {
        {"face", {1.3f, 0, 0}, 0.35f, true},
        {"near a corner, inside its box", {1.3f, 1.3f, 0}, 0.4f, false},  // 0.424 from the edge
        {"at a corner", {1.3f, 1.3f, 0}, 0.45f, true},
        {"in the bounding box of a turned box", {11.1f, 0, 1.1f}, 0.3f, false},
        {"on the turned box's face", {10.8f, 0, 0.8f}, 0.3f, true},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BodyId> found = world.OverlapSphere(c.centre, c.radius, kAllLayers);
        ASSERT_EQ(found.size(), c.touches ? 1u : 0u);
        if (c.touches) {
            EXPECT_TRUE(found[0] == box || found[0] == turned);
        }
    }
}

TEST(PhysicsOverlap, MasksTriggersAndDisabledBodies) {
    PhysicsWorld world;
    BodyId floor = world.CreateStatic(Box({4, 1, 4}, 3), {0, -0.5f, 0}, kNoRotation);
    BodyId zone = world.CreateStatic(Trigger(Box({4, 4, 4}, 3)), {0, 0, 0}, kNoRotation);
    BodyId ball = world.CreateRigidBody(Sphere(0.5f, 4), RigidBodyDesc{}, {0, 0.6f, 0}, kNoRotation);
    // The capsule lies along x at y = 0.3 with radius 0.35, so it dips 0.05 below the floor's top
    // at 0 and reaches up to 0.65, past the ball's underside at 0.1.
    auto overlap = [&](uint32_t mask, bool triggers) {
        return world.OverlapCapsule({-1, 0.3f, 0}, {1, 0.3f, 0}, 0.35f, mask, triggers);
    };
    // Vector equality compares order as well, so the ids are expected in the order the bodies were
    // created.
    EXPECT_EQ(overlap(kAllLayers, false), (std::vector<BodyId>{floor, ball}));
    EXPECT_EQ(overlap(kAllLayers, true), (std::vector<BodyId>{floor, zone, ball}));
    EXPECT_EQ(overlap(1u << 4, true), (std::vector<BodyId>{ball}));
    world.SetEnabled(floor, false);
    EXPECT_EQ(overlap(1u << 3, false), (std::vector<BodyId>{}));
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3).has_value());
    world.SetEnabled(floor, true);
    EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 3).value().body, floor);
}

// Unlike a sweep, a ray without direction or length finds nothing, and neither does one that
// starts inside a body. NaN gives an empty result, but an infinite length is valid and reaches the
// near face at z = 2.
TEST(PhysicsRay, DegenerateQueriesReturnNothing) {
    PhysicsWorld world;
    world.CreateStatic(Box({2, 2, 2}), {0, 0, 3}, kNoRotation);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 10, kAllLayers));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 0, kAllLayers));
    EXPECT_FALSE(world.Raycast({0, 0, 3}, {0, 0, 1}, 10, kAllLayers));  // starts inside
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, {0, 0, 1}, 10, kAllLayers));
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, nan}, 10, kAllLayers));
    EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), kAllLayers)->distance, 2.0f, 1e-3f);
    EXPECT_TRUE(world.CapsuleCast({0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 1}, 10, kAllLayers));  // degenerate capsule = sphere
}

// A ball sunk into a floor, beside a wall, next to a loose box and a floor on a layer it does
// not meet: only fixed bodies it collides with count, and only those lifting clears.
TEST(PhysicsPenetration, DepthAlongADirectionCountsFixedBodiesThatMovingThatWayClears) {
    PhysicsWorld world;
    world.SetLayerCollision(0, 3, false);
    world.CreateStatic(Box({10, 1, 10}), {0, -0.5f, 0}, kNoRotation);         // top at 0
    world.CreateStatic(Box({10, 1, 10}, 3), {0, -0.4f, 0}, kNoRotation);      // top at 0.1, not met
    world.CreateStatic(Box({1, 4, 4}), {0.75f, 2, 0}, kNoRotation);           // wall face at x 0.25
    RigidBodyDesc loose;
    loose.mass = 1.0f;
    world.CreateRigidBody(Box({0.2f, 0.2f, 0.2f}), loose, {0, 0.02f, 0}, kNoRotation);  // top at 0.12
    const BodyId ball = world.CreateRigidBody(Sphere(0.3f), loose, {0, 0.27f, 0}, kNoRotation);
    // The underside is at 0.27 - 0.3 = -0.03, so rising 0.03 clears the floor, whatever the
    // direction's length. Counting the unmet floor would give 0.13, and the loose box 0.15.
    EXPECT_NEAR(world.PenetrationAlong(ball, {0, 2, 0}), 0.03f, 0.005f);   // out of the floor, not the wall
    // Moving down only goes deeper into the floor, so it clears nothing and the depth is 0.
    EXPECT_EQ(world.PenetrationAlong(ball, {0, -1, 0}), 0.0f);
    EXPECT_NEAR(world.PenetrationAlong(ball, {-1, 0, 0}), 0.05f, 0.005f);  // out of the wall
    world.SetTransform(ball, {-2, 0.4f, 0}, kNoRotation);
    EXPECT_EQ(world.PenetrationAlong(ball, {0, 1, 0}), 0.0f);
}

}  // namespace
}  // namespace brv
