#pragma once
// The narrow boundary between the game loop and the machine it runs on.
// NullPlatform: no window, no GL, no sound device (headless runs and every test).
// The desktop platform (src/engine/desktop): SDL2 window and input, OpenGL 3.3, OpenAL Soft.
#include "engine/audio/AudioDevice.h"
#include "engine/input/InputState.h"
#include "engine/render/LookMeasure.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderQuality.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brv {

struct PlatformEvents {
    std::vector<InputEvent> input;
    bool quitRequested = false;
    bool focusLost = false;    // the application left the foreground
    bool focusGained = false;  // it came back
};

// Drawing a developer overlay is optional; the desktop platform does it with Dear ImGui.
struct DeveloperOverlayLine {
    std::string text;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual std::string Name() const = 0;
    virtual bool HasWindow() const = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    // Changes the screen's size where the platform can (headless runs); false where it cannot.
    virtual bool SetScreenSize(glm::ivec2 /*size*/) { return false; }

    // Gathers the events since the last call.
    virtual PlatformEvents PollEvents() = 0;
    // Draws one frame (a no-op without a window).
    virtual void Render(const RenderFrame& frame) = 0;
    // Lines shown by the developer overlay when it is switched on (F3 in the window).
    virtual void SetDeveloperOverlay(std::vector<DeveloperOverlayLine> lines) = 0;
    // Shows the last rendered frame.
    virtual void Present() = 0;
    // Writes the last rendered frame to a PNG file; false when there is nothing to write.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // How readable the last rendered frame is (LookMeasure.h); none without a picture.
    virtual std::optional<LookMeasure> MeasureLastFrame() { return std::nullopt; }

    virtual AudioDevice& Audio() = 0;

    // The picture's quality level (a window only; without one nothing is drawn anyway).
    virtual void SetRenderQuality(RenderQuality /*quality*/) {}
    virtual RenderQuality GetRenderQuality() const { return RenderQuality::High; }
    // What drawing the last frame took.
    virtual RenderStats LastRenderStats() const { return {}; }

    virtual void SetFullScreen(bool fullScreen) = 0;
    // Device facts for the start-up log.
    virtual std::string DeviceType() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceModel() const = 0;

    // Hands an address (a web page, a mailto: link) to the system to open. Every address is
    // also kept, so headless runs and tests can see what would have opened.
    void OpenAddress(const std::string& address) {
        openedAddresses.push_back(address);
        DoOpenAddress(address);
    }
    const std::vector<std::string>& OpenedAddresses() const { return openedAddresses; }
    // The game asks to close the application; the engine ends after the current frame.
    void RequestQuit() { quitAsked = true; }
    bool QuitAsked() const { return quitAsked; }

protected:
    virtual void DoOpenAddress(const std::string& /*address*/) {}

private:
    std::vector<std::string> openedAddresses;
    bool quitAsked = false;
};

// `audio`: the device sounds go to; the silent one when none is given.
std::unique_ptr<Platform> MakeNullPlatform(glm::ivec2 screenSize = {1280, 720}, std::unique_ptr<AudioDevice> audio = nullptr);

}  // namespace brv
