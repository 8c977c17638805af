/*
 * Carries the engine's Platform onto a browser page with SDL2, WebGL2 and emscripten. Open sets up
 * video, window, context, renderer and sound in that order, and MakeWebPlatform hands the object
 * out only when it succeeds, so the other methods use these without checking. PollEvents refits
 * the canvas to the page before it reads events, and Render then draws at whatever size the canvas
 * has.
 */
#include "engine/web/WebPlatform.h"

#include "core/Log.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/OpenALAudioDevice.h"
#include "engine/desktop/SdlInput.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace brv {
namespace {

// A CSS selector, as emscripten's HTML5 calls expect: the page must have a canvas whose id is
// "canvas".
constexpr const char* kCanvas = "#canvas";

class WebPlatform final : public Platform {
public:
    // The renderer goes first, while the context its GL objects belong to still exists, and the
    // window goes after the context. The null checks let this clean up after an Open that stopped
    // half way.
    ~WebPlatform() override {
        renderer.reset();
        if (glContext) SDL_GL_DeleteContext(glContext);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const WebPlatformOptions& options, std::string* error) {
        auto fail = [&](const std::string& why) {
            if (error) *error = why;
            return false;
        };
        // Set before WantedSize is first called, which caps the pixel ratio with it.
        maxPixelRatio = options.maxPixelRatio;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
        SDL_GL_ResetAttributes();
        // OpenGL ES 3.0 is the profile that emscripten provides as WebGL2. SDL reads these
        // attributes when it creates the window and context, so they must be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        const glm::ivec2 size = WantedSize();
        // SDL keeps its window units at this size; the canvas's pixels follow the page.
        window = SDL_CreateWindow("Brevarion", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                                  SDL_WINDOW_OPENGL);
        if (!window) return fail(std::string("no canvas window: ") + SDL_GetError());
        glContext = SDL_GL_CreateContext(window);
        if (!glContext) return fail(std::string("no WebGL2 context: ") + SDL_GetError());
        // GL calls act on the current context, so this has to come before the renderer's Init and
        // the glGetString below.
        SDL_GL_MakeCurrent(window, glContext);
        FitCanvas();
        renderer = std::make_unique<GlRenderer>();
        renderer->SetQuality(options.quality);
        std::string why;
        if (!renderer->Init(BRV_FONT_PATH, false, &why)) return fail("renderer: " + why);
        std::string noSound;
        audio = MakeOpenALAudioDevice(&noSound);
        // Missing sound does not stop the game: a silent device takes the place, so Audio() still
        // has something to return.
        if (!audio) {
            Log::Warning("audio: no sound device (" + noSound + "); playing silently");
            audio = MakeSilentAudioDevice();
        }
        const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString may return null, which must not reach a std::string.
        deviceModel = glRenderer ? glRenderer : "WebGL2";
        const glm::ivec2 pixels = ScreenSize();
        Log::Info("Web: " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + " canvas, " + deviceModel +
                  ", sound: " + audio->Name());
        return true;
    }

    std::string Name() const override { return "Web"; }
    bool HasWindow() const override { return true; }
    glm::ivec2 ScreenSize() const override {
        int w = 1, h = 1;
        emscripten_get_canvas_element_size(kCanvas, &w, &h);
        // A canvas collapsed to nothing still reports 1 by 1, so code that divides by the size
        // does not meet a zero.
        return glm::max(glm::ivec2(w, h), glm::ivec2(1));
    }

    PlatformEvents PollEvents() override {
        FitCanvas();
        PlatformEvents events;
        SdlWindowMetrics metrics;
        // SDL's window units and the canvas's pixels can differ, for instance after the page was
        // resized, so the translation is given both sizes.
        SDL_GetWindowSize(window, &metrics.windowSize.x, &metrics.windowSize.y);
        metrics.pixelSize = ScreenSize();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Inside the switch, `continue` goes on to the next event of the loop, so neither
                // this nor a window event reaches the input translation.
                case SDL_QUIT: continue;  // a page is closed by its tab, not by the game
                // A hidden page gets no frames: the page tells the game itself (brv_page_visibility).
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focusGained = true;
                    continue;
                default: break;
            }
            // Events that translate to no input are dropped here.
            if (std::optional<InputEvent> input = TranslateSdlEvent(e, metrics)) events.input.push_back(*input);
        }
        return events;
    }

    void Render(const RenderFrame& frame) override { renderer->Render(frame, ScreenSize()); }
    void SetDeveloperOverlay(std::vector<DeveloperOverlayLine>) override {}
    // The browser shows the canvas when the frame's callback returns.
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    AudioDevice& Audio() override { return *audio; }
    void SetRenderQuality(RenderQuality quality) override { renderer->SetQuality(quality); }
    RenderQuality GetRenderQuality() const override { return renderer->Quality(); }
    RenderStats LastRenderStats() const override { return renderer->LastStats(); }
    void SetFullScreen(bool fullScreen) override {
        // False means the request is not put off until the next user event, so browsers, which
        // want a user gesture for full screen, may turn it down when this runs outside one.
        if (fullScreen) emscripten_request_fullscreen(kCanvas, false);
        else emscripten_exit_fullscreen();
    }
    std::string DeviceType() const override { return "Web"; }
    std::string DeviceName() const override { return "browser"; }
    std::string DeviceModel() const override { return deviceModel; }

protected:
    void DoOpenAddress(const std::string& address) override {
        // JavaScript receives only a pointer into the program's memory, which UTF8ToString turns
        // into a string. The block runs before the call returns, so `address` is still alive.
        EM_ASM({ window.open(UTF8ToString($0), '_blank'); }, address.c_str());
    }

private:
    // The canvas's CSS size in device pixels, the ratio capped.
    glm::ivec2 WantedSize() const {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        // A canvas 400 CSS pixels wide on a screen of ratio 3 becomes 800 pixels wide with the cap
        // at 2, not 1200, which saves drawing more than half of the pixels.
        const double ratio = std::min<double>(emscripten_get_device_pixel_ratio(), maxPixelRatio);
        return glm::max(glm::ivec2(int(std::lround(cssW * ratio)), int(std::lround(cssH * ratio))), glm::ivec2(1));
    }
    void FitCanvas() {
        const glm::ivec2 wanted = WantedSize();
        // Setting a canvas's size clears it even when the size stays the same, so it is done only
        // on a change.
        if (wanted != ScreenSize()) emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    std::string deviceModel;
    float maxPixelRatio = 2.0f;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(const WebPlatformOptions& options, std::string* error) {
    auto platform = std::make_unique<WebPlatform>();
    // On failure the platform is destroyed here, which releases whatever Open had already created.
    if (!platform->Open(options, error)) return nullptr;
    return platform;
}

}  // namespace brv
