// The run snapshot of a path 30 tiles long: writing it (capture, XML, durable file) and reading
// it back (file, checks, rebuilding the path and the knight), as a phone's trip to the
// background and the next start do.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/io/DataFolder.h"
#include "knight/Character.h"
#include "progression/SaveGameState.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace brv {
namespace {

// A running game on the null platform with a temporary data folder of its own, ready for SaveGame
// as soon as the constructor returns. Both benchmarks build it before their timing loop, so
// neither start-up nor path growth is measured.
struct SnapshotSession {
    std::string folder;
    std::unique_ptr<Engine> engine;
    SoundBank bank;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;

    SnapshotSession() {
        Log::SetStderrLevel(LogLevel::Error);
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-snapshot-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        SeedRandomStreams(5);
        EngineOptions options;
        options.dataDir = folder;
        options.fixedFrameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
        bank.Load(BRV_DATA_DIR, "", &error);
        sounds = std::make_unique<BankSoundLibrary>(bank, engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        game.Build(*engine, &error);
        engine->Frame();
        Character::SharedInstance->StartClicked();
        // At the fixed 1/60 s these 120 frames are two seconds of game time, so the snapshot is
        // taken of a run under way.
        for (int i = 0; i < 120; ++i) engine->Frame();
        // The path grows without pruning. One ExtendPath can add several tiles, so the loop may
        // end above 30; the tiles counter gives the real number.
        PathMaster& path = *PathMaster::SharedInstance;
        while (path.AllTiles.size() < 30) path.ExtendPath();
    }
    ~SnapshotSession() {
        // The engine goes first, while the game, sounds and bank members it worked with still
        // exist; the folder is removed after it.
        engine.reset();
        // The error_code overload reports instead of throwing, as an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_RunSnapshotWrite(benchmark::State& state) {
    SnapshotSession session;
    // No frame runs between saves, so each pass writes the same state.
    for (auto _ : state) benchmark::DoNotOptimize(SaveGameState::SaveGame());
    state.counters["tiles"] = double(PathMaster::SharedInstance->AllTiles.size());
    state.counters["file_bytes"] = double(std::filesystem::file_size(session.folder + "/" + SaveGameState::FileName));
}
BENCHMARK(BM_RunSnapshotWrite)->Unit(benchmark::kMillisecond);

void BM_RunSnapshotRead(benchmark::State& state) {
    SnapshotSession session;
    SaveGameState::SaveGame();
    DataFolder folder(session.folder);
    const size_t tiles = PathMaster::SharedInstance->AllTiles.size();
    bool ok = true;
    for (auto _ : state) {
        const std::optional<std::string> bytes = folder.ReadAll(SaveGameState::FileName);
        std::string why;
        // A failure sticks: once ok is false the restore is skipped, and the check after the loop
        // marks the benchmark as failed.
        ok = ok && bytes && SaveGameState::DeserializeFromStream(*bytes, &why);
        // What the restore took down goes at the end of a frame, as in the game.
        state.PauseTiming();
        session.engine->GetScene().ReleaseDestroyed();
        state.ResumeTiming();
    }
    if (!ok || PathMaster::SharedInstance->AllTiles.size() != tiles) state.SkipWithError("the snapshot did not restore");
    state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_RunSnapshotRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brv
