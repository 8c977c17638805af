// Where a trail lays its loot: on its splines' mapping points, dropped onto the floor below.
#include "core/Layers.h"
#include "engine/physics/Collider.h"
#include "treasure/LootFixture.h"
#include "treasure/Spline.h"

#include <glm/gtx/norm.hpp>

namespace brv::testing {
namespace {

// Lays one trail of known shape on a turned tile away from the origin, so mistakes in rotation or
// offset show up in world positions.
class TrailLayingTest : public LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        // Two splines of four and two points, six loot in all. The base SetUp has to run first, as
        // it registers the component types and fills the library.
        AddTrail("Bent", 0, 2, {{{-3, 0.5f, -8}, {-1, 0.5f, -3}, {2, 0.5f, 2}, {3, 0.5f, 7}}, {{0, 0.5f, -6}, {0, 0.5f, 6}}});
        // No gap between trails, so the tile right after the root can carry one.
        MakeRules({{"MinTilesBetweenTrails", 0}, {"MaxTilesBetweenTrails", 0}});
    }
    // A tile facing East, off the origin, carrying the bent trail.
    PathTile* LayBent() {
        // The root has no trails and only serves as a place to attach to. It is moved before the
        // next tile is made, because MakeTile reads its position to place that tile.
        PathTile* root = MakeTile(nullptr, TC::Straight, {});
        root->GetTransform().SetPosition({40, 0, 0});
        return MakeTile(root, TC::Straight, {"Bent"}, false, CardinalDirection::East);
    }
    void AddBox(glm::vec3 centre, glm::vec3 size, int layer) {
        GameObject* o = scene.CreateObject("Box");
        o->SetLayer(layer);
        o->transform.SetPosition(centre);
        Collider* c = o->AddComponent<Collider>();
        c->size = size;
        // The size is set directly on the field after the collider was added, so Refresh is needed
        // for it to take effect.
        c->Refresh();
    }
};

TEST_F(TrailLayingTest, OneLootNearEveryMappingPointOfEverySplineAndTheLastRemembered) {
    PathTile* tile = LayBent();
    TreasureTrail* trail = TrailOf(tile);
    ASSERT_NE(trail, nullptr);
    // Turned with the visualization, which the tile's orientation turned.
    EXPECT_LT(glm::length(trail->GetTransform().Forward() - glm::vec3(1, 0, 0)), 1e-5f);
    std::vector<glm::vec3> points;
    for (Spline* s : trail->Splines())
        for (const glm::vec3& p : s->AllWorldSpaceMapPoints()) points.push_back(p);
    ASSERT_EQ(points.size(), 6u);
    std::vector<Loot*> loot = trail->LootObjects();
    ASSERT_EQ(loot.size(), points.size());
    // Loot may sit up to half a unit off its point in x and z, but exactly one has to be near
    // each. No floor lies beneath in this scene, so the height stays that of the point.
    for (const glm::vec3& p : points) {
        int near = 0;
        for (Loot* l : loot) {
            const glm::vec3 d = l->GetTransform().Position() - p;
            near += std::abs(d.x) <= 0.5f && std::abs(d.z) <= 0.5f && std::abs(d.y) < 1e-4f;
        }
        EXPECT_EQ(near, 1) << p.x << " " << p.z;
    }
    // The last point of the last spline holds the trail's last loot.
    EXPECT_LT(glm::distance(trail->lastLootPos, points.back()), 1e-5f);
    ASSERT_TRUE(trail->LastLootTransform);
    EXPECT_TRUE(trail->LastLootTransform->IsChildOf(&trail->Object()));
    EXPECT_TRUE(trail->Laid());
    // Laid once: the tile becoming active again lays nothing more.
    tile->SetTileActive(true);
    EXPECT_EQ(trail->LootObjects().size(), points.size());
}

TEST_F(TrailLayingTest, LootDropsOntoTheFloorButNotOntoHazards) {
    // Both boxes are added before the tile, since loot finds its height when the tile becomes
    // active.
    AddBox({40, -2.5f, 20}, {20, 1, 20}, Layers::Floor);  // top at y = -2, under the tile
    // This box spans y = -1.25 to -0.75, between the loot's starting height of 0.5 and the floor,
    // so loot would stop at -0.75 if hazards counted as ground.
    AddBox({40, -1.0f, 20}, {20, 0.5f, 20}, Layers::Hazard);
    PathTile* tile = LayBent();
    for (Loot* l : TrailOf(tile)->LootObjects()) EXPECT_NEAR(l->GetTransform().Position().y, -2.0f, 1e-3f);
}

TEST_F(TrailLayingTest, LootTurnsByTwentySharedRotationsInTurn) {
    SpawnPool& pool = LootPool();
    std::vector<glm::quat> seen;
    // One spawn more than there are rotations, so the last wraps round to the first. The rotations
    // are shared values, which is why the two can be compared exactly.
    for (int i = 0; i < Loot::RotationCount + 1; ++i) {
        GameObject* o = pool.Spawn("Test/Coin", nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        seen.push_back(o->transform.Rotation());
        // Only about the vertical axis.
        EXPECT_LT(glm::length(o->transform.Up() - glm::vec3(0, 1, 0)), 1e-5f);
        // Returned at once, so the turn has to advance with each spawn even when the pool hands
        // out the same object again.
        pool.Despawn(o);
    }
    EXPECT_EQ(seen.front(), seen.back());
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(TrailLayingTest, AReturnedTrailTakesItsLootChestAndMimicBackAndComesBackClean) {
    PathTile* tile = LayBent();
    TreasureTrail* trail = TrailOf(tile);
    // Set by hand in place of the rules' choice. The mimic takes the place of the last loot,
    // leaving 5 of the 6 beneath the trail.
    trail->LastLoot = LastLootType::Mimic;
    trail->ReplaceLastLootWithMimic();
    EXPECT_EQ(CountBeneath(tile, "Mimic"), 1);
    EXPECT_EQ(trail->LootObjects().size(), 5u);
    // The sword comes from another pool than the loot, so the return has to give each object
    // beneath the trail back to the pool it came from.
    GameObject* sword = scene.Pools().Create(TreasureTrail::PickUpPool).Spawn("Test/Sword", &trail->Object());
    ASSERT_NE(sword, nullptr);
    trail->DespawnRecursively();
    EXPECT_EQ(LootPool().SpawnedCount(), 0u);
    EXPECT_EQ(scene.Pools().Get(TreasureTrail::PickUpPool)->SpawnedCount(), 0u);
    EXPECT_EQ(scene.Pools().Get(TreasureTrail::Pool)->SpawnedCount(), 0u);
    EXPECT_EQ(trail->LastLoot, LastLootType::Normal);
    EXPECT_EQ(trail->Object().Parent(), scene.Pools().Get(TreasureTrail::Pool)->Root());
    // Reused on another tile, the same trail lays afresh.
    PathTile* again = LayBent();
    // The pool hands out the same trail object, so anything left from its first use, such as the
    // mimic or the mark that it was laid, would show here.
    EXPECT_EQ(TrailOf(again), trail);
    EXPECT_EQ(trail->LootObjects().size(), 6u);
    EXPECT_EQ(CountBeneath(again, "Mimic"), 0);
}

}  // namespace
}  // namespace brv::testing
