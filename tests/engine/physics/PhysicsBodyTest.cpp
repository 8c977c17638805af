/*
 * Checks the life of body ids, how scale and centre shape a collider, and what transform a body
 * reports. The tests measure shapes from outside: a ray is cast at a body, and the point it hits
 * gives the position of the surface. Each world starts empty, so a hit can only come from a body
 * the test made.
 */
#include "PhysicsTestShapes.h"
#include <gtest/gtest.h>

namespace brv {
namespace {
using namespace physics_test;

TEST(PhysicsBody, DestroyedIdsStayDeadAfterTheirSlotIsReused) {
    PhysicsWorld world;
    EXPECT_FALSE(BodyId{});
    EXPECT_FALSE(world.IsAlive(BodyId{}));

    BodyId old = world.CreateStatic(Box({1, 1, 1}, 0, 1), {0, 0, 0}, kNoRotation);
    ASSERT_TRUE(world.IsAlive(old));
    world.Destroy(old);
    EXPECT_FALSE(world.IsAlive(old));
    EXPECT_EQ(world.BodyCount(), 0u);

    BodyId reused = world.CreateStatic(Box({1, 1, 1}, 0, 2), {5, 0, 0}, kNoRotation);
    // The freed slot is used again, so both ids carry the same index and must differ in something
    // else for the old one to stay dead.
    ASSERT_EQ(reused.index, old.index);
    EXPECT_NE(reused, old);
    EXPECT_FALSE(world.IsAlive(old));
    EXPECT_TRUE(world.IsAlive(reused));

    // Calls through the dead id must not reach the body now in its slot.
    world.SetTransform(old, {-9, 0, 0}, kNoRotation);
    world.SetEnabled(old, false);
    world.Destroy(old);
    EXPECT_EQ(world.UserData(old), 0u);
    // Handed to a call that must fail, so they are not read afterwards.
    glm::vec3 p;
    glm::quat r;
    EXPECT_FALSE(world.GetTransform(old, p, r));
    EXPECT_TRUE(world.IsAlive(reused));
    EXPECT_TRUE(world.IsEnabled(reused));
    EXPECT_EQ(PositionOf(world, reused), glm::vec3(5, 0, 0));
    EXPECT_EQ(world.UserData(reused), 2u);
    // The ray falls at x = 5. It would miss if the calls through the dead id had moved the body to
    // x = -9 or disabled it.
    EXPECT_EQ(world.Raycast({5, 5, 0}, {0, -1, 0}, 10, kAllLayers).value().body, reused);

    world.Destroy(reused);
    BodyId third = world.CreateStatic(Box({1, 1, 1}), {0, 0, 0}, kNoRotation);
    // A second round of destroying and creating must not bring either earlier id back to life.
    EXPECT_FALSE(world.IsAlive(old));
    EXPECT_FALSE(world.IsAlive(reused));
    EXPECT_TRUE(world.IsAlive(third));
}

struct ScaleCase {
    const char* name;
    ColliderDesc collider;
    glm::vec3 scale;
    float centreY;  // where the collider's centre ends up
    float xExtent;  // half width along x
    float yExtent;  // half height along y
};

// Takes the description by value, so the change is made to a copy and calls can be nested in a
// table.
ColliderDesc WithCentre(ColliderDesc d, glm::vec3 centre) {
    d.center = centre;
    return d;
}

TEST(PhysicsBody, ScaleAndCentreShapeTheCollider) {
    // Extents are half sizes: a box 1 wide scaled by 2 reaches x = 1, and a mirrored one does the
    // same. A sphere of radius 0.5 under {1, 3, 1} gets 1.5. The squashed capsule would be 2 * 0.1
    // = 0.2 high, less than its two caps need, so its half height stays at the radius, 0.5. The
    // last box has its centre moved from y = 1 to 2.
    const ScaleCase cases[] = {
        {"box", Box({1, 2, 3}), {2, 1, 1}, 0, 1, 1},
        {"mirrored box", Box({1, 2, 3}), {-2, 1, 1}, 0, 1, 1},
        {"sphere takes the largest axis", Sphere(0.5f), {1, 3, 1}, 0, 1.5f, 1.5f},
        {"capsule radius from x and z", Capsule(0.5f, 3), {2, 1, 1}, 0, 1, 1.5f},
        {"capsule height from y", Capsule(0.5f, 2), {1, 2, 1}, 0, 0.5f, 2},
        {"squashed capsule keeps its caps", Capsule(0.5f, 2), {1, 0.1f, 1}, 0, 0.5f, 0.5f},
        {"centre is scaled", WithCentre(Box({1, 1, 1}), {0, 1, 0}), {1, 2, 1}, 2, 0.5f, 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Scale given at creation and scale applied later through SetTransform must build the same
        // shape.
        for (bool rescaled : {false, true}) {
            PhysicsWorld world;
            BodyId body = rescaled ? world.CreateStatic(c.collider, {0, 0, 0}, kNoRotation)
                                   : world.CreateStatic(c.collider, {0, 0, 0}, kNoRotation, c.scale);
            if (rescaled) world.SetTransform(body, {0, 0, 0}, kNoRotation, c.scale);
            // Cast at the height of the collider's centre, where a sphere or capsule has its full
            // radius.
            std::optional<Hit> side = world.Raycast({10, c.centreY, 0}, {-1, 0, 0}, 20, kAllLayers);
            std::optional<Hit> top = world.Raycast({0, 10, 0}, {0, -1, 0}, 20, kAllLayers);
            // Both are dereferenced below, so a miss has to end the test here.
            ASSERT_TRUE(side && top);
            EXPECT_NEAR(side->point.x, c.xExtent, 1e-3f);
            EXPECT_NEAR(top->point.y, c.centreY + c.yExtent, 1e-3f);
            // Scale and centre change the collider, but the body's own position stays where it was
            // put.
            EXPECT_EQ(PositionOf(world, body), glm::vec3(0.0f));
        }
    }
}

TEST(PhysicsBody, CentreOffsetTurnsWithTheBodyAndTransformRoundTrips) {
    PhysicsWorld world;
    // The turned offset {2, 0, 0} added to {1, 2, 3} puts the box at {3, 2, 3}, right under the
    // ray.
    BodyId body = world.CreateStatic(WithCentre(Box({1, 1, 1}), {0, 0, 2}), {1, 2, 3}, AroundY(90));
    // +90 degrees about y turns the +z offset into +x.
    std::optional<Hit> hit = world.Raycast({3, 10, 3}, {0, -1, 0}, 20, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, body);
    glm::vec3 p;
    glm::quat r;
    ASSERT_TRUE(world.GetTransform(body, p, r));
    // The reported position is the body's, without the collider's offset.
    EXPECT_NEAR(glm::length(p - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(r, AroundY(90))), 1.0f, 1e-5f);

    // Turned by -90 degrees the offset points along -x, which puts the box at x = -4 - 2 = -6 and
    // leaves its old place empty.
    world.SetTransform(body, {-4, 0, 0}, AroundY(-90));
    EXPECT_TRUE(world.Raycast({-6, 10, 0}, {0, -1, 0}, 20, kAllLayers).has_value());
    EXPECT_FALSE(world.Raycast({3, 10, 3}, {0, -1, 0}, 20, kAllLayers).has_value());
    EXPECT_NEAR(glm::length(PositionOf(world, body) - glm::vec3(-4, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace brv
