// Frame costs of the scene model: updating many objects, and pooled spawning.
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// A typical small behaviour: moves its object a little every frame.
struct Drifter : Component {
    float phase = 0;
    void Update() override {
        // The position is computed from the new phase, so each update really changes the transform
        // and none can pass as a write of the same value.
        phase += 0.01f;
        GetTransform().SetLocalPosition({phase, 0, 0});
    }
};

void BM_SceneUpdate5000Objects(benchmark::State& state) {
    Scene scene;
    // 500 roots with 9 children each: hierarchies as the dungeon has them.
    for (int r = 0; r < 500; ++r) {
        GameObject* root = scene.CreateObject("tile");
        root->AddComponent<Drifter>();
        // 500 roots plus 500 * 9 parts give the 5,000 objects that the item count below relies on.
        // Parents and parts both move each frame.
        for (int c = 0; c < 9; ++c) scene.CreateObject("part", root)->AddComponent<Drifter>();
    }
    for (auto _ : state) {
        scene.Time().BeginFrame(1.0 / 60.0);
        scene.UpdateStep();
        scene.LateUpdateStep();
        // Nothing is destroyed in this benchmark, so this adds only the cost of a call with
        // nothing to free.
        scene.ReleaseDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SceneUpdate5000Objects)->Unit(benchmark::kMicrosecond);

void BM_PoolSpawnDespawn(benchmark::State& state) {
    TemplateLibrary library;
    // The JSON library reads a list of pairs that start with a string as an object, so the extra
    // braces make each child an object inside an array. One coin is three objects.
    library.Add("Coin", {{"name", "Coin"}, {"children", {{{"name", "Shine"}}, {{"name", "Body"}}}}});
    Scene scene;
    scene.SetTemplates(&library);
    SpawnPool& pool = scene.Pools().Create("Loot");
    // Matches the 64 coins spawned per round; all go back before the next round, so no more are
    // ever live.
    pool.AddTemplate("Coin", 64);
    GameObject* tile = scene.CreateObject("Tile");
    std::vector<GameObject*> live;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) live.push_back(pool.Spawn("Coin", tile, {float(i), 0, 0}, glm::quat(1, 0, 0, 0)));
        for (GameObject* o : live) pool.Despawn(o);
        // Drops the pointers to despawned coins but keeps the vector's capacity, so later rounds
        // add to it without allocating.
        live.clear();
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PoolSpawnDespawn)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    TemplateLibrary library;
    library.Add("Tile", {{"name", "Tile"}, {"children", {{{"name", "Floor"}}, {{"name", "WallL"}}, {{"name", "WallR"}}}}});
    Scene scene;
    scene.SetTemplates(&library);
    for (auto _ : state) {
        GameObject* o = library.Instantiate(scene, "Tile");
        scene.Destroy(o);
        // Part of the timing, so an iteration covers a tile's whole life, four objects with its
        // children.
        scene.ReleaseDestroyed();
    }
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv
