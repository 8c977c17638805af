#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context (libepoxy),
// SDL input, our GL renderer and a Dear ImGui developer overlay (F3). F11 toggles full screen.
// Works on X11 and, with SDL_VIDEODRIVER=offscreen, on EGL without any display.
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"

#include <functional>
#include <memory>
#include <string>

namespace brv {

struct DesktopOptions {
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool vsync = true;
    std::string title = "Brevarion";
    // Sun shadows from a shadow map; off saves one depth pass a frame on slow machines.
    bool sunShadows = true;
    RenderQuality quality = RenderQuality::High;
    // Keeps a copy of each frame so a screenshot after the frame was shown can draw it again;
    // off spares copying the whole frame every frame when no screenshot will be taken.
    bool keepFrameForScreenshot = true;
    // Makes the sound device; when empty or when it returns null, the silent device is used.
    std::function<std::unique_ptr<AudioDevice>()> makeAudio;
    // Without a display SDL falls back to an invisible offscreen window, which nobody would see:
    // refused then, unless SDL_VIDEODRIVER asks for that driver by name.
    bool needsDisplay = false;
};

// Null (with the reason in *error) when no window or GL 3.3 context can be made; *noDisplay
// tells when the reason is that there is no display to show one on.
std::unique_ptr<Platform> MakeDesktopPlatform(const DesktopOptions& options, std::string* error,
                                              bool* noDisplay = nullptr);

// Puts text on the system clipboard; false without a window's video system or when refused.
bool CopyToClipboard(const std::string& text);

}  // namespace brv
