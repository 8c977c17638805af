#pragma once
// The web platform: the browser page's canvas through SDL2 (emscripten), WebGL2 with the
// desktop's GL renderer, emscripten's OpenAL (WebAudio, which the browser lets start on the
// first touch or key) and touch input. The browser paces the frames; nothing here sleeps.
#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace brv {

struct WebPlatformOptions {
    // The canvas is drawn at its CSS size times the device's pixel ratio, at most this ratio:
    // a phone's 3x would triple the pixels for little to see.
    float maxPixelRatio = 2.0f;
    RenderQuality quality = RenderQuality::Medium;
};

// Null (with the reason in *error) when there is no WebGL2 context.
std::unique_ptr<Platform> MakeWebPlatform(const WebPlatformOptions& options, std::string* error);

}  // namespace brv
