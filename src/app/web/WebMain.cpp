// brevarion in a web page: the same game on the web platform, its frames driven by the
// browser (emscripten_set_main_loop). The page passes the address's query as arguments
// (web/shell.js): --seed N, --script FILE (fetched into the page's files first), --frames N,
// --quality LEVEL, --no-save. The page reads the game's state through brv_status().
#include "app/CommandLine.h"
#include "app/DataRoot.h"
#include "app/RunWatch.h"
#include "app/SessionStatus.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/input/InputScript.h"
#include "engine/io/DataFolder.h"
#include "engine/time/GameTime.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebStorage.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "run/LoadSteps.h"
#include "tutorial/TutorialManager.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

using namespace brv;

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct WebSession {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SoundBank> bank;
    std::unique_ptr<BankSoundLibrary> sounds;
    std::unique_ptr<BrevarionGame> game;
    RunWatch runs;
    uint64_t seed = 1;
    std::optional<int64_t> lastFrame;
    bool stopped = false;
    double startSeconds = 0.0;      // main() began
    double firstFrameSeconds = 0.0; // to the first frame, from main()
    double frameCostSum = 0.0;      // the engine's own cost of each frame
    int64_t costedFrames = 0;
    std::string statusText;
};

WebSession* session = nullptr;

void Frame() {
    WebSession& s = *session;
    if (s.stopped) return;
    if (s.firstFrameSeconds == 0.0) s.firstFrameSeconds = Now() - s.startSeconds;
    s.engine->Frame();
    // Whatever the frame wrote to the data folder goes to the browser's storage now.
    WebStorage::SyncIfChanged();
    s.runs.AfterFrame();
    s.frameCostSum += s.engine->LastFrameCost().total;
    ++s.costedFrames;
    if (s.lastFrame && s.engine->FrameNumber() >= *s.lastFrame) {
        // The frame count was reached: the game holds still so the page can read it.
        s.stopped = true;
        emscripten_cancel_main_loop();
    }
}

int Start(const CommandLine& cl) {
    auto* s = new WebSession;
    session = s;
    s->startSeconds = Now();
    s->seed = cl.seed ? *cl.seed : std::random_device{}();
    SeedRandomStreams(s->seed);
    s->lastFrame = cl.frames;

    WebPlatformOptions options;
    if (cl.quality) options.quality = *cl.quality;
    std::string error;
    std::unique_ptr<Platform> platform = MakeWebPlatform(options, &error);
    if (!platform) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    EngineOptions engineOptions;
    engineOptions.dataDir = cl.noSave ? "" : WebStorage::kRoot;
    // A scripted session steps a fixed frame, as headless runs do, so it plays the same run.
    if (cl.scriptPath) engineOptions.fixedFrameTime = 1.0 / 60.0;
    s->engine = std::make_unique<Engine>(std::move(platform), engineOptions);
    Engine& engine = *s->engine;

    const std::string sceneData = SceneDataRoot();
    if (!engine.Templates().LoadFolder(sceneData + "/templates", &error) ||
        !engine.Templates().LoadClipFolder(sceneData + "/animations", &error)) {
        std::fprintf(stderr, "brevarion: scene data: %s\n", error.c_str());
        return 1;
    }
    s->bank = std::make_unique<SoundBank>();
    // No sound cache in the browser: rendering the clips takes about a second, while the cache
    // (some 12 MB) would be read out of IndexedDB at every start.
    if (!s->bank->Load(sceneData, "", &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    auto renderSounds = [s](const std::function<void(float)>& progress) {
        const double soundStart = Now();
        const size_t fromCache = s->bank->RenderAll(1, progress);
        Log::Info("Sound bank: " + std::to_string(s->bank->Count()) + " clips ready (" + std::to_string(fromCache) +
                  " from the cache) in " + std::to_string(int((Now() - soundStart) * 1000.0)) + " ms");
        return true;
    };
    s->sounds = std::make_unique<BankSoundLibrary>(*s->bank, engine.Audio());
    engine.SetSoundLibrary(s->sounds.get());
    if (cl.scriptPath) {
        auto script = InputScript::Load(*cl.scriptPath, &error);
        if (!script) {
            std::fprintf(stderr, "brevarion: %s\n", error.c_str());
            return 2;
        }
        engine.SetInputScript(std::move(*script));
    }
    // The page's ?tutorial / ?no-tutorial, as on the desktop; otherwise the record decides.
    using TutorialStart = TutorialManager::SessionStart;
    TutorialManager::SessionRule = cl.tutorial ? (*cl.tutorial ? TutorialStart::Play : TutorialStart::Skip)
                                               : TutorialStart::FollowRecord;
    s->game = std::make_unique<BrevarionGame>();
    if (!s->game->BuildWithLoader(engine, {{"sounds", 3.0f, renderSounds}}, &error)) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    if (GameMaster* master = GameMaster::SharedInstance; master && cl.scriptPath)
        master->OfferDailyGift = master->OfferStoreNag = false;
    engine.onApplicationPause = [s](bool paused) { s->game->OnApplicationPause(paused); };
    EM_ASM({ if (Module.onGameReady) Module.onGameReady(); });
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}

}  // namespace

// The game's state for the page, one JSON object: the --status figures, and the page's own
// (frames stopped, load and frame times, storage copies).
extern "C" EMSCRIPTEN_KEEPALIVE const char* brv_status() {
    if (!session || !session->game) return "{}";
    WebSession& s = *session;
    s.engine->Ui().Layout(s.engine->GetScene(), s.engine->GetPlatform().ScreenSize());
    nlohmann::json status = SessionStatus(*s.engine, *s.game, s.seed);
    status["web"] = {{"stopped", s.stopped},
                     {"screen_size", {s.engine->GetPlatform().ScreenSize().x, s.engine->GetPlatform().ScreenSize().y}},
                     {"first_frame_seconds", s.firstFrameSeconds},
                     {"mean_frame_ms", s.costedFrames ? 1000.0 * s.frameCostSum / double(s.costedFrames) : 0.0},
                     {"storage_syncs", WebStorage::CompletedSyncs()}};
    s.statusText = status.dump();
    return s.statusText.c_str();
}

// The page was hidden (1) or shown again (0). A hidden page gets no frames, so the game hears
// it here, at once, and what it writes is copied out before the tab may go.
extern "C" EMSCRIPTEN_KEEPALIVE void brv_page_visibility(int hidden) {
    if (!session || !session->game) return;
    session->game->OnApplicationPause(hidden != 0);
    WebStorage::SyncIfChanged();
}

int main(int argc, char** argv) {
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 2;
    }
    if (cl->verbose) Log::SetStderrLevel(LogLevel::Info);
    const int rc = Start(*cl);
    if (rc != 0) EM_ASM({ if (Module.onGameFailed) Module.onGameFailed($0); }, rc);
    return rc;
}
