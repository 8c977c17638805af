// The renderer's own CPU work for a frame of the game, without GL: gathering the frame from
// the scene, and culling it to the view, choosing each draw's lights and sorting the draws.
// Each is also given as a share of the 1/60 s frame ("of_frame").
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/desktop/DrawPlan.h"
#include "engine/input/RandomInput.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderQuality.h"
#include "dungeon/TileVisualization.h"
#include "engine/scene/Scene.h"
#include "run/BrevarionGame.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace brv {
namespace {

constexpr double kRenderBenchFrameSeconds = 1.0 / 60.0;

// A game some seconds into a session of random taps and swipes: a dungeon laid ahead, the
// knight running through it.
struct RenderBenchGame {
    std::string folder;
    std::unique_ptr<Engine> engine;
    SoundBank bank;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;

    RenderBenchGame() {
        Log::SetStderrLevel(LogLevel::Error);
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-render-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        folder = made ? made : "";
        GameRandom().Seed(3);
        EngineOptions options;
        options.dataDir = folder;
        options.fixedFrameTime = kRenderBenchFrameSeconds;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
        bank.Load(BRV_DATA_DIR, folder + "/sound-cache", &error);
        bank.RenderAll(SoundBank::DefaultRenderThreads());
        sounds = std::make_unique<BankSoundLibrary>(bank, engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        engine->SetInputScript(RandomSwipes(3, 60.0));
        game.Build(*engine, &error);
        for (int i = 0; i < 60 * 8; ++i) engine->Frame();
    }
    ~RenderBenchGame() {
        game.OnApplicationQuit();
        engine.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

void ReportShareOfFrame(benchmark::State& state) {
    state.counters["of_frame"] =
        benchmark::Counter(kRenderBenchFrameSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_RenderFrameGather(benchmark::State& state) {
    RenderBenchGame bench;
    RenderFrame frame;
    for (auto _ : state) {
        GatherRenderFrame(bench.engine->GetScene(), frame, {1280, 720});
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = double(frame.items.size());
    state.counters["point_lights"] = double(frame.pointLights.size());
    ReportShareOfFrame(state);
}
BENCHMARK(BM_RenderFrameGather)->Unit(benchmark::kMicrosecond);

// Culling, light choice and sorting, at each quality's lights per object.
void BM_RenderFrameCullAndSort(benchmark::State& state) {
    RenderBenchGame bench;
    RenderFrame frame;
    GatherRenderFrame(bench.engine->GetScene(), frame, {1280, 720});
    const QualitySettings& level = SettingsFor(RenderQuality(int32_t(state.range(0))));
    DrawPlan plan;
    for (auto _ : state) {
        plan.Build(frame, 1280.0f / 720.0f, 720.0f * level.renderScale, level.lightsPerObject, nullptr);
        benchmark::DoNotOptimize(plan.opaque.data());
    }
    state.SetLabel(std::string(QualityName(RenderQuality(int32_t(state.range(0))))));
    state.counters["items"] = double(frame.items.size());
    state.counters["drawn"] = double(plan.opaque.size() + plan.blended.size());
    ReportShareOfFrame(state);
}
BENCHMARK(BM_RenderFrameCullAndSort)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Merging one tile's still parts, as each visualization does once when it is made: the plain
// straight tile in the path, undone and merged again.
void BM_TileMergedMeshBuild(benchmark::State& state) {
    RenderBenchGame bench;
    TileVisualization* tile = nullptr;
    for (GameObject* root : bench.engine->GetScene().Roots())
        for (TileVisualization* viz : root->GetComponentsInChildren<TileVisualization>())
            if (!tile || viz->Object().Name().rfind("dungeon_straight_01", 0) == 0) tile = viz;
    if (!tile) {
        state.SkipWithError("no tile visualization in the scene");
        return;
    }
    for (auto _ : state) {
        tile->UndoMerge();
        tile->MergeStillMeshes(tile->Object(), TileVisualization::KeepsStill);
    }
    state.SetLabel(tile->Object().Name());
    state.counters["renderers"] = double(tile->MergedRenderers());
    state.counters["batches"] = double(tile->MergedBatches());
    ReportShareOfFrame(state);
}
BENCHMARK(BM_TileMergedMeshBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv
