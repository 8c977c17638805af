#pragma once
// The whole game on the null platform, in this process: seeded, fed an input script and stepped
// at a chosen frame time, as the executable's headless runs are.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/input/InputScript.h"
#include "engine/time/GameTime.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brv::testing {

struct HeadlessGameSetup {
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    std::string script;               // input script text
    std::vector<std::string> picks;   // visualizations laid wherever they fit
};

class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessGameSetup& setup) {
        Log::SetStderrLevel(LogLevel::Error);
        SeedRandomStreams(setup.seed);
        EngineOptions options;
        options.fixedFrameTime = setup.frameTime;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        ok = engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error) &&
             engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error);
        EXPECT_TRUE(ok) << error;
        if (!ok) return;
        sounds = std::make_unique<BankSoundLibrary>(Bank(), engine->Audio());
        engine->SetSoundLibrary(sounds.get());
        auto script = InputScript::Parse(setup.script, &error);
        EXPECT_TRUE(script) << error;
        if (script) engine->SetInputScript(std::move(*script));
        PathMaster::DebugPickNames = setup.picks;
        ok = game.Build(*engine, &error);
        PathMaster::DebugPickNames.clear();
        EXPECT_TRUE(ok) << error;
    }
    ~HeadlessGame() {
        engine.reset();
        sounds.reset();
        Log::SetStderrLevel(LogLevel::Info);
    }

    // Runs frames until the game clock reaches `seconds`; `everyFrame` runs after each.
    template <class F>
    void RunFor(double seconds, F everyFrame) {
        if (!ok) return;
        while (engine->GetScene().Time().PreciseTime() < seconds - 1e-9) {
            engine->Frame();
            everyFrame();
        }
    }
    void RunFor(double seconds) {
        RunFor(seconds, [] {});
    }

    // What the run came to: the status figures that do not count frames or scene objects.
    nlohmann::json Outcome() const {
        const nlohmann::json status = game.Status();
        nlohmann::json out;
        for (const char* key : {"game_mode", "runs_ended", "knight_mode", "lane", "distance", "score", "loot",
                                "multiplier", "swords", "shields", "mana", "mana_madness", "rampage",
                                "tiles_entered", "death_type", "last_death", "current_loot", "lifetime_distance",
                                "high_score"})
            if (status.contains(key)) out[key] = status[key];
        return out;
    }

    Engine& GetEngine() { return *engine; }
    bool Ok() const { return ok; }

    static const SoundBank& Bank() {
        static SoundBank bank;
        static const bool loaded = [] {
            std::string error;
            const bool ok = bank.Load(BRV_DATA_DIR, "", &error);
            if (!ok) ADD_FAILURE() << error;
            return ok;
        }();
        (void)loaded;
        return bank;
    }

private:
    std::unique_ptr<Engine> engine;
    std::unique_ptr<BankSoundLibrary> sounds;
    BrevarionGame game;
    bool ok = false;
};

}  // namespace brv::testing
