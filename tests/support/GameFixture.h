#pragma once
// The real game scene on the null platform, stepped a fixed frame at a time.
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/InputManager.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "support/TestLoadout.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>

namespace brv::testing {

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Log::SetStderrLevel(LogLevel::Error);
        SeedRandomStreams(1);
        EngineOptions options;
        options.fixedFrameTime = kFrame;
        options.dataDir = DataDir();
        AdjustOptions(options);
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        ASSERT_TRUE(engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
        ASSERT_TRUE(engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error)) << error;
        sounds = std::make_unique<BankSoundLibrary>(Bank(), engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        RegisterGameComponents(engine->Templates().Registry());
        BeforeBuild();
        ASSERT_TRUE(game.BuildScene(*engine, &error)) << error;
        // Tests of the daily potion turn it on themselves; others run on past its box.
        if (GameMaster* master = GameMaster::SharedInstance) master->OfferDailyGift = OfferDailyGift();
        Frames(1);
    }
    void TearDown() override {
        engine.reset();
        sounds.reset();
        Log::SetStderrLevel(LogLevel::Warning);
    }
    // Room for a test to register or replace components before the scene is made.
    virtual void BeforeBuild() {}
    virtual bool OfferDailyGift() const { return false; }
    // The persistent data folder; none (settings in memory, no saves) unless a test gives one.
    virtual std::string DataDir() { return {}; }
    // Room to change the engine's options (the web requests' time-out and cap).
    virtual void AdjustOptions(EngineOptions& /*options*/) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    void Seconds(double s) { Frames(int(s / kFrame + 0.5)); }
    // Queues one line of the input script language ("press PATH", "key Return", ...) to be
    // played a moment from now; the frames that play it are the caller's.
    void ScheduleInput(const std::string& command) {
        char at[32];
        std::snprintf(at, sizeof at, "%.4f ", GetScene().Time().RealtimeSinceStartup() + 0.01);
        std::string error;
        auto script = InputScript::Parse(at + command + "\n", &error);
        ASSERT_TRUE(script) << error;
        engine->SetInputScript(std::move(*script));
    }
    // Runs frames until the condition holds or the time runs out; true when it held.
    template <class F>
    bool RunUntil(F condition, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds / kFrame); ++i) {
            if (condition()) return true;
            engine->Frame();
        }
        return condition();
    }

    Scene& GetScene() { return engine->GetScene(); }
    Character& Knight() { return *Character::SharedInstance; }
    GameMaster& Master() { return *GameMaster::SharedInstance; }
    InputManager& Gestures() { return *InputManager::SharedInstance; }
    float Step() const { return 0.02f; }
    // As if the player had bought the chain up to that level.
    void SetUpgrade(UpgradeType type, int level) { SetUpgradeLevel(*ProgressManager::SharedInstance, type, level); }

    // One bank for every test, readied before the first scene as the game does.
    static const SoundBank& Bank() {
        static SoundBank bank;
        static const bool loaded = [] {
            std::string error;
            const bool ok = bank.Load(BRV_DATA_DIR, "", &error);
            if (!ok) ADD_FAILURE() << error;
            bank.RenderAll(SoundBank::DefaultRenderThreads());
            return ok;
        }();
        (void)loaded;
        return bank;
    }

    std::unique_ptr<BankSoundLibrary> sounds;
    std::unique_ptr<Engine> engine;
    BrevarionGame game;
};

}  // namespace brv::testing
