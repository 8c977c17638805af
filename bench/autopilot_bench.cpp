// The autopilot's cost per look: one forecast of the knight two seconds down its lane, and the
// search of the moments a jump clears what is ahead (what it does while nearing a hazard).
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathNetwork.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "knight/Character.h"
#include "run/Autopilot.h"
#include "run/BrevarionGame.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace brv {
namespace {

// The real game, the autopilot playing it for half a minute: the knight at full speed.
struct PlayedGame {
    // Members are destroyed in reverse order, so each one is declared after what it is built from:
    // sounds after bank and engine, routes after random, forecast after floors.
    SoundBank bank;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;
    std::unique_ptr<Autopilot> pilot;
    RandomGenerator random{3};
    std::unique_ptr<FloorProbe> floors;
    std::unique_ptr<RouteAhead> routes;
    std::unique_ptr<KnightForecast> forecast;

    PlayedGame() {
        Log::SetStderrLevel(LogLevel::Error);
        // Seeded before the engine and the game exist, so that random draws made while building
        // them follow the fixed seed too.
        GameRandom().Seed(1);
        std::string error;
        bank.Load(BRV_DATA_DIR, "", &error);
        bank.RenderAll(SoundBank::DefaultRenderThreads());
        EngineOptions options;
        options.fixedFrameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
        sounds = std::make_unique<BankSoundLibrary>(bank, engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        game.Build(*engine, &error);
        pilot = std::make_unique<Autopilot>(engine->GetScene(), Autopilot::Options{});
        engine->inputHook = [this](double now, std::vector<InputEvent>& events) { pilot->Feed(now, events); };
        // 30 * 60 = 1,800 frames of a fixed 1/60 s make the half minute of game time.
        for (int i = 0; i < 30 * 60; ++i) engine->Frame();
        // The hook captures this and calls pilot, so it is dropped once the run is over. No frame
        // runs after this, so the knight stays where it is and both benchmarks forecast from the
        // same situation.
        engine->inputHook = nullptr;
        floors = std::make_unique<FloorProbe>(engine->GetScene());
        routes = std::make_unique<RouteAhead>(random);
        forecast = std::make_unique<KnightForecast>(engine->GetScene(), *floors);
    }
    // Takes a new snapshot and route each time, so their cost is part of both benchmarks. The
    // knight and the path network must already exist, as their shared instances are dereferenced
    // directly.
    void Begin() {
        const Character& knight = *Character::SharedInstance;
        forecast->Begin(KnightSnapshot::Of(knight, 0.0f, 1.0f), routes->Build(knight, *PathNetwork::SharedInstance, 8),
                        0.05f);
    }
};

PlayedGame& Game() {
    // Built on the first call and shared afterwards. Both benchmarks call Game() before their
    // loop, which keeps the half minute of play out of the timing.
    static PlayedGame game;
    return game;
}

void BM_ForecastTwoSeconds(benchmark::State& state) {
    PlayedGame& g = Game();
    for (auto _ : state) {
        g.Begin();
        benchmark::DoNotOptimize(g.forecast->Run({}, 2.0f, 0.08f));
    }
}
BENCHMARK(BM_ForecastTwoSeconds);

void BM_JumpMomentSearch(benchmark::State& state) {
    PlayedGame& g = Game();
    for (auto _ : state) {
        g.Begin();
        // d takes 17 values, 0 to 0.96, and the length grows with it, so even the latest jump is
        // still followed for two seconds: 2.96 in all. One Begin serves the whole search.
        for (float d = 0.0f; d <= 1.0f; d += 0.06f)
            benchmark::DoNotOptimize(g.forecast->Run({0, 0.0f, VerticalMove::Jump, d}, 2.0f + d, 0.15f, 0.35f));
    }
}
BENCHMARK(BM_JumpMomentSearch);

}  // namespace
}  // namespace brv
