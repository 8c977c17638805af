// brevarion: the game in a window, or headless for tests, soak runs and benchmarks.
#include "app/AutopilotSetup.h"
#include "app/CommandLine.h"
#include "app/DataRoot.h"
#include "app/DeathProbe.h"
#include "app/Fairness.h"
#include "engine/input/RandomInput.h"
#include "app/RunWatch.h"
#include "app/SessionBench.h"
#include "services/PromotionManager.h"
#include "services/Social.h"
#include "ui/DialogManager.h"
#include "app/SessionReplay.h"
#include "app/SessionStatus.h"
#include "app/StartupChecks.h"
#include "app/StoreActions.h"
#include "app/TestScene.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "run/LoadSteps.h"
#include "dungeon/PathMaster.h"
#include "knight/Character.h"
#include "knight/RunJuice.h"
#include "progression/ProgressManager.h"
#include "tutorial/TutorialManager.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/RenderQuality.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/desktop/OpenALAudioDevice.h"
#include "engine/desktop/SoundTape.h"
#include "engine/time/GameTime.h"

#include <functional>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

using namespace brv;

namespace {
// Also turns a frame limit into seconds when random swipes are planned.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// Grows every branch until `count` tiles exist and prints them in creation order.
int DumpPath(int64_t count) {
    PathMaster* master = PathMaster::SharedInstance;
    if (!master) {
        std::fprintf(stderr, "brevarion: the scene has no path master\n");
        return 1;
    }
    // Each line goes out as soon as its tile is laid.
    int64_t printed = 0;
    // `printed` lives on between calls, so each call carries on at the first tile not yet handled.
    // A tile that is gone counts as handled but prints nothing, so there can be fewer lines than
    // `count`.
    auto printLaid = [&] {
        for (; printed < count && printed < int64_t(master->AllTiles.size()); ++printed) {
            const PathTile* tile = master->AllTiles[size_t(printed)].Get();
            if (!tile) continue;
            // The neighbour on the side opposite to the tile's own direction is the one it
            // continues from; with nothing connected there, the line says -1.
            const PathTile* attached = tile->Connection(PathTile::OppositeSideFromDirection(tile->TileOrientation));
            nlohmann::json line;
            line["id"] = tile->Spec.UniqueID;
            line["attached_to"] = attached ? attached->Spec.UniqueID : -1;
            line["tile_class"] = EnumName(tile->TileClass);
            line["general_class"] = EnumName(tile->GeneralClass());
            line["visualization"] = tile->VisualizationPrefab;
            line["altitude"] = EnumName(tile->TileAltitude);
            line["orientation"] = EnumName(tile->TileOrientation);
            line["total_tiles"] = tile->Spec.TotalTiles;
            nlohmann::json since = nlohmann::json::object();
            for (const auto& [cls, n] : tile->Spec.TilesSinceClass) since[std::string(EnumName(cls))] = n;
            line["tiles_since_class"] = since;
            std::cout << line.dump() << '\n';
        }
        std::cout.flush();
    };
    printLaid();
    // Also ends when no open leaf is left to grow from, and that still counts as success. An
    // extension may lay more tiles than are wanted; printLaid stops at `count`.
    while (int64_t(master->AllTiles.size()) < count && !master->PathTileLeaves.empty()) {
        master->ExtendPath();
        printLaid();
    }
    return 0;
}

int ListClips() {
    SoundBank bank;
    std::string error;
    if (!bank.Load(SceneDataRoot(), "", &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    for (const char* channel : {"sound", "voice"})
        for (const std::string& name : bank.Names(channel)) std::printf("%s %s\n", channel, name.c_str());
    return 0;
}

// The steady clock does not jump when the system time is set, but its zero point is arbitrary:
// only differences between two calls mean anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The starting facts of a recording: how this session was set up and the files it found.
Replay RecordingStart(uint64_t seed, const EngineOptions& options, glm::ivec2 screen,
                      const std::vector<std::string>& picks, const std::vector<StoreAction>& storeActions, bool testScene,
                      bool devKeys, bool uiDemo, TutorialManager::SessionStart tutorial) {
    Replay start;
    start.game = BRV_VERSION;
    start.seed = seed;
    start.frameTime = options.fixedFrameTime;
    start.fixedStep = options.fixedDeltaTime;
    start.screen = screen;
    for (const std::string& pick : picks) start.options.emplace_back("pick", pick);
    for (const StoreAction& action : storeActions) start.options.push_back(action);
    if (testScene) start.options.emplace_back("test-scene", "");
    if (devKeys) start.options.emplace_back("dev-keys", "");
    if (uiDemo) start.options.emplace_back("ui-demo", "");
    if (RunJuice::DeathSlowMotion) start.options.emplace_back("death-slow-motion", "");
    // The replay plays on a copy of the files, which is a data folder even when this session had none.
    if (tutorial == TutorialManager::SessionStart::Play) start.options.emplace_back("tutorial", "");
    if (tutorial == TutorialManager::SessionStart::Skip || (tutorial == TutorialManager::SessionStart::FollowRecord &&
                                                            options.dataDir.empty()))
        start.options.emplace_back("no-tutorial", "");
    if (!options.dataDir.empty()) {
        DataFolder folder(options.dataDir);
        start.files = SessionFiles(folder);
    }
    return start;
}

int Run(const CommandLine& cl, double processStart) {
    std::string error;
    if (const std::string problem = PathProblem(cl); !problem.empty()) {
        std::fprintf(stderr, "brevarion: %s\n", problem.c_str());
        return 2;
    }
    std::unique_ptr<ReplayPlayer> player;
    if (cl.replayPath) {
        auto recorded = Replay::Load(*cl.replayPath, &error);
        if (!recorded) {
            std::fprintf(stderr, "brevarion: %s\n", error.c_str());
            return 2;
        }
        if (!recorded->game.empty() && recorded->game != BRV_VERSION)
            Log::Warning("The replay was recorded by version " + recorded->game + "; this is " + BRV_VERSION +
                         ", so it may play differently");
        player = std::make_unique<ReplayPlayer>(std::move(*recorded));
    }
    const Replay* recorded = player ? &player->Recorded() : nullptr;
    const uint64_t seed = recorded ? recorded->seed : cl.seed ? *cl.seed : (cl.headless ? 1 : std::random_device{}());
    SeedRandomStreams(seed);
    const std::vector<std::string> picks = recorded ? recorded->OptionValues("pick") : cl.picks;
    std::vector<StoreAction> storeActions = cl.storeActions;
    if (recorded) {
        storeActions.clear();
        for (const auto& option : recorded->options)
            if (IsStoreActionOption(option.first)) storeActions.push_back(option);
    }
    const bool testScene = recorded ? recorded->HasOption("test-scene") : cl.testScene;
    const bool devKeys = recorded ? recorded->HasOption("dev-keys") : cl.devKeys;
    const bool uiDemo = recorded ? recorded->HasOption("ui-demo") : cl.uiDemo;
    // Slow motion changes how much game time a session holds: shown sessions have it, headless
    // ones keep full speed, and a replay plays as it was recorded.
    RunJuice::DeathSlowMotion = recorded ? recorded->HasOption("death-slow-motion") : !cl.headless;
    using TutorialStart = TutorialManager::SessionStart;
    const TutorialStart tutorial = recorded ? (recorded->HasOption("tutorial")      ? TutorialStart::Play
                                               : recorded->HasOption("no-tutorial") ? TutorialStart::Skip
                                                                                    : TutorialStart::FollowRecord)
                                   : cl.tutorial ? (*cl.tutorial ? TutorialStart::Play : TutorialStart::Skip)
                                   // A dump has no knight to reach the tutorial's end: the rules' own path.
                                   : cl.dumpPath ? TutorialStart::Skip
                                                 : TutorialStart::FollowRecord;
    const glm::ivec2 screenSize = recorded       ? recorded->screen
                                  : cl.screenSize ? glm::ivec2(cl.screenSize->first, cl.screenSize->second)
                                                  : glm::ivec2(1280, 720);

    ReplayPlayback playback;
    if (player && cl.fromRun) {
        const int runs = int(recorded->runs.size());
        const int number = *cl.fromRun == 0 ? runs : *cl.fromRun;
        const int64_t start = player->RunStartFrame(number);
        if (start == 0) {
            std::fprintf(stderr, "brevarion: the replay has %d run(s); there is no run %s to show\n", runs,
                         *cl.fromRun == 0 ? "last" : std::to_string(number).c_str());
            return 2;
        }
        playback.firstShownFrame = std::max<int64_t>(1, start - 2 * 60);  // a moment before it begins
    }
    playback.realTime = !cl.screenshotPath;

    // The player's own folder; a replay plays on a copy of the files it recorded instead.
    const std::string dataDir = cl.noSave ? "" : cl.dataDir ? *cl.dataDir : DataFolder::DefaultRoot();
    // A folder that keeps nothing would lose the session's progress without a word.
    if (!recorded && !dataDir.empty()) {
        if (const std::string problem = DataFolderProblem(dataDir); !problem.empty()) {
            if (cl.dataDir)
                std::fprintf(stderr, "brevarion: --data-dir %s cannot be used: %s\n", dataDir.c_str(), problem.c_str());
            else
                std::fprintf(stderr,
                             "brevarion: the data folder %s cannot be used: %s\n"
                             "(keep the data elsewhere with --data-dir DIR, or play without saving with --no-save)\n",
                             dataDir.c_str(), problem.c_str());
            return 2;
        }
    }

    std::unique_ptr<Platform> platform;
    SoundTape* tape = nullptr;
    if (cl.headless) {
        std::unique_ptr<SoundTape> recorder;
        if (cl.soundPath) {
            std::string why;
            recorder = SoundTape::Make(44100, &why);
            if (!recorder) {
                std::fprintf(stderr, "brevarion: cannot record the sound: %s\n", why.c_str());
                return 1;
            }
            tape = recorder.get();
        }
        platform = MakeNullPlatform(screenSize, std::move(recorder));
    } else {
        DesktopOptions options;
        options.width = screenSize.x;
        options.height = screenSize.y;
        // Skipping to a run would play every sound on the way at once.
        if (playback.firstShownFrame <= 1) options.makeAudio = [] { return MakeBestAudioDevice(); };
        // The sun is a faint fill light in the dungeon; its shadows cost a second pass for little.
        options.sunShadows = false;
        // A screenshot is taken in an invisible window when there is no display.
        options.needsDisplay = !cl.screenshotPath;
        options.keepFrameForScreenshot = cl.screenshotPath.has_value();
        // Screenshots show the full picture unless asked for a level; the level a window
        // remembered is set once the settings are open.
        options.quality = cl.quality ? *cl.quality : RenderQuality::High;
        std::string why;
        bool noDisplay = false;
        platform = MakeDesktopPlatform(options, &why, &noDisplay);
        if (!platform && noDisplay) {
            std::fprintf(stderr, "brevarion: no display found: use --headless, or --screenshot FILE, or run under a "
                                 "display\n");
            return 2;
        }
        if (!platform) {
            std::fprintf(stderr, "brevarion: cannot open a window: %s\n(use --headless to run without one)\n",
                         why.c_str());
            return 1;
        }
    }

    EngineOptions engineOptions;
    std::unique_ptr<ReplayDataCopy> replayData;
    RemoveStaleReplayCopies();  // of replays that were killed
    if (recorded) {
        replayData = ReplayDataCopy::Make(*recorded, dataDir, &error);
        if (!replayData) {
            std::fprintf(stderr, "brevarion: %s\n", error.c_str());
            return 1;
        }
        engineOptions.dataDir = replayData->Path();
        engineOptions.fixedFrameTime = recorded->frameTime;
        engineOptions.fixedDeltaTime = recorded->fixedStep;
    } else {
        engineOptions.dataDir = dataDir;
        // Screenshots and headless runs step a fixed frame, so they come out the same every time.
        if (cl.headless || cl.screenshotPath) engineOptions.fixedFrameTime = kHeadlessFrameTime;
    }

    // The desktop game keeps its latest session, so a surprising death can be watched again.
    const bool keepLastRun = !cl.headless && !recorded && !cl.screenshotPath && !cl.dumpPath && !dataDir.empty();
    std::unique_ptr<SessionRecording> recording;
    if (cl.recordPath || keepLastRun) {
        recording = std::make_unique<SessionRecording>(
            RecordingStart(seed, engineOptions, platform->ScreenSize(), picks, storeActions, testScene, devKeys, uiDemo,
                           tutorial));
        if (cl.recordPath) recording->WriteTo(*cl.recordPath);
    }

    Engine engine(std::move(platform), engineOptions);
    // A window without a chosen level uses the one it picked before, or picks one now from
    // the frames of the first run (a replay or a screenshot never picks).
    std::optional<QualityPicker> qualityPicker;
    if (!cl.headless && !cl.quality && !cl.screenshotPath) {
        const std::string remembered = engine.Settings().GetString(kRenderQualitySetting);
        if (const std::optional<RenderQuality> level = QualityFromName(remembered)) {
            engine.GetPlatform().SetRenderQuality(*level);
        } else {
            engine.GetPlatform().SetRenderQuality(kStartingQuality);
            if (!recorded) qualityPicker.emplace(kStartingQuality);
        }
    }
    if (recording) {
        if (keepLastRun) recording->KeepIn(engine.Data(), kLastRunReplay);
        engine.SetReplayRecorder(&recording->Recorder());
    }
    if (player) engine.SetReplayPlayer(player.get(), playback);

    const std::string sceneData = cl.sceneData ? *cl.sceneData : SceneDataRoot();
    Log::Info("Scene data: " + sceneData);
    if (!engine.Templates().LoadFolder(sceneData + "/templates", &error) ||
        !engine.Templates().LoadClipFolder(sceneData + "/animations", &error)) {
        std::fprintf(stderr, "brevarion: scene data: %s\n", error.c_str());
        return 1;
    }
    // The sounds are ours, made from recipes; rendered clips are kept in the data folder.
    SoundBank bank;
    const std::string soundCache = replayData ? replayData->SoundCache() : dataDir.empty() ? "" : dataDir + "/sound-cache";
    if (!bank.Load(sceneData, soundCache, &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    // Sessions by the hundred (the tests, soak runs) render the clips once between them.
    if (const char* shared = std::getenv("BRV_SOUND_CACHE"); shared && shared[0] == '/') {
        std::error_code ignored;
        std::filesystem::create_directories(shared, ignored);
        bank.ShareCache(shared);
    }
    // Every clip is ready before the first frame, so no frame waits on synthesis (a path dump
    // plays none). The game renders them behind its loading screen, the test scene here.
    auto renderSounds = [&](const std::function<void(float)>& progress) {
        const double soundStart = Now();
        const size_t fromCache = bank.RenderAll(SoundBank::DefaultRenderThreads(), progress);
        Log::Info("Sound bank: " + std::to_string(bank.Count()) + " clips ready (" + std::to_string(fromCache) +
                  " from the cache) in " + std::to_string(int((Now() - soundStart) * 1000.0)) + " ms");
        return true;
    };
    if (testScene && !cl.dumpPath) renderSounds({});
    BankSoundLibrary sounds(bank, engine.Audio());
    engine.SetSoundLibrary(&sounds);
    const double plannedSeconds = cl.seconds ? *cl.seconds : cl.frames ? double(*cl.frames) * kHeadlessFrameTime : 3600.0;
    if (cl.scriptPath) {
        auto script = InputScript::Load(*cl.scriptPath, &error);
        if (!script) {
            std::fprintf(stderr, "brevarion: %s\n", error.c_str());
            return 2;
        }
        engine.SetInputScript(std::move(*script));
    } else if (cl.randomSwipes) {
        engine.SetInputScript(RandomSwipes(seed, plannedSeconds + 1.0));
    }

    PathMaster::DebugPickNames = picks;
    TutorialManager::SessionRule = tutorial;
    Character::DeveloperKeys = devKeys;
    std::unique_ptr<GameModule> module;
    bool built = false;
    if (testScene) {
        module = std::make_unique<TestScene>();
        built = module->Build(engine, &error);
    } else {
        auto game = std::make_unique<BrevarionGame>();
        std::vector<LoadStep> before;
        if (!cl.dumpPath) before.push_back({"sounds", 3.0f, renderSounds});
        built = game->BuildWithLoader(engine, before, &error);
        module = std::move(game);
    }
    if (!built) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    if (uiDemo && !engine.Templates().Instantiate(engine.GetScene(), "UI/Demo", nullptr, &error)) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    if (!ApplyStoreActions(storeActions, &error)) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    if (GameMaster* master = GameMaster::SharedInstance;
        master && (cl.headless || cl.scriptPath || cl.randomSwipes || cl.replayPath || cl.autopilot))
        master->OfferDailyGift = master->OfferStoreNag = master->OfferReviewPrompt = false;
    if (PromotionManager* promotions = PromotionManager::Instance;
        promotions && (cl.headless || cl.scriptPath || cl.randomSwipes || cl.replayPath || cl.autopilot))
        promotions->OfferPromotions = false;
    // On the desktop a composed post goes to the clipboard, with a word to say so; never further.
    if (SocialManager* social = SocialManager::SharedInstance; social && engine.GetPlatform().HasWindow())
        social->OnPostComposed = [social](const std::string& post) {
            if (CopyToClipboard(post) && DialogManager::SharedInstance)
                DialogManager::SharedInstance->AddOKDialogBox(social->CopiedNotice, post);
        };
    engine.onApplicationPause = [&](bool paused) { module->OnApplicationPause(paused); };
    engine.overlayLines = [&] { return module->OverlayLines(); };

    AutopilotSetup pilot(engine, cl, seed);
    const std::string pilotDir = replayData ? "" : dataDir;
    if (!pilot.TakeState(pilotDir, &error)) Log::Warning("Autopilot: " + error + "; it starts afresh");
    if (cl.dumpPath) {
        engine.Frame();  // start-up lays the starting path
        const int rc = DumpPath(*cl.dumpPath);
        // Taking down thousands of tiles costs more than printing them, and nothing of the
        // scene is kept: once any save in flight is on disk, the dump ends the process.
        if (ProgressManager* progress = ProgressManager::SharedInstance) progress->FlushSaves();
        std::cout.flush();
        std::_Exit(rc);
    }

    const GameTime& time = engine.GetScene().Time();
    RunWatch runs;
    std::optional<SessionBench> bench;
    if (cl.bench) {
        bench.emplace(processStart);
        bench->describe = [&] {
            const nlohmann::json s = module->Status();
            nlohmann::json during = nlohmann::json::object();
            for (const char* key : {"game_mode", "knight_mode", "tiles_entered", "distance", "runs_ended"})
                if (s.contains(key)) during[key] = s[key];
            return during;
        };
    }
    std::string divergence;
    while (engine.Frame()) {
        const int64_t frame = engine.FrameNumber();
        const RunWatch::Change change = runs.AfterFrame();
        if (recording) recording->AfterFrame(frame, change);
        if (player && change.began && divergence.empty())
            player->CheckRun(frame, GameRandom().GetState(), &divergence);
        if (bench) bench->AfterFrame(engine, runs.Running());
        if (qualityPicker && !qualityPicker->Settled() && runs.Running()) {
            if (const std::optional<RenderQuality> next = qualityPicker->AddFrame(engine.LastFrameCost().total))
                engine.GetPlatform().SetRenderQuality(*next);
            if (qualityPicker->Settled()) {
                const std::string_view name = QualityName(qualityPicker->Current());
                engine.Settings().SetString(kRenderQualitySetting, name);
                Log::Info("Desktop: the picture's quality is " + std::string(name) + " from now on");
            }
        }
        if (player && player->Finished(frame)) break;
        if (cl.frames && time.FrameCount() >= *cl.frames) break;
        // The frame clock, as scripts are timed (game time stands still while the game is
        // paused); the tolerance covers the rounding of hours of summed 1/60 s frames.
        if (cl.seconds && time.RealtimeSinceStartup() >= *cl.seconds - 1e-6) break;
        if (cl.suspendAt && time.PreciseTime() >= *cl.suspendAt - 1e-6) {
            module->OnApplicationPause(true);
            pilot.KeepState(pilotDir, time.RealtimeSinceStartup());
            break;
        }
    }
    module->OnApplicationQuit();

    int rc = 0;
    if (!engine.ScriptError().empty()) {
        std::fprintf(stderr, "brevarion: %s\n", engine.ScriptError().c_str());
        rc = 2;
    }
    if (recording && !recording->Save(&error)) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        rc = 1;
    }
    if (player && divergence.empty()) player->CheckEnd(time.FrameCount(), &divergence);
    if (!divergence.empty()) {
        std::fprintf(stderr, "brevarion: the replay went its own way: %s\n", divergence.c_str());
        rc = 3;
    }
    if (cl.screenshotPath && !engine.GetPlatform().SaveScreenshot(*cl.screenshotPath)) {
        std::fprintf(stderr, "brevarion: could not write the screenshot %s\n", cl.screenshotPath->c_str());
        rc = 1;
    }
    if (cl.lookReport) {
        if (auto look = engine.GetPlatform().MeasureLastFrame()) std::cout << look->ToJson() << std::endl;
        else rc = 1;
    }
    if (std::string why; tape && !tape->WriteWav(*cl.soundPath, &why)) {
        std::fprintf(stderr, "brevarion: %s\n", why.c_str());
        rc = 1;
    }
    if (bench) std::cout << bench->Report().dump() << std::endl;
    if (cl.uiDump || cl.status) engine.Ui().Layout(engine.GetScene(), engine.GetPlatform().ScreenSize());
    if (cl.uiDump)
        for (const std::string& line : engine.Ui().DumpLines()) std::cout << line << '\n';
    if (cl.status) {
        nlohmann::json status = SessionStatus(engine, *module, seed);
        if (cl.autopilot) status["autopilot"] = pilot.Status();
        std::cout << status.dump() << std::endl;
    }
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
    const double processStart = Now();
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::fprintf(stderr, "brevarion: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (cl->verbose) Log::SetStderrLevel(LogLevel::Info);
    if (cl->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::puts(BRV_VERSION);
        return 0;
    }
    if (cl->listClips) return ListClips();
    if (cl->fairness) return RunFairness(*cl);
    if (cl->probeDeath) return RunDeathProbe(*cl);
    return Run(*cl, processStart);
}
