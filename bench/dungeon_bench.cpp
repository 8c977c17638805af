// The cost of growing the dungeon: a tile with its visualization from the pool, one step of
// growth with the pruning behind the knight, over a long generated path, and the cost per tile
// of growth with many tiles held (no pruning, as --dump-path grows it).
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

struct Dungeon {
    TemplateLibrary library;
    std::unique_ptr<Scene> scene;
    PathMaster* master = nullptr;

    Dungeon() {
        Log::SetStderrLevel(LogLevel::Error);
        GameRandom().Seed(7);
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        std::string error;
        library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        scene = std::make_unique<Scene>();
        scene->SetTemplates(&library);
        scene->BeginBatch();
        GameObject* o = scene->CreateObject("PathMaster");
        master = o->AddComponent<PathMaster>();
        master->Configure({{"SupportPrefabs", {"Prefabs/Path/SupportBeam_High", "Prefabs/Path/SupportBeam_Middle",
                                               "Prefabs/Path/SupportBeam_Low"}}},
                          &error);
        scene->EndBatch();
        Frame();
    }
    void Frame() {
        scene->Time().BeginFrame(0.02);
        scene->UpdateStep();
        scene->Tasks().RunFrame();
        scene->ReleaseDestroyed();
    }
    // The knight's step onto the next tile of the first branch: grow, prune behind.
    void Advance() {
        PathTile* root = master->RootPathTile();
        PathTile* next = root ? master->GetNextPathTile(root) : nullptr;
        master->ExtendPath();
        if (next) master->CleanupPath(next);
        for (int i = 0; i < 40; ++i) Frame();  // the removal runs 0.75 s later
    }
};

void BM_GrowAndPruneOneTile(benchmark::State& state) {
    Dungeon d;
    for (int i = 0; i < 5000; ++i) d.Advance();  // warm the pools to their peak demand
    const size_t objectsBefore = d.scene->ObjectCount();
    for (auto _ : state) {
        PathTile* root = d.master->RootPathTile();
        PathTile* next = root ? d.master->GetNextPathTile(root) : nullptr;
        d.master->ExtendPath();
        if (next) d.master->CleanupPath(next);
        state.PauseTiming();
        for (int i = 0; i < 40; ++i) d.Frame();
        state.ResumeTiming();
    }
    state.counters["objects_added"] = double(d.scene->ObjectCount()) - double(objectsBefore);
}
BENCHMARK(BM_GrowAndPruneOneTile)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_CreateTileWithVisualization(benchmark::State& state) {
    Dungeon d;
    for (int i = 0; i < 300; ++i) d.Advance();
    PathTile* leaf = d.master->PathTileLeaves.empty() ? nullptr : d.master->PathTileLeaves.front().Get();
    for (auto _ : state) {
        PathTile* tile = d.master->CreatePathTile(TileClassification::Straight, leaf, leaf->TileOrientation);
        state.PauseTiming();
        leaf->PathConnections[size_t(leaf->TileOrientation)].Reset();
        tile->PathConnections[size_t(PathTile::OppositeSideFromDirection(tile->TileOrientation))].Reset();
        d.master->DestroyObsoletePathsFromTile(tile);
        d.scene->ReleaseDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateTileWithVisualization)->Unit(benchmark::kMicrosecond);

// Every open end grows by one tile per step; the cost per tile should not depend on how many
// tiles already stand.
void BM_PathGrowthPerTileHeld(benchmark::State& state) {
    Dungeon d;
    const size_t held = size_t(state.range(0));
    while (d.master->AllTiles.size() < held && !d.master->PathTileLeaves.empty()) d.master->ExtendPath();
    const size_t before = d.master->AllTiles.size();
    for (auto _ : state) d.master->ExtendPath();
    const double made = double(d.master->AllTiles.size() - before);
    state.counters["held"] = double(before);
    state.counters["tiles_made"] = made;
    state.counters["time_per_tile"] =
        benchmark::Counter(made, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathGrowthPerTileHeld)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace brv
