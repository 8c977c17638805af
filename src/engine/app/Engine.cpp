/*
 * Runs the game one frame at a time around a single scene, with the platform, data folder,
 * settings and web client passed to it as plain pointers. Each frame settles a time step first,
 * then its input, then simulation, drawing and cleanup. The step and the events come from a replay
 * player when one is set, otherwise from the clock or a fixed value, plus the platform, script and
 * hook. Quit requests only set a flag, so a frame that has begun runs to its end and reports the
 * flag in its result.
 */
#include "engine/app/Engine.h"

#include "engine/input/Input.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/WebGet.h"
#include "engine/render/RenderComponents.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace brv {
namespace {
// The steady clock never runs backwards, so differences are never negative; its starting point is
// arbitrary, so a single reading means nothing alone.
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
    web = std::make_unique<WebClient>(options.web);
    scene = std::make_unique<Scene>();
    scene->SetTemplates(&templates);
    scene->SetServices({&platform->Audio(), data.get(), settings.get(), web.get(), platform.get(), nullptr, &ui});
    scene->Time().SetFixedDeltaTime(options.fixedDeltaTime);
    RegisterEngineComponents(templates.Registry());
}

void Engine::SetSoundLibrary(SoundLibrary* library) {
    // Changes a copy of the current services, so the other pointers stay as the constructor set
    // them.
    SceneServices services = scene->Services();
    services.sounds = library;
    scene->SetServices(services);
}

Engine::~Engine() {
    // The scene holds a pointer to ui, which is declared after it and would otherwise be destroyed
    // first.
    scene.reset();
    web.reset();
}

int64_t Engine::FrameNumber() const { return scene->Time().FrameCount(); }

bool Engine::Frame() {
    const double frameStart = Now();
    GameTime& time = scene->Time();
    // Worked out ahead of BeginFrame, because the player needs the number to look up the step that
    // BeginFrame takes.
    const int64_t frameNumber = time.FrameCount() + 1;
    double realStep;
    if (player) {
        realStep = player->FrameSeconds(frameNumber);
    } else if (options.fixedFrameTime) {
        realStep = *options.fixedFrameTime;
    } else {
        // On the first frame lastClock is still 0, and the difference would be the clock's whole
        // reading, so a sixtieth of a second stands in.
        realStep = started ? frameStart - lastClock : 1.0 / 60.0;
        // A recording keeps the real clock to the microsecond; stepping by the kept value is
        // what lets its replay step exactly the same.
        if (recorder && recorder->KeepsFrameTimes()) realStep = Replay::FromMicros(Replay::ToMicros(realStep));
    }
    // Updated in replays and fixed-time runs too, so a switch back to the real clock measures one
    // frame, not the whole time since.
    lastClock = frameStart;
    started = true;

    PlatformEvents events = platform->PollEvents();
    // Read before the player handles the events, so closing the window also ends a replay.
    if (events.quitRequested) quitRequested = true;
    const int steps = time.BeginFrame(realStep);
    if (player) {
        player->Take(frameNumber, events);
    } else if (script) {
        std::vector<InputEvent> scripted = script->Take(time.RealtimeSinceStartup());
        if (!ui.ResolvePresses(*scene, platform->ScreenSize(), scripted, script->SourceName(), &scriptError))
            quitRequested = true;
        events.input.insert(events.input.end(), scripted.begin(), scripted.end());
    }
    // A replay already holds what a hook (the autopilot) fed in when it was recorded.
    if (inputHook && !player) inputHook(time.RealtimeSinceStartup(), events.input);
    if (recorder) recorder->RecordFrame(frameNumber, realStep, events);
    if (onApplicationPause) {
        // When focus is lost and regained within one frame, the pause is reported first and the
        // callback ends on false.
        if (events.focusLost) onApplicationPause(true);
        if (events.focusGained) onApplicationPause(false);
    }
    scene->GetInput().BeginFrame(events.input);
    // The interface reads the input first: what it takes never reaches the game.
    ui.RouteInput(*scene, platform->ScreenSize());

    cost.fixedSteps.clear();
    const double fixedStart = Now();
    for (int i = 0; i < steps; ++i) {
        const double stepStart = Now();
        time.BeginFixedStep();
        scene->FixedStep();
        time.EndFixedStep();
        cost.fixedSteps.push_back(Now() - stepStart);
    }
    const double updateStart = Now();
    cost.fixed = updateStart - fixedStart;
    web->Poll();
    scene->UpdateStep();
    scene->Tasks().RunFrame();
    // Runs after updates and tasks and before late updates, so late updates can adjust the sampled
    // bones.
    scene->AnimateStep();
    scene->LateUpdateStep();
    double updateEnd = Now();
    cost.update = updateEnd - updateStart;

    const bool shown = platform->HasWindow() && (!player || frameNumber >= playback.firstShownFrame);
    double renderTime = 0.0;
    if (shown) {
        GatherRenderFrame(*scene, frame, platform->ScreenSize());
        ui.Draw(*scene, platform->ScreenSize(), frame.ui);
        if (decorateFrame) decorateFrame(frame);
        if (overlayLines) platform->SetDeveloperOverlay(overlayLines());
        platform->Render(frame);
        renderTime += Now() - updateEnd;
    }
    const double releaseStart = Now();
    scene->Tasks().RunEndOfFrame();
    scene->ReleaseDestroyed();
    platform->Audio().Update(float(realStep));
    // Counted as update time although it runs after drawing; renderTime leaves this stretch out.
    cost.update += Now() - releaseStart;
    if (shown) {
        const double presentStart = Now();
        platform->Present();
        renderTime += Now() - presentStart;
        cost.render = renderTime;
        // Taken before any wait below, while lastFrameSeconds is taken after it and includes the
        // sleep.
        cost.total = Now() - frameStart;
        const double spent = Now() - frameStart;
#ifdef __EMSCRIPTEN__
        // The browser paces the frames; a wait here would only spin.
        (void)spent;
#else
        if (player) {
            // A replay in a window is watched at the pace it was played.
            if (playback.realTime && spent < realStep)
                std::this_thread::sleep_for(std::chrono::duration<double>(realStep - spent));
        } else if (const int target = time.TargetFrameRate(); !options.fixedFrameTime && target > 0) {
            const double wait = pacer.WaitAfter(frameStart, Now(), 1.0 / target);
            if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
#endif
    } else {
        cost.render = 0.0;
        cost.total = Now() - frameStart;
    }
    lastFrameSeconds = Now() - frameStart;
    if (platform->QuitAsked()) quitRequested = true;
    return !quitRequested;
}

// Overwrites the frame that LastFrame returns, and skips decorateFrame, the developer overlay and
// the cost figures.
void Engine::DrawOnly() {
    if (!platform->HasWindow()) return;
    GatherRenderFrame(*scene, frame, platform->ScreenSize());
    ui.Draw(*scene, platform->ScreenSize(), frame.ui);
    platform->Render(frame);
    platform->Present();
}

}  // namespace brv
