#pragma once
// The game's sound as a listener would hear it, written to a WAV file: an OpenAL device that
// mixes into memory, advanced by each frame's time step. A headless run at a fixed step gives
// the same file every time, so the mix itself can be checked (stereo, no clipping).
#include "engine/audio/AudioDevice.h"
#include "engine/desktop/OpenALAudioDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace brv {

class SoundTape final : public AudioDevice {
public:
    // Null with the reason when OpenAL has no loopback.
    static std::unique_ptr<SoundTape> Make(int sampleRate, std::string* whyNot);

    std::string Name() const override { return "sound tape"; }
    bool IsSilent() const override { return false; }
    BufferId Upload(const SoundBuffer& buffer) override { return mixer->Upload(buffer); }
    VoiceId CreateVoice(bool positional) override { return mixer->CreateVoice(positional); }
    void DestroyVoice(VoiceId voice) override { mixer->DestroyVoice(voice); }
    void Play(VoiceId voice, BufferId buffer, bool loop) override { mixer->Play(voice, buffer, loop); }
    void Pause(VoiceId voice) override { mixer->Pause(voice); }
    void Resume(VoiceId voice) override { mixer->Resume(voice); }
    void Stop(VoiceId voice) override { mixer->Stop(voice); }
    bool IsPlaying(VoiceId voice) const override { return mixer->IsPlaying(voice); }
    void SetVolume(VoiceId voice, float volume) override { mixer->SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) override { mixer->SetPitch(voice, pitch); }
    void SetPosition(VoiceId voice, glm::vec3 position) override { mixer->SetPosition(voice, position); }
    void PlayOneShot(BufferId buffer, float volume, float pitch) override { mixer->PlayOneShot(buffer, volume, pitch); }
    void PlayOneShotAt(BufferId buffer, glm::vec3 position, float volume, float pitch) override {
        mixer->PlayOneShotAt(buffer, position, volume, pitch);
    }
    void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override {
        mixer->SetListener(position, forward, up);
    }
    // Mixes the step's worth of sound onto the tape.
    void Update(float realDeltaSeconds) override;

    // 16-bit stereo PCM; samples past full scale are clipped there.
    bool WriteWav(const std::string& path, std::string* error) const;
    const std::vector<float>& Samples() const { return samples; }  // interleaved, left first
    int SampleRate() const { return rate; }

private:
    SoundTape(std::unique_ptr<LoopbackOpenALAudioDevice> mixer, int rate) : mixer(std::move(mixer)), rate(rate) {}
    std::unique_ptr<LoopbackOpenALAudioDevice> mixer;
    int rate;
    double owed = 0.0;  // frames of time not yet mixed
    std::vector<float> samples;
};

}  // namespace brv
