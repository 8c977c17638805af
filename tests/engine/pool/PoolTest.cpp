/*
 * Tests that a pool lends out instances of a template and takes them back, instead of building and
 * destroying one for each use. The fixture fills a template library, hands it to a scene, and the
 * tests reach pools through that scene. A spawned instance hangs under the parent given and is
 * active; a despawned one is inactive and waits for the next spawn. Hook counts, object counts and
 * handles show which of these steps took place.
 */
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

struct SpawnCounter : Component {
    int spawned = 0, despawned = 0;
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.Registry().Register<SpawnCounter>("SpawnCounter");
        // One instance is two objects, Coin and its child Sparkle, which matters wherever objects
        // are counted.
        library.Add("Prefabs/Coin", {{"name", "Coin"}, {"components", {{{"type", "SpawnCounter"}}}},
                                     {"children", {{{"name", "Sparkle"}}}}});
        scene.SetTemplates(&library);
    }
    // Declared before the scene, so it is destroyed after it; the scene is given a pointer to it.
    TemplateLibrary library;
    Scene scene;
};

TEST_F(PoolTest, SpawnAndDespawnReuseObjectsAndCallTheHooks) {
    SpawnPool& pool = scene.Pools().Create("Loot");
    ASSERT_TRUE(pool.AddTemplate("Prefabs/Coin", 2));
    EXPECT_EQ(pool.RestingCount("Prefabs/Coin"), 2u);

    GameObject* tile = scene.CreateObject("Tile");
    tile->transform.SetLocalPosition({0, 0, 20});
    GameObject* a = pool.Spawn("Prefabs/Coin", tile, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), tile);
    // The position given to Spawn is local to the tile: 20 from the tile plus 0 from the spawn
    // gives 20.
    EXPECT_NEAR(a->transform.Position().z, 20.0f, 1e-5f);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_TRUE(pool.IsSpawned(a));
    EXPECT_EQ(a->GetComponent<SpawnCounter>()->spawned, 1);

    EXPECT_TRUE(pool.Despawn(a));
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetComponent<SpawnCounter>()->despawned, 1);
    EXPECT_FALSE(pool.Despawn(a));  // twice is refused

    GameObject* again = pool.Spawn("Prefabs/Coin", tile);
    EXPECT_EQ(again, a);  // the resting instance comes back
    EXPECT_EQ(again->GetComponent<SpawnCounter>()->spawned, 2);
    // Two were preloaded and one is out again, so one still rests. b takes it without changing the
    // count, and c adds Coin and Sparkle, 2 objects.
    const size_t before = scene.ObjectCount();
    GameObject* b = pool.Spawn("Prefabs/Coin", tile);
    GameObject* c = pool.Spawn("Prefabs/Coin", tile);  // beyond the preload: a new one is made
    EXPECT_NE(b, c);
    EXPECT_EQ(scene.ObjectCount(), before + 2);  // only c (and its child) were new
    EXPECT_EQ(scene.Pools().PoolOf(c), &pool);
}

TEST_F(PoolTest, UnknownTemplateIsAnErrorNotACrash) {
    SpawnPool& pool = scene.Pools().Create("Loot");
    std::string error;
    EXPECT_FALSE(pool.AddTemplate("Prefabs/Nothing", 3, &error));
    EXPECT_NE(error.find("Prefabs/Nothing"), std::string::npos);
    EXPECT_EQ(pool.Spawn("Prefabs/Nothing", nullptr, &error), nullptr);
    EXPECT_FALSE(pool.Despawn(scene.CreateObject("stranger")));
}

TEST_F(PoolTest, DestroyingAPoolTakesItsInstances) {
    SpawnPool& pool = scene.Pools().Create("Temp");
    GameObject* tile = scene.CreateObject("Tile");
    // No AddTemplate comes first: spawning by path is enough. A handle is kept because it can be
    // tested after the object is gone, which a raw pointer can't.
    ObjectHandle spawned(pool.Spawn("Prefabs/Coin", tile));
    ASSERT_TRUE(spawned);
    scene.Pools().Destroy("Temp");
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(scene.Pools().Has("Temp"));
}

}  // namespace
}  // namespace brv
