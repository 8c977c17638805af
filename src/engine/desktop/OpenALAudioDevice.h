#pragma once
// OpenAL Soft behind AudioDevice. Voices are AL sources, buffers are mono16 AL buffers, and
// one-shots share a small pool of sources.
//
// Handedness: our world is y up, +z North, +x East and looks left-handed (a listener facing
// +z hears +x on the right). OpenAL is right-handed (facing +z, +x is on the left), so every
// position and direction handed to AL has its x negated. Mirroring all of them together keeps
// distances and angles and swaps only the side, which is exactly the fix.
#include "engine/audio/AudioDevice.h"

#include <functional>

namespace brv {

class OpenALAudioDevice : public AudioDevice {
public:
    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    std::string Name() const override;
    bool IsSilent() const override { return false; }

    // Returns 0 for a buffer with no sample rate.
    BufferId Upload(const SoundBuffer& buffer) override;

    // Returns 0 when OpenAL runs out of sources.
    VoiceId CreateVoice(bool positional) override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, BufferId buffer, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    // False while paused.
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    // Ignored for voices created non-positional; those stay on the listener.
    void SetPosition(VoiceId voice, glm::vec3 position) override;
    void PlayOneShot(BufferId buffer, float volume, float pitch = 1.0f) override;
    void PlayOneShotAt(BufferId buffer, glm::vec3 position, float volume, float pitch = 1.0f) override;

    // A zero forward, or one along up, keeps the previous orientation.
    void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;
    void Update(float realDeltaSeconds) override;

    // AL sources this device holds: its voices plus the one-shot pool.
    int SourceCount() const;
    int PlayingOneShots() const;

    struct State;  // AL handles and id tables; defined where AL is included
    explicit OpenALAudioDevice(std::unique_ptr<State> state);

protected:
    std::unique_ptr<State> state;

private:
    void StartOneShot(BufferId buffer, float volume, float pitch, const glm::vec3* at);
};

// A device that mixes into memory instead of a sound card, for tests: time only passes when
// Render is called.
class LoopbackOpenALAudioDevice final : public OpenALAudioDevice {
public:
    using OpenALAudioDevice::OpenALAudioDevice;
    static constexpr int channels = 2;
    int SampleRate() const;
    // Mixes the next `frames` frames, interleaved left then right, full scale at +-1.
    std::vector<float> Render(int frames);
    void Render(float* interleaved, int frames);
};

// Opens the default output device; nullptr and a reason in *whyNot when there is none.
std::unique_ptr<AudioDevice> MakeOpenALAudioDevice(std::string* whyNot = nullptr);

// Stereo float loopback at the given rate; nullptr and a reason when the extension is missing.
std::unique_ptr<LoopbackOpenALAudioDevice> MakeLoopbackOpenALAudioDevice(int sampleRate,
                                                                         std::string* whyNot = nullptr);

// OpenAL if a device opens, otherwise the silent device with one warning in the log:
// "audio: no sound device (REASON); playing silently".
std::unique_ptr<AudioDevice> MakeBestAudioDevice();
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>(std::string* whyNot)>;
std::unique_ptr<AudioDevice> MakeBestAudioDevice(const AudioDeviceOpener& open);

}  // namespace brv
