#pragma once
// The device used headless and on machines without sound: nothing is mixed, but voices keep
// time exactly as a real device would, so game logic that waits for a sound to end behaves the
// same. It also remembers the play requests for tests (the latest ones: a session of hours
// must not grow).
#include "engine/audio/AudioDevice.h"

#include <deque>
#include <unordered_map>

namespace brv {

struct PlayRecord {
    std::string bufferName;
    float volume = 1.0f;  // as clamped by the device
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    VoiceId voice = 0;  // 0 for one-shots
    bool positional = false;  // heard from a place (a positional voice, or a one-shot from one)
    glm::vec3 position{0.0f};
};

class SilentAudioDevice final : public AudioDevice {
public:
    std::string Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }

    BufferId Upload(const SoundBuffer& buffer) override;

    VoiceId CreateVoice(bool positional) override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, BufferId buffer, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    // False while paused, as with OpenAL.
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPosition(VoiceId voice, glm::vec3 position) override;
    void PlayOneShot(BufferId buffer, float volume, float pitch = 1.0f) override;
    void PlayOneShotAt(BufferId buffer, glm::vec3 position, float volume, float pitch = 1.0f) override;

    void SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;
    void Update(float realDeltaSeconds) override;

    // Past this many records the older half is dropped.
    static constexpr size_t historyLimit = 4096;

    // Every successful Play and PlayOneShot since the last ClearHistory, oldest first (at
    // most the latest historyLimit).
    const std::vector<PlayRecord>& History() const { return history; }
    void ClearHistory() { history.clear(); }

    bool IsPaused(VoiceId voice) const;
    int VoiceCount() const { return int(voices.size()); }
    int PlayingOneShots() const { return int(oneShots.size()); }
    glm::vec3 VoicePosition(VoiceId voice) const;
    glm::vec3 ListenerPosition() const { return listenerPosition; }

private:
    void Remember(PlayRecord record);
    void StartOneShot(BufferId buffer, float volume, float pitch, const glm::vec3* at);

    struct Buffer {
        std::string name;
        float duration = 0.0f;
    };
    struct Voice {
        bool positional = false;
        BufferId buffer = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float elapsed = 0.0f;  // seconds of buffer played
        float volume = 1.0f;
        float pitch = 1.0f;
        glm::vec3 position{0.0f};
    };
    struct OneShot {
        float remaining = 0.0f;  // real seconds left
    };

    const Buffer* FindBuffer(BufferId id) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;

    std::unordered_map<BufferId, Buffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;
    std::deque<OneShot> oneShots;  // oldest first
    std::vector<PlayRecord> history;
    BufferId nextBuffer = 1;
    VoiceId nextVoice = 1;
    glm::vec3 listenerPosition{0.0f};
};

}  // namespace brv
