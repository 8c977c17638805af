// Sound synthesis stays off the game's frame thread: the bank is readied before the first
// frame, and a clip asked for before it is ready goes to a worker, without changing the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/audio/synth/SoundSynth.h"
#include "engine/input/RandomInput.h"
#include "engine/io/TempFolder.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"

namespace brv {
namespace {

// The clip's recipe small/blip points to the recipe blip inside small.json, so both files are
// needed.
TEST(BankReadiness, AClipAskedForBeforeItIsReadyRendersOnAWorkerAndPlaysOnceReady) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "sounds");
    test::WriteFile(folder.Sub("sounds/clips.json"),
                    R"({"families": [{"family": "f", "channel": "sound", "clips": [{"name": "blip", "recipe": "small/blip"}]}]})");
    test::WriteFile(folder.Sub("sounds/small.json"),
                    R"({"recipes": {"blip": {"parts": [{"type": "tone", "duration": 0.2, "note": "A5"}]}}})");
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.Load(folder.Path().string(), "", &error)) << error;
    auto device = MakeSilentAudioDevice();
    BankSoundLibrary library(bank, *device);

    // The count is per thread. Comparing it at the end proves that no render ran here, whatever
    // the worker did.
    const size_t rendersHere = SoundSynth::RendersOnThisThread();
    // This first request is what sends the clip to the worker; until it is done, Find gives 0 and
    // the length is 0.
    EXPECT_EQ(library.Find("blip"), 0u);  // not heard this time
    EXPECT_EQ(library.ClipLength("blip"), 0.0f);
    // Polls for at least 5 s in 5 ms naps, then gives up, so a stuck worker fails the ASSERT below
    // instead of hanging the test.
    for (int i = 0; i < 1000 && !bank.IsSettled("blip"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(bank.IsSettled("blip"));
    const BufferId id = library.Find("blip");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(library.Find("blip"), id);  // uploaded once
    EXPECT_NEAR(library.ClipLength("blip"), 0.2f, 0.01f);
    // An unknown name gives the same 0 as a clip that is not ready yet, so callers can't tell the
    // two apart by the id.
    EXPECT_EQ(library.Find("nonsense"), 0u);
    EXPECT_EQ(SoundSynth::RendersOnThisThread(), rendersHere);
}

TEST(BankReadiness, RenderAllOnAPoolReportsRisingProgressAndRendersAsOneThreadDoes) {
    SoundBank pooled, single;
    std::string error;
    ASSERT_TRUE(pooled.Load(BRV_DATA_DIR, "", &error)) << error;
    ASSERT_TRUE(single.Load(BRV_DATA_DIR, "", &error)) << error;
    std::vector<float> progress;
    // The vector has no lock, so this relies on the callback not being run by two threads at once.
    EXPECT_EQ(pooled.RenderAll(4, [&](float f) { progress.push_back(f); }), 0u);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    // A few clips of each kind, against the same recipes rendered one at a time.
    for (const char* name : {"music_dungeon", "Game_Start_013", "knight_death_wall", "coin_pickup_wav"}) {
        // FindReady only looks and gives null for a clip that is not rendered, while Find on the
        // other bank renders it when asked.
        ASSERT_NE(pooled.FindReady(name), nullptr) << name;
        ASSERT_NE(single.Find(name), nullptr) << name;
        EXPECT_EQ(pooled.FindReady(name)->samples, single.Find(name)->samples) << name;
    }
}

// The real game from a fresh data folder: random swipes for half a minute, the first run included.
struct Session {
    size_t frameThreadRenders = 0;
    // Set once the game has been in Running mode. Without it, zero renders could just mean that
    // nothing was ever played.
    bool ran = false;
    nlohmann::json status;
    RandomGenerator::State random{};
};

// Plays one session and reports what must not depend on when the sounds became ready. The seeds,
// the swipes and the frame time are fixed, so two calls differ only in readyFirst.
Session PlayFirstRun(bool readyFirst) {
    Log::SetStderrLevel(LogLevel::Error);
    test::TempFolder cacheFolder;
    SoundBank bank;
    std::string error;
    EXPECT_TRUE(bank.Load(BRV_DATA_DIR, cacheFolder.Sub("sound-cache"), &error)) << error;
    if (readyFirst) bank.RenderAll(SoundBank::DefaultRenderThreads());
    Session session;
    GameRandom().Seed(5);
    EngineOptions options;
    options.fixedFrameTime = 1.0 / 60.0;
    auto engine = std::make_unique<Engine>(MakeNullPlatform(), options);
    EXPECT_TRUE(engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
    EXPECT_TRUE(engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error)) << error;
    BankSoundLibrary sounds(bank, engine->Audio());
    engine->SetSoundLibrary(&sounds);
    engine->SetInputScript(RandomSwipes(5, 31.0));
    BrevarionGame game;
    EXPECT_TRUE(game.Build(*engine, &error)) << error;
    // Taken after Build, so only renders during the frames themselves are counted.
    const size_t before = SoundSynth::RendersOnThisThread();
    // 1800 frames of 1/60 s make the 30 s.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        engine->Frame();
        if (const GameMaster* gm = GameMaster::SharedInstance; gm && gm->CurrentGameMode == GameMode::Running)
            session.ran = true;
    }
    session.frameThreadRenders = SoundSynth::RendersOnThisThread() - before;
    // Status and random state are read before the quit call, so shutdown can't alter what is
    // compared.
    session.status = game.Status();
    session.random = GameRandom().GetState();
    game.OnApplicationQuit();
    // The engine was given a pointer to sounds, which is declared later and would otherwise be
    // destroyed before it.
    engine.reset();
    Log::SetStderrLevel(LogLevel::Warning);
    return session;
}

TEST(BankReadiness, AFreshFoldersFirstRunNeverSynthesisesOnTheFrameThread) {
    const Session readied = PlayFirstRun(true);
    EXPECT_TRUE(readied.ran);
    EXPECT_EQ(readied.frameThreadRenders, 0u);
    // Not readied at all: clips come late from the worker, yet the game goes the same way.
    const Session late = PlayFirstRun(false);
    // One extra or missing random draw would leave the generator in another state, so equal states
    // show that late sounds did not disturb the sequence. The words are copied into vectors to be
    // compared by value.
    EXPECT_EQ(late.frameThreadRenders, 0u);
    EXPECT_EQ(late.status, readied.status);
    EXPECT_EQ(std::vector<uint32_t>(late.random.s, late.random.s + 4),
              std::vector<uint32_t>(readied.random.s, readied.random.s + 4));
}

}  // namespace
}  // namespace brv
