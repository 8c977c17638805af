// The run display's share of a frame: its components polling the knight and the record, then
// the layout and batching of the interface, in the real game scene during a run whose figures
// change every frame. "of_frame" is its share of the 1/60 s frame; "of_headless_frame" its share of
// a whole headless game frame of the same run (the game's update, physics and draw list).
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "knight/Character.h"
#include "run/BrevarionGame.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace brv {
namespace {

void CollectUpdating(GameObject& o, std::vector<Component*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (c->Enabled()) out.push_back(c.get());
    for (GameObject* child : o.Children()) CollectUpdating(*child, out);
}

void BM_RunDisplayUpdateAndDraw(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    GameRandom().Seed(3);
    EngineOptions options;
    options.fixedFrameTime = 1.0 / 60.0;
    auto engine = std::make_unique<Engine>(MakeNullPlatform(), options);
    std::string error;
    engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
    engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
    BrevarionGame game;
    if (!game.Build(*engine, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine->Frame();
    Character* knight = Character::SharedInstance;
    knight->StartClicked();
    for (int i = 0; i < 30; ++i) engine->Frame();
    Scene& scene = engine->GetScene();
    GameObject* hud = scene.Find("Game/HUD");
    if (!hud) {
        state.SkipWithError("no run display in the game scene");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point framesBegan = Clock::now();
    constexpr int kGameFrames = 120;
    for (int i = 0; i < kGameFrames; ++i) engine->Frame();
    const double gameFrame = std::chrono::duration<double>(Clock::now() - framesBegan).count() / kGameFrames;
    UiSystem ui;
    UiDrawList list;
    int frame = 0;
    double hudSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        // A busy run: the score every frame, loot and the multiplier often.
        ++frame;
        knight->Score += 37;
        if (frame % 7 == 0) ++knight->lootCollected;
        if (frame % 45 == 0) knight->ScoreMultiplier = 1 + frame / 45 % 12;
        std::vector<Component*> updating;
        CollectUpdating(*hud, updating);
        for (Component* c : updating) c->Update();
        ui.Draw(scene, {1280, 720}, list);
        benchmark::DoNotOptimize(list.layers.data());
        hudSeconds += std::chrono::duration<double>(Clock::now() - began).count();
    }
    state.counters["widgets"] = double(ui.Shown().size());
    state.counters["headless_frame_ms"] = gameFrame * 1000.0;
    if (state.iterations() > 0 && gameFrame > 0.0)
        state.counters["of_headless_frame"] = hudSeconds / double(state.iterations()) / gameFrame;
    engine.reset();
}
BENCHMARK(BM_RunDisplayUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv
