/*
 * Lets the game loop run with no machine behind it: no events arrive, frames are dropped, and the
 * only state this class adds is a screen size and an audio device. Sounds still go to whichever
 * device the caller passed in.
 */
#include "engine/platform/Platform.h"

namespace brv {
namespace {
// No window, no GL, no sound device: the same game, for headless runs and tests.
class NullPlatform final : public Platform {
public:
    // A silent device takes the place of a null one, because Audio() dereferences the pointer
    // without a test.
    NullPlatform(glm::ivec2 size, std::unique_ptr<AudioDevice> device)
        : size(size), audio(device ? std::move(device) : MakeSilentAudioDevice()) {}
    std::string Name() const override { return "null"; }
    bool HasWindow() const override { return false; }
    glm::ivec2 ScreenSize() const override { return size; }
    // Stores the size as given, with no window to resize; ScreenSize() returns it from then on.
    bool SetScreenSize(glm::ivec2 value) override {
        size = value;
        return true;
    }
    PlatformEvents PollEvents() override { return {}; }
    void Render(const RenderFrame&) override {}
    void SetDeveloperOverlay(std::vector<DeveloperOverlayLine>) override {}
    void Present() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    AudioDevice& Audio() override { return *audio; }
    void SetFullScreen(bool) override {}
    std::string DeviceType() const override { return "Headless"; }
    std::string DeviceName() const override { return "null"; }
    std::string DeviceModel() const override { return "null"; }

private:
    glm::ivec2 size;
    std::unique_ptr<AudioDevice> audio;
};
}  // namespace

std::unique_ptr<Platform> MakeNullPlatform(glm::ivec2 screenSize, std::unique_ptr<AudioDevice> audio) {
    return std::make_unique<NullPlatform>(screenSize, std::move(audio));
}

}  // namespace brv
