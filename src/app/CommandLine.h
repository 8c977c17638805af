#pragma once
// The brevarion command line.
#include "engine/render/RenderQuality.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brv {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool status = false;
    bool testScene = false;
    bool listClips = false;
    bool devKeys = false;
    bool randomSwipes = false;
    bool bench = false;
    bool verbose = false;  // the log's information lines on stderr too
    bool uiDemo = false;   // the interface toolkit's demonstration screen over the scene
    bool uiDump = false;   // at exit, one JSON line per shown interface widget
    std::optional<RenderQuality> quality;  // the picture's level; else the remembered or picked one
    std::optional<std::pair<int, int>> screenSize;  // window (or headless screen) width, height
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::optional<int64_t> dumpPath;
    std::optional<double> seconds;
    std::optional<double> suspendAt;  // game time at which the application is paused and left
    std::optional<std::string> scriptPath;
    std::optional<std::string> dataDir;
    bool noSave = false;  // no data folder: nothing is kept
    // --tutorial plays the tutorial whatever the record says; --no-tutorial plays ordinary runs.
    std::optional<bool> tutorial;
    std::optional<std::string> sceneData;  // the authored scene data in place of the built-in folder
    std::optional<std::string> screenshotPath;
    bool lookReport = false;  // with --screenshot: print the picture's brightness and hazard contrast
    std::optional<std::string> soundPath;  // headless: the session's mixed sound as a WAV file
    std::optional<std::string> recordPath;
    std::optional<std::string> replayPath;
    std::optional<int> fromRun;      // with a replay: show from this run on (0: the last)
    std::vector<std::string> picks;  // visualizations the path lays wherever they fit
    // Purchases and choices made at start-up through the store's operations, in order
    // (--buy, --buy-potion, --equip-potion, --wear-outfit, ...).
    std::vector<std::pair<std::string, std::string>> storeActions;
    // The autopilot: on with --autopilot or any of its settings; skill by name or by numbers.
    bool autopilot = false;
    std::optional<std::string> autopilotSkill;
    std::optional<double> autopilotReaction, autopilotError;
    bool autopilotTouch = false;    // swipes and taps instead of keys
    std::optional<int64_t> fairness;  // seeds the perfect autopilot plays through
    bool seedBaseRandom = false;      // the fairness seeds start at a base drawn afresh
    bool classify = false;            // each death of the fairness report is probed for a way through
    std::optional<std::pair<uint64_t, double>> probeDeath;  // seed and game time of a death to probe
};

// nullopt with a message for arguments that make no sense.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace brv
