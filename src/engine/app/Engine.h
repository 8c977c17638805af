#pragma once
// The frame loop: gathers input, runs the fixed steps, the frame's updates and tasks, draws,
// and frees what was destroyed. Headless runs advance a fixed frame time, so a seed and an
// input script always give the same run.
#include "engine/input/InputScript.h"
#include "engine/io/WebGet.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"
#include "engine/time/FramePacer.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brv {

class DataFolder;
class ReplayPlayer;
class ReplayRecorder;
class SoundLibrary;
class SettingsStore;
class WebClient;

struct EngineOptions {
    // The persistent data folder; empty keeps settings in memory and gives no folder.
    std::string dataDir;
    // Headless runs (and a window with this set) step the clock by exactly this much per frame.
    std::optional<double> fixedFrameTime;
    float fixedDeltaTime = 0.02f;
    // The web requests' time-out and size cap.
    WebOptions web;
};

// How a replay is shown in a window.
struct ReplayPlayback {
    bool realTime = false;        // hold the recorded pace (else as fast as frames go)
    int64_t firstShownFrame = 1;  // earlier frames are neither drawn nor paced
};

// What the last frame cost, by part, in seconds of the real clock (waiting for the frame
// rate not counted).
struct FrameCost {
    std::vector<double> fixedSteps;  // each fixed step (logic and physics)
    double fixed = 0.0;              // all fixed steps
    double update = 0.0;             // updates, tasks, animation, late updates, release
    double render = 0.0;             // gathering, drawing and presenting (0 without a window)
    double total = 0.0;
};

class Engine {
public:
    Engine(std::unique_ptr<Platform> platform, EngineOptions options = {});
    ~Engine();

    Scene& GetScene() { return *scene; }
    Platform& GetPlatform() { return *platform; }
    TemplateLibrary& Templates() { return templates; }
    AudioDevice& Audio() { return platform->Audio(); }
    DataFolder* Data() { return data.get(); }
    SettingsStore& Settings() { return *settings; }
    WebClient& Web() { return *web; }

    // The clip library the scene's sound sources play from.
    void SetSoundLibrary(SoundLibrary* library);

    void SetInputScript(InputScript script) { this->script = std::move(script); }
    bool ScriptFinished() const { return !script || script->Finished(); }
    // Why the script stopped the run ("FILE:LINE: ..."), empty while it plays fine.
    const std::string& ScriptError() const { return scriptError; }

    UiSystem& Ui() { return ui; }

    // Keeps what every frame receives from the platform or the script, and its time step.
    // Not owned; null stops recording.
    void SetReplayRecorder(ReplayRecorder* recorder) { this->recorder = recorder; }
    // Plays a recorded session: its clock and its events replace the platform's input and
    // the script. Not owned; null goes back to live input.
    void SetReplayPlayer(ReplayPlayer* player, ReplayPlayback playback = {}) {
        this->player = player;
        this->playback = playback;
    }
    // Frames run so far; the frame running now while inside Frame().
    int64_t FrameNumber() const;

    // Runs one frame. False once the platform or the game asked to quit.
    bool Frame();
    // Draws the scene as it stands (a loading screen between the steps of a long preparation)
    // without a frame: no input, no clock, no updates. Nothing without a window.
    void DrawOnly();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // The application left (true) or regained (false) the foreground.
    std::function<void(bool)> onApplicationPause;
    // Lines for the developer overlay, asked for once a frame when a window shows them.
    std::function<std::vector<DeveloperOverlayLine>()> overlayLines;
    // Extra drawing on top of the scene (the game's heads-up display), per frame.
    std::function<void(RenderFrame&)> decorateFrame;
    // Sees the frame's input (the window's and the script's) before the scene does, and may add
    // events or take some away: an autopilot plays through it. `now` is the script's clock.
    std::function<void(double now, std::vector<InputEvent>& events)> inputHook;

    const RenderFrame& LastFrame() const { return frame; }
    double LastFrameSeconds() const { return lastFrameSeconds; }
    const FrameCost& LastFrameCost() const { return cost; }

private:
    std::unique_ptr<Platform> platform;
    EngineOptions options;
    TemplateLibrary templates;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<Scene> scene;
    std::optional<InputScript> script;
    std::string scriptError;
    UiSystem ui;
    ReplayRecorder* recorder = nullptr;
    ReplayPlayer* player = nullptr;
    ReplayPlayback playback;
    FrameCost cost;
    RenderFrame frame;
    bool quitRequested = false;
    bool started = false;
    double lastClock = 0.0;
    double lastFrameSeconds = 0.0;
    FramePacer pacer;
};

}  // namespace brv
