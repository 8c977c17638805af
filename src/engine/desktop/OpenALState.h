#pragma once
// What an OpenALAudioDevice owns. Shared by the device, its loopback variant and the openers.
#include "engine/desktop/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extensions header and no loopback device.
using LPALCRENDERSAMPLESSOFT = void*;
#else
#include <AL/alext.h>
#endif

#include <cstdint>
#include <unordered_map>

namespace brv {

struct OpenALAudioDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    int sampleRate = 0;                             // loopback only
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only

    struct Buffer {
        ALuint name = 0;  // 0 for an empty buffer, which never plays
        std::string label;
    };
    struct Voice {
        ALuint source = 0;
        bool positional = false;
    };
    struct PoolSource {
        ALuint source = 0;
        uint64_t startedAt = 0;
    };
    std::unordered_map<BufferId, Buffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<PoolSource> oneShotPool;
    uint64_t oneShotsStarted = 0;
    BufferId nextBuffer = 1;
    VoiceId nextVoice = 1;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    // AL calls go to the current context, and tests may hold several devices at once.
    void Bind() const;
    // Sets up the context after creation: distance model, listener.
    void Configure();
};

// Takes ownership of an opened device; creates and configures its context.
// Returns nullptr (closing the device) and a reason on failure.
std::unique_ptr<OpenALAudioDevice::State> MakeOpenALState(ALCdevice* device, const ALCint* attributes,
                                                          std::string name, std::string* whyNot);

std::string AlcErrorName(ALCenum error);

}  // namespace brv
