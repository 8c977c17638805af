#pragma once
// The sound device as the engine sees it: voices play sample buffers.
// Backends: the silent one (headless runs, tests, and any machine without a sound device)
// and OpenAL Soft on the desktop.
#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brv {

// Mono 16-bit PCM.
struct SoundBuffer {
    std::string name;
    int32_t sampleRate = 44100;
    std::vector<int16_t> samples;
    float Duration() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

using BufferId = uint32_t;  // 0 is "none"
using VoiceId = uint32_t;   // 0 is "none"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool IsSilent() const = 0;

    virtual BufferId Upload(const SoundBuffer& buffer) = 0;

    // A voice is one playing channel (a sound source). Positional voices attenuate with
    // distance from the listener; others play at full level.
    virtual VoiceId CreateVoice(bool positional) = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void Play(VoiceId voice, BufferId buffer, bool loop) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetPosition(VoiceId voice, glm::vec3 position) = 0;
    // Fire and forget at a volume: the device keeps a small set of voices for these.
    virtual void PlayOneShot(BufferId buffer, float volume, float pitch = 1.0f) = 0;
    // The same from a place in the world: heard from where it is, as a positional voice is.
    virtual void PlayOneShotAt(BufferId buffer, glm::vec3 position, float volume, float pitch = 1.0f) = 0;

    virtual void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) = 0;
    // Called once a frame with the real time step; the silent device advances its clocks here.
    virtual void Update(float realDeltaSeconds) = 0;
};

// Never fails: a device that tracks what would play (so tests can ask) and makes no sound.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();

}  // namespace brv
