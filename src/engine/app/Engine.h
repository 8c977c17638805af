#pragma once
// The frame loop: gathers input, runs the fixed steps, the frame's updates and tasks, draws,
// and frees what was destroyed. Headless runs advance a fixed frame time, so a seed and an
// input script always give the same run.
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brv {

class DataFolder;
class SoundLibrary;
class SettingsStore;
class WebClient;

struct EngineOptions {
    // The persistent data folder; empty keeps settings in memory and gives no folder.
    std::string dataDir;
    // Headless runs (and a window with this set) step the clock by exactly this much per frame.
    std::optional<double> fixedFrameTime;
    float fixedDeltaTime = 0.02f;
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

    // Runs one frame. False once the platform or the game asked to quit.
    bool Frame();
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

private:
    std::unique_ptr<Platform> platform;
    EngineOptions options;
    TemplateLibrary templates;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<Scene> scene;
    std::optional<InputScript> script;
    RenderFrame frame;
    bool quitRequested = false;
    bool started = false;
    double lastClock = 0.0;
    double lastFrameSeconds = 0.0;
};

}  // namespace brv
