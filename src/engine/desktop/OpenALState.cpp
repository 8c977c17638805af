/*
 * Sets up and tears down the AL objects behind one audio device. MakeOpenALState creates the
 * context and calls Configure for the listener defaults; the State destructor releases everything
 * in reverse order of dependency. Bind makes this context current before AL commands are issued.
 */
#include "engine/desktop/OpenALState.h"

#include "engine/audio/AudioTuning.h"

namespace brv {

OpenALAudioDevice::State::~State() {
    // There is no context when creation failed, and then only the device needs closing.
    if (context) {
        Bind();
        for (auto& [id, voice] : voices) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        for (PoolSource& pooled : oneShotPool) {
            alSourceStop(pooled.source);
            alDeleteSources(1, &pooled.source);
        }
        // Buffers go after the sources, because AL refuses to delete a buffer still attached to a
        // source.
        for (auto& [id, buffer] : buffers) {
            if (buffer.name) alDeleteBuffers(1, &buffer.name);
        }
        // A context should not be current while it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

void OpenALAudioDevice::State::Bind() const {
    // Skips the switch when this context is already current, which is the usual case with one
    // device.
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

void OpenALAudioDevice::State::Configure() {
    Bind();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALfloat orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};  // facing North, mirrored x is 0
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, audio::masterGain);
}

std::unique_ptr<OpenALAudioDevice::State> MakeOpenALState(ALCdevice* device, const ALCint* attributes,
                                                          std::string name, std::string* whyNot) {
    auto state = std::make_unique<OpenALAudioDevice::State>();
    // Stored before anything can fail, so that returning nullptr closes the device through the
    // destructor.
    state->device = device;
    state->name = std::move(name);
    state->context = alcCreateContext(device, attributes);
    if (!state->context) {
        if (whyNot) *whyNot = "OpenAL could not create a context (" + AlcErrorName(alcGetError(device)) + ")";
        return nullptr;
    }
    state->Configure();
    return state;
}

std::string AlcErrorName(ALCenum error) {
    switch (error) {
        case ALC_NO_ERROR: return "no error";
        case ALC_INVALID_DEVICE: return "invalid device";
        case ALC_INVALID_CONTEXT: return "invalid context";
        case ALC_INVALID_ENUM: return "invalid enum";
        case ALC_INVALID_VALUE: return "invalid value";
        case ALC_OUT_OF_MEMORY: return "out of memory";
    }
    // Codes outside the list keep their number in the message.
    return "error " + std::to_string(int(error));
}

}  // namespace brv
