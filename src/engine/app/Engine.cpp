#include "engine/app/Engine.h"

#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/WebGet.h"
#include "engine/render/RenderComponents.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"

#include <chrono>
#include <thread>

namespace brv {
namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(std::unique_ptr<Platform> p, EngineOptions o)
    : platform(std::move(p)), options(std::move(o)) {
    if (!options.dataDir.empty()) {
        data = std::make_unique<DataFolder>(options.dataDir);
        settings = std::make_unique<SettingsStore>(*data);
    } else {
        settings = std::make_unique<SettingsStore>();
    }
    web = std::make_unique<WebClient>();
    scene = std::make_unique<Scene>();
    scene->SetTemplates(&templates);
    scene->SetServices({&platform->Audio(), data.get(), settings.get(), web.get(), platform.get()});
    scene->Time().SetFixedDeltaTime(options.fixedDeltaTime);
    RegisterEngineComponents(templates.Registry());
}

void Engine::SetSoundLibrary(SoundLibrary* library) {
    SceneServices services = scene->Services();
    services.sounds = library;
    scene->SetServices(services);
}

Engine::~Engine() {
    scene.reset();
    web.reset();
}

bool Engine::Frame() {
    const double frameStart = Now();
    double realStep;
    if (options.fixedFrameTime) {
        realStep = *options.fixedFrameTime;
    } else {
        realStep = started ? frameStart - lastClock : 1.0 / 60.0;
    }
    lastClock = frameStart;
    started = true;

    PlatformEvents events = platform->PollEvents();
    if (events.quitRequested) quitRequested = true;
    GameTime& time = scene->Time();
    const int steps = time.BeginFrame(realStep);
    if (script) {
        std::vector<InputEvent> scripted = script->Take(time.RealtimeSinceStartup());
        events.input.insert(events.input.end(), scripted.begin(), scripted.end());
    }
    if (inputHook) inputHook(time.RealtimeSinceStartup(), events.input);
    if (onApplicationPause) {
        if (events.focusLost) onApplicationPause(true);
        if (events.focusGained) onApplicationPause(false);
    }
    scene->GetInput().BeginFrame(events.input);

    for (int i = 0; i < steps; ++i) {
        time.BeginFixedStep();
        scene->FixedStep();
        time.EndFixedStep();
    }
    web->Poll();
    scene->UpdateStep();
    scene->Tasks().RunFrame();
    scene->AnimateStep();
    scene->LateUpdateStep();

    if (platform->HasWindow()) {
        GatherRenderFrame(*scene, frame, platform->ScreenSize());
        if (decorateFrame) decorateFrame(frame);
        if (overlayLines) platform->SetDeveloperOverlay(overlayLines());
        platform->Render(frame);
    }
    scene->Tasks().RunEndOfFrame();
    scene->ReleaseDestroyed();
    platform->Audio().Update(float(realStep));
    if (platform->HasWindow()) {
        platform->Present();
        // Without vsync, hold the target frame rate.
        const int target = time.TargetFrameRate();
        if (!options.fixedFrameTime && target > 0) {
            const double spent = Now() - frameStart;
            const double budget = 1.0 / target;
            if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
    lastFrameSeconds = Now() - frameStart;
    return !quitRequested;
}

}  // namespace brv
