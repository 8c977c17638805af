#pragma once
// A sound source on a scene object: one voice of the sound device, with its clip, volume,
// pitch and loop switch. Positional sources follow their object.
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

#include <string>

namespace brv {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool positional = false;
    bool playOnAwake = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Play(const std::string& clipName);
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Fire and forget from a place in the world, heard from where it happens.
    void PlayOneShotAt(const std::string& clipName, glm::vec3 position, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    void SetVolume(float v);
    void SetPitch(float p);

private:
    AudioDevice* Device() const;
    VoiceId EnsureVoice();
    VoiceId voice = 0;
    bool paused = false;
};

}  // namespace brv
