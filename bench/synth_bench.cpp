// Cost of making the game's sound bank: checking the recipes, rendering every clip, and
// reading them back from a warm cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/synth/SoundBank.h"

namespace {

// Times the sound bank as a whole, with one thread, with a pool and from a cache folder, and then
// four single sounds. The whole-bank benchmarks make a new SoundBank in every iteration, so clips
// held by an earlier one cannot shorten the work. Bank() instead keeps one bank for the clip count
// and the single sounds; its second static makes the load happen just once, on the first call.
brv::SoundBank& Bank() {
    static brv::SoundBank bank;
    static const bool loaded = bank.Load(BRV_DATA_DIR, "", nullptr);
    (void)loaded;
    return bank;
}

// The whole-bank benchmarks load inside their loops as well, so subtract this time from theirs to
// see the rendering or cache reading alone.
void BM_LoadBankRecipes(benchmark::State& state) {
    for (auto _ : state) {
        brv::SoundBank bank;
        benchmark::DoNotOptimize(bank.Load(BRV_DATA_DIR, "", nullptr));
    }
}
BENCHMARK(BM_LoadBankRecipes)->Unit(benchmark::kMillisecond);

void BM_RenderWholeBank(benchmark::State& state) {
    for (auto _ : state) {
        brv::SoundBank bank;
        bank.Load(BRV_DATA_DIR, "", nullptr);
        benchmark::DoNotOptimize(bank.RenderAll());
    }
    state.counters["clips"] = double(Bank().Count());
}
// By default the CPU time covers only the main thread and would miss work done on others, so wall
// time is used.
BENCHMARK(BM_RenderWholeBank)->Unit(benchmark::kMillisecond)->UseRealTime();  // on one worker thread

// As the game readies it before its first frame with an empty cache: on a small pool.
void BM_RenderWholeBankPooled(benchmark::State& state) {
    for (auto _ : state) {
        brv::SoundBank bank;
        bank.Load(BRV_DATA_DIR, "", nullptr);
        benchmark::DoNotOptimize(bank.RenderAll(brv::SoundBank::DefaultRenderThreads()));
    }
    state.counters["threads"] = double(brv::SoundBank::DefaultRenderThreads());
}
BENCHMARK(BM_RenderWholeBankPooled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadWholeBankFromCache(benchmark::State& state) {
    const std::string cache = (std::filesystem::temp_directory_path() / "brv-synth-bench-cache").string();
    {
        // Fills the cache folder and is gone before timing starts, so the banks in the loop share
        // nothing with it but the files.
        brv::SoundBank warm;
        warm.Load(BRV_DATA_DIR, cache, nullptr);
        warm.RenderAll();
    }
    size_t fromCache = 0;
    for (auto _ : state) {
        brv::SoundBank bank;
        bank.Load(BRV_DATA_DIR, cache, nullptr);
        // Overwritten in each iteration, so the counter shows the last bank's result and not a
        // sum.
        fromCache = bank.RenderAll();
    }
    state.counters["fromCache"] = double(fromCache);
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
}
BENCHMARK(BM_LoadWholeBankFromCache)->Unit(benchmark::kMillisecond);

void RenderOne(benchmark::State& state, const char* name) {
    // Lives outside the loop so that the last rendering is still there for its duration to be
    // reported.
    brv::SoundBuffer out;
    for (auto _ : state) benchmark::DoNotOptimize(Bank().RenderFresh(name, out, nullptr));
    // The sound's own length, to set against the render time: 20 ms for a 2 s sound is 100 times
    // faster than playback.
    state.counters["seconds"] = double(out.Duration());
}
// The second argument only labels the result, as in RenderOne/music; the string after it is passed
// on as name.
BENCHMARK_CAPTURE(RenderOne, music, "music_dungeon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, voiceLine, "Game_Start_013")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, smash, "knight_death_wall")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, coin, "coin_pickup_wav")->Unit(benchmark::kMillisecond);

}  // namespace
