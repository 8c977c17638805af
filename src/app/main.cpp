// brevarion: the game in a window, or headless for tests, soak runs and benchmarks.
#include "app/AutopilotSetup.h"
#include "app/CommandLine.h"
#include "app/Fairness.h"
#include "app/TestScene.h"
#include "run/BrevarionGame.h"
#include "dungeon/PathMaster.h"
#include "knight/Character.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/app/Engine.h"
#include "engine/io/DataFolder.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/audio/BankSoundLibrary.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/desktop/OpenALAudioDevice.h"
#include "engine/time/GameTime.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

using namespace brv;

namespace {
constexpr double kHeadlessFrameTime = 1.0 / 60.0;

// Grows every branch until `count` tiles exist and prints them in creation order.
int DumpPath(int64_t count) {
    PathMaster* master = PathMaster::SharedInstance;
    if (!master) {
        std::fprintf(stderr, "brevarion: the scene has no path master\n");
        return 1;
    }
    while (int64_t(master->AllTiles.size()) < count && !master->PathTileLeaves.empty()) master->ExtendPath();
    for (int64_t i = 0; i < count && i < int64_t(master->AllTiles.size()); ++i) {
        const PathTile* tile = master->AllTiles[size_t(i)].Get();
        if (!tile) continue;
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
    return 0;
}

int ListClips() {
    SoundBank bank;
    std::string error;
    if (!bank.Load(BRV_DATA_DIR, "", &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    for (const char* channel : {"sound", "voice"})
        for (const std::string& name : bank.Names(channel)) std::printf("%s %s\n", channel, name.c_str());
    return 0;
}

int Run(const CommandLine& cl) {
    const uint64_t seed = cl.seed ? *cl.seed : (cl.headless ? 1 : std::random_device{}());
    GameRandom().Seed(seed);

    std::unique_ptr<Platform> platform;
    if (cl.headless) {
        platform = MakeNullPlatform();
    } else {
        DesktopOptions options;
        options.makeAudio = [] { return MakeBestAudioDevice(); };
        // The sun is a faint fill light in the dungeon; its shadows cost a second pass for little.
        options.sunShadows = false;
        std::string why;
        platform = MakeDesktopPlatform(options, &why);
        if (!platform) {
            std::fprintf(stderr, "brevarion: cannot open a window: %s\n(use --headless to run without one)\n",
                         why.c_str());
            return 1;
        }
    }

    EngineOptions engineOptions;
    engineOptions.dataDir = cl.dataDir ? *cl.dataDir : DataFolder::DefaultRoot();
    // Screenshots and headless runs step a fixed frame, so they come out the same every time.
    if (cl.headless || cl.screenshotPath) engineOptions.fixedFrameTime = kHeadlessFrameTime;
    Engine engine(std::move(platform), engineOptions);

    std::string error;
    if (!engine.Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error) ||
        !engine.Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error)) {
        std::fprintf(stderr, "brevarion: scene data: %s\n", error.c_str());
        return 1;
    }
    // The sounds are ours, made from recipes; rendered clips are kept in the data folder.
    SoundBank bank;
    const std::string soundCache = engineOptions.dataDir.empty() ? "" : engineOptions.dataDir + "/sound-cache";
    if (!bank.Load(BRV_DATA_DIR, soundCache, &error)) {
        std::fprintf(stderr, "brevarion: sound bank: %s\n", error.c_str());
        return 1;
    }
    BankSoundLibrary sounds(bank, engine.Audio());
    engine.SetSoundLibrary(&sounds);
    if (cl.scriptPath) {
        auto script = InputScript::Load(*cl.scriptPath, &error);
        if (!script) {
            std::fprintf(stderr, "brevarion: %s\n", error.c_str());
            return 2;
        }
        engine.SetInputScript(std::move(*script));
    }

    PathMaster::DebugPickNames = cl.picks;
    Character::DeveloperKeys = cl.devKeys;
    std::unique_ptr<GameModule> module;
    if (cl.testScene) module = std::make_unique<TestScene>();
    else module = std::make_unique<BrevarionGame>();
    if (!module->Build(engine, &error)) {
        std::fprintf(stderr, "brevarion: %s\n", error.c_str());
        return 1;
    }
    engine.onApplicationPause = [&](bool paused) { module->OnApplicationPause(paused); };
    engine.overlayLines = [&] { return module->OverlayLines(); };

    AutopilotSetup pilot(engine, cl, seed);
    if (cl.dumpPath) {
        engine.Frame();  // start-up lays the starting path
        return DumpPath(*cl.dumpPath);
    }

    const GameTime& time = engine.GetScene().Time();
    while (engine.Frame()) {
        if (cl.frames && time.FrameCount() >= *cl.frames) break;
        if (cl.seconds && time.PreciseTime() >= *cl.seconds - 1e-9) break;
    }
    module->OnApplicationQuit();

    int rc = 0;
    if (cl.screenshotPath && !engine.GetPlatform().SaveScreenshot(*cl.screenshotPath)) {
        std::fprintf(stderr, "brevarion: could not write the screenshot %s\n", cl.screenshotPath->c_str());
        rc = 1;
    }
    if (cl.status) {
        // Every key is always there; a part of the game that is not running keeps its starting value.
        nlohmann::json status = {{"game_mode", "None"}, {"knight_mode", "Hold"}, {"lane", 0},
                                 {"distance", 0.0},     {"speed", 0.0},         {"height", 0.0},
                                 {"score", 0},          {"loot", 0},            {"multiplier", 1},
                                 {"tiles_entered", 0},  {"death_type", "None"}};
        status.update(module->Status());
        status["game_time"] = time.Time();
        status["frames"] = time.FrameCount();
        status["seed"] = seed;
        if (cl.autopilot) status["autopilot"] = pilot.Status();
        std::cout << status.dump() << std::endl;
    }
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::fprintf(stderr, "brevarion: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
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
    return Run(*cl);
}
