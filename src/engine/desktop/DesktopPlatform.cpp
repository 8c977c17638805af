/*
 * Runs the game in an SDL window with an OpenGL context, and turns SDL's events into the engine's
 * input. MakeDesktopPlatform hands out a platform only after Open has succeeded, which is why the
 * other methods use the window, renderer and sound device without checking them. A frame goes
 * through Render into the back buffer and then through Present, which adds the overlay and swaps.
 * Two flags and an optional copy of the last frame let screenshots and measurements draw that
 * frame again once the swap has taken it away.
 */
#include "engine/desktop/DesktopPlatform.h"

#include "core/Log.h"
#include "engine/desktop/DeveloperOverlay.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/SdlInput.h"
#include "engine/desktop/SdlPads.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <malloc.h>

#ifndef BRV_FONT_PATH
// Used only when the build does not name a font itself; the renderer loads its font from this
// path.
#define BRV_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace brv {
namespace {

class DesktopPlatform final : public Platform {
public:
    ~DesktopPlatform() override;

    // Both pointers may be null. On failure the members made so far stay as they are, and the
    // destructor takes them down. *noDisplay is only ever raised here; the factory clears it
    // beforehand.
    bool Open(const DesktopOptions& options, std::string* error, bool* noDisplay);

    std::string Name() const override { return "Desktop"; }
    bool HasWindow() const override { return true; }
    glm::ivec2 ScreenSize() const override;
    PlatformEvents PollEvents() override;
    void Render(const RenderFrame& frame) override;
    void SetDeveloperOverlay(std::vector<DeveloperOverlayLine> lines) override { overlay->SetLines(std::move(lines)); }
    void Present() override;
    bool SaveScreenshot(const std::string& pngPath) override;
    std::optional<LookMeasure> MeasureLastFrame() override;
    AudioDevice& Audio() override { return *audio; }
    void SetRenderQuality(RenderQuality quality) override { renderer->SetQuality(quality); }
    RenderQuality GetRenderQuality() const override { return renderer->Quality(); }
    RenderStats LastRenderStats() const override { return renderer->LastStats(); }
    void SetFullScreen(bool fullScreen) override;
    std::string DeviceType() const override { return "Desktop"; }
    std::string DeviceName() const override { return deviceName; }
    std::string DeviceModel() const override { return deviceModel; }

protected:
    void DoOpenAddress(const std::string& address) override {
        // A refused address is only logged; the caller is not told.
        if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Cannot open " + address + ": " + SDL_GetError());
    }

public:

private:
    SdlWindowMetrics Metrics() const;
    // Several platforms may live at once (tests); each draws with its own context.
    void MakeCurrent() {
        if (SDL_GL_GetCurrentContext() != glContext) SDL_GL_MakeCurrent(window, glContext);
    }
    // SDL's desktop full screen flag contains the plain full screen bit, so this test catches both
    // kinds.
    bool IsFullScreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

    // Set once the video subsystem has started, so the destructor gives back only what this object
    // took. SDL counts these starts, which lets several platforms share the subsystem.
    bool videoStarted = false;
    std::unique_ptr<SdlPads> pads;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    // Made along with the object, so events and lines can be passed on without a null check even
    // when its Init fails.
    std::unique_ptr<DeveloperOverlay> overlay = std::make_unique<DeveloperOverlay>();
    std::unique_ptr<AudioDevice> audio;
    std::string deviceName, deviceModel;

    RenderFrame lastFrame;
    // True after the first Render, even when no copy was kept; code that draws the frame again
    // must also check keepLastFrame.
    bool haveLastFrame = false;
    bool keepLastFrame = true;
    bool backBufferHoldsLastFrame = false;  // rendered and not yet swapped away
    // In units of SDL's performance counter, not milliseconds.
    uint64_t lastPresentTicks = 0;
    float lastFrameSeconds = 0.0f;
};

std::string HostName() {
    // The array is zeroed and gethostname is told one byte less, so a name that fills the space
    // still ends in a zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof(name) - 1) == 0 && name[0]) return name;
    return SDL_GetPlatform();
}

DesktopPlatform::~DesktopPlatform() {
    // Another platform's context may be current, and the GL deletions below would then go to the
    // wrong one.
    if (glContext) SDL_GL_MakeCurrent(window, glContext);
    // GL objects go while their context is still alive.
    renderer.reset();
    overlay.reset();
    pads.reset();
    // The context goes before its window, and the window before the video subsystem both depend
    // on.
    if (glContext) SDL_GL_DeleteContext(glContext);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopPlatform::Open(const DesktopOptions& options, std::string* error, bool* noDisplay) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Software GL takes and gives back a frame-sized buffer every frame; left to itself the
    // allocator hands those pages back to the system each time and they fault in again
    // (about a fifth of a frame's CPU). Keeping freed memory at the top of the heap spares that.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Keeps a full screen window up when another window takes the focus, instead of minimizing it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that brings the window forward is also a click on whatever lies under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen = asked && std::string_view(asked) == "offscreen";
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // Nothing names a display or a driver: asking SDL would only try each driver in vain.
    if (options.needsDisplay && !displayNamed && !asked) {
        if (noDisplay) *noDisplay = true;
        return fail("no display found");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The missing display gets the blame only when the environment named neither a display nor
        // a driver; otherwise the failure is reported as SDL's own.
        if (noDisplay && !displayNamed && !asked) *noDisplay = true;
        return fail(std::string("SDL video did not start: ") + SDL_GetError());
    }
    videoStarted = true;
    pads = std::make_unique<SdlPads>();
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "unknown";
    // SDL may settle on its offscreen driver by itself. That counts as having no display, unless
    // the environment asked for that driver by name.
    if (options.needsDisplay && driverName == "offscreen" && !askedOffscreen) {
        if (noDisplay) *noDisplay = true;
        return fail("no display found");
    }

    // These attributes are global to SDL and are read when the window and context are created, so
    // leftovers are cleared first and all are set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) return fail("no window on SDL video driver '" + driverName + "': " + SDL_GetError());
    glContext = SDL_GL_CreateContext(window);
    if (!glContext)
        return fail("no OpenGL 3.3 core context on SDL video driver '" + driverName + "': " + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, glContext) != 0) return fail(std::string("OpenGL context: ") + SDL_GetError());
    // epoxy gives the version as major * 10 + minor: 3.1 arrives as 31, fails this test and is
    // printed as "3.1".
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info("Desktop: vertical sync is not available here");

    renderer = std::make_unique<GlRenderer>();
    std::string rendererError;
    renderer->SetQuality(options.quality);
    if (!renderer->Init(BRV_FONT_PATH, options.sunShadows, &rendererError)) return fail("renderer: " + rendererError);
    keepLastFrame = options.keepFrameForScreenshot;

    std::string overlayError;
    // The overlay is a convenience, so its failure is logged and the platform still opens.
    if (!overlay->Init(window, glContext, &overlayError)) Log::Warning("Desktop: developer overlay is off: " + overlayError);

    // After these two lines audio is never null, which Audio() relies on when it dereferences it.
    if (options.makeAudio) audio = options.makeAudio();
    if (!audio) audio = MakeSilentAudioDevice();

    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    deviceModel = glRenderer ? glRenderer : "unknown GL renderer";
    deviceName = HostName();
    glm::ivec2 size = ScreenSize();
    Log::Info("Desktop: " + std::to_string(size.x) + "x" + std::to_string(size.y) + " window on '" + driverName +
              "', OpenGL " + (glVersion ? glVersion : "?") + " (" + deviceModel + "), sound: " + audio->Name() +
              ", quality " + std::string(QualityName(options.quality)));
    // Gives the first Present a starting point, so its frame time counts from here and not from
    // zero.
    lastPresentTicks = SDL_GetPerformanceCounter();
    return true;
}

glm::ivec2 DesktopPlatform::ScreenSize() const {
    glm::ivec2 size{0};
    // Pixels, not window units: on a high-density screen a 1280x720 window may have a drawable of
    // 2560x1440. The floor of 1 below keeps sizes usable as divisors when SDL reports zero.
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return glm::max(size, glm::ivec2(1));
}

// Carries both sizes because SDL gives mouse positions in window units while drawing counts in
// pixels.
SdlWindowMetrics DesktopPlatform::Metrics() const {
    SdlWindowMetrics metrics;
    SDL_GetWindowSize(window, &metrics.windowSize.x, &metrics.windowSize.y);
    metrics.pixelSize = ScreenSize();
    return metrics;
}

PlatformEvents DesktopPlatform::PollEvents() {
    PlatformEvents events;
    // Measured once, so the whole batch of events is translated against the same sizes.
    const SdlWindowMetrics metrics = Metrics();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The overlay sees each event first, including those the switch below keeps from the game.
        overlay->ProcessEvent(e);
        switch (e.type) {
            // Here continue moves on to the next event of the loop, so this one reaches neither
            // the pads nor the translation.
            case SDL_QUIT: events.quitRequested = true; continue;
            case SDL_APP_WILLENTERBACKGROUND: events.focusLost = true; continue;
            case SDL_APP_DIDENTERFOREGROUND: events.focusGained = true; continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusGained = true;
                continue;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The window's own keys never reach the game.
                if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F3) {
                    // Only the first press acts. Repeats and the release are swallowed too, or
                    // holding F11 would flip the window back and forth.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                        if (e.key.keysym.sym == SDLK_F11) SetFullScreen(!IsFullScreen());
                        else overlay->SetVisible(!overlay->Visible());
                    }
                    continue;
                }
                break;
            default: break;
        }
        // Pads get the first claim and may add input of their own; an event they accept is not
        // translated a second time.
        if (pads && pads->Handle(e, events.input)) continue;
        if (std::optional<InputEvent> input = TranslateSdlEvent(e, metrics)) events.input.push_back(std::move(*input));
    }
    return events;
}

void DesktopPlatform::Render(const RenderFrame& frame) {
    MakeCurrent();
    renderer->Render(frame, ScreenSize());
    // This copies the whole frame on each call, a cost that keepFrameForScreenshot turns off.
    if (keepLastFrame) lastFrame = frame;
    haveLastFrame = true;
    backBufferHoldsLastFrame = true;
}

void DesktopPlatform::Present() {
    uint64_t now = SDL_GetPerformanceCounter();
    lastFrameSeconds = float(double(now - lastPresentTicks) / double(SDL_GetPerformanceFrequency()));
    lastPresentTicks = now;
    MakeCurrent();
    // The overlay goes in just before the swap, after the frame is complete. A screenshot taken
    // between Render and Present, or redrawn after Present, therefore shows the frame without it.
    overlay->Draw(lastFrameSeconds);
    SDL_GL_SwapWindow(window);
    backBufferHoldsLastFrame = false;
}

bool DesktopPlatform::SaveScreenshot(const std::string& pngPath) {
    if (!haveLastFrame) return false;
    MakeCurrent();
    const glm::ivec2 size = ScreenSize();
    // After a swap the back buffer's content is undefined; draw the same frame again.
    if (!backBufferHoldsLastFrame) {
        if (!keepLastFrame) {
            Log::Warning("Desktop: the shown frame was not kept, so there is no screenshot of it");
            return false;
        }
        renderer->Render(lastFrame, size);
        backBufferHoldsLastFrame = true;
    }
    // Pixels are read from the back buffer, where Render has just drawn; nothing may swap between
    // the drawing and the read.
    glReadBuffer(GL_BACK);
    std::vector<uint8_t> rgb = renderer->ReadPixelsTopDown(size);
    // Three bytes a pixel with no padding between rows, so a row of 1280 pixels is 3840 bytes
    // long.
    if (!stbi_write_png(pngPath.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        Log::Warning("Desktop: could not write screenshot " + pngPath);
        return false;
    }
    return true;
}

std::optional<LookMeasure> DesktopPlatform::MeasureLastFrame() {
    // Unlike a screenshot, this needs the kept copy even before the swap, since it draws the frame
    // afresh and then a mask made from it.
    if (!haveLastFrame || !keepLastFrame) return std::nullopt;
    MakeCurrent();
    const glm::ivec2 size = ScreenSize();
    renderer->Render(lastFrame, size);
    glReadBuffer(GL_BACK);
    // Must be read before the mask is drawn, which replaces these pixels in the same buffer. Both
    // use one size, so they match pixel for pixel.
    const std::vector<uint8_t> picture = renderer->ReadPixelsTopDown(size);
    renderer->Render(MakeLookMaskFrame(lastFrame), size);
    const std::vector<uint8_t> mask = renderer->ReadPixelsTopDown(size);
    // The back buffer holds the mask now; a screenshot after this draws the frame again.
    backBufferHoldsLastFrame = false;
    // The surround: about a hundredth of the picture's height, so both shapes of screen agree.
    return MeasureLook(picture, mask, size, std::max(3, std::min(size.x, size.y) / 100));
}

// Uses the desktop's own resolution, so the monitor changes no mode. A failure is logged and the
// window stays as it was.
void DesktopPlatform::SetFullScreen(bool fullScreen) {
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Desktop: full screen switch failed: ") + SDL_GetError());
}

}  // namespace

std::unique_ptr<Platform> MakeDesktopPlatform(const DesktopOptions& options, std::string* error, bool* noDisplay) {
    // Cleared first, so an earlier attempt's answer cannot linger in the caller's variable.
    if (noDisplay) *noDisplay = false;
    auto platform = std::make_unique<DesktopPlatform>();
    // Returning here destroys the half-opened platform, and its destructor releases whatever Open
    // had managed to create.
    if (!platform->Open(options, error, noDisplay)) return nullptr;
    return platform;
}

bool CopyToClipboard(const std::string& text) {
    // The clipboard belongs to SDL's video subsystem. The check covers the whole process, so any
    // open platform will do.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace brv
