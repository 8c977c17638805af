/*
 * Opens a sound device through the given opener and, when that opener is empty or returns null,
 * logs the reason and falls back to the silent device.
 */
#include "core/Log.h"
#include "engine/desktop/OpenALAudioDevice.h"

namespace brv {

std::unique_ptr<AudioDevice> MakeBestAudioDevice() { return MakeBestAudioDevice(&MakeOpenALAudioDevice); }

std::unique_ptr<AudioDevice> MakeBestAudioDevice(const AudioDeviceOpener& open) {
    std::string whyNot;
    // Calling an empty std::function would throw.
    if (open) {
        if (auto device = open(&whyNot)) {
            Log::Info("audio: " + device->Name());
            return device;
        }
    }
    if (whyNot.empty()) whyNot = "no reason given";
    Log::Warning("audio: no sound device (" + whyNot + "); playing silently");
    return MakeSilentAudioDevice();
}

}  // namespace brv
