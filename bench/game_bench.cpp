// The whole game headless, as the executable runs it: one frame of a session played with
// random taps and swipes (logic and physics, nothing drawn), and start-up to the end of the
// first frame.
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/input/RandomInput.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace brv {
namespace {

// A data folder for the session; the sound clips rendered into it stay for the next one.
const std::string& BenchDataFolder() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-game-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        return std::string(made ? made : "");
    }();
    return path;
}

struct Session {
    std::unique_ptr<Engine> engine;
    SoundBank bank;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;

    explicit Session(uint64_t seed, double seconds = 0.0) {
        Log::SetStderrLevel(LogLevel::Error);
        GameRandom().Seed(seed);
        EngineOptions options;
        options.dataDir = BenchDataFolder();
        options.fixedFrameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
        bank.Load(BRV_DATA_DIR, options.dataDir + "/sound-cache", &error);
        bank.RenderAll(SoundBank::DefaultRenderThreads());  // as the game does before its first frame
        sounds = std::make_unique<BankSoundLibrary>(bank, engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        if (seconds > 0) engine->SetInputScript(RandomSwipes(seed, seconds));
        game.Build(*engine, &error);
    }
    ~Session() {
        game.OnApplicationQuit();
        engine.reset();
    }
};

void BM_GameStartUpToFirstFrame(benchmark::State& state) {
    { Session warm(1); warm.engine->Frame(); }  // renders the sound bank into the cache once
    for (auto _ : state) {
        auto session = std::make_unique<Session>(1);
        session->engine->Frame();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of a long session, run after run: the knight dies now and then and a tap restarts.
void BM_GameFrame(benchmark::State& state) {
    constexpr int kFrames = 60 * 600;
    Session session(7, kFrames / 60.0 + 60.0);
    for (int i = 0; i < 600; ++i) session.engine->Frame();  // past start-up and the first tap
    double fixedSteps = 0, fixedSeconds = 0, running = 0;
    for (auto _ : state) {
        session.engine->Frame();
        const FrameCost& cost = session.engine->LastFrameCost();
        fixedSteps += double(cost.fixedSteps.size());
        fixedSeconds += cost.fixed;
        if (GameMaster::SharedInstance && GameMaster::SharedInstance->CurrentGameMode == GameMode::Running) ++running;
    }
    const double frames = double(state.iterations());
    state.counters["fixed_steps_per_frame"] = fixedSteps / frames;
    state.counters["fixed_step_us"] = fixedSteps > 0 ? fixedSeconds / fixedSteps * 1e6 : 0.0;
    state.counters["running_share"] = running / frames;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(60 * 600);

}  // namespace
}  // namespace brv
