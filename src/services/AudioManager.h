#pragma once
// The game's sound service: every effect and voice line is asked for by clip name through
// AudioManager::Play; the service picks the source and the volume. It carries the music and
// the single voice-over channel, and applies the player's sound and music settings.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brv {

class AudioSource;
class GameObject;

class AudioManager : public Component {
public:
    static inline AudioManager* Instance = nullptr;

    Handle<AudioSource> OneShotSoundSource;
    float CoinPitch = 0.6f;
    float CoinPitchBase = 0.6f;
    Handle<AudioSource> CoinPickup;
    Handle<AudioSource> JellyBit;
    bool VoiceoversEnabled = true;
    bool MusicEnabled = false;
    float MusicBaseVolume = 0.15f;
    Handle<AudioSource> MusicAudioSource;
    float CoinSoundVol = 1.0f;
    float CoinTimer = 0.0f;
    float SoundVolume = 1.0f;
    float MusicVolume = 1.0f;
    // How far the music is turned down under a voice line now (1: not at all).
    float MusicDuck = 1.0f;
    static constexpr float kMusicUnderVoice = 0.4f, kDuckRate = 3.0f;
    std::vector<std::string> SoundClips;
    std::vector<float> ClipVolumes;
    std::vector<std::string> VoiceOvers;
    Handle<AudioSource> VoiceOverAudioSlot;
    std::string LastVoiceOver;
    std::vector<ObjectHandle> InstancesWith3DSound;
    std::vector<Handle<AudioSource>> ThreeDSounds;
    std::vector<float> ThreeDVolumes;

    // Plays a clip by name; nothing happens before the service exists.
    static void Play(std::string_view clipName);
    // Heard from `position` (a trap, a critter, a pick-up): panned and faded by where it is
    // from the listener. Voice lines ignore the place.
    static void PlayAt(std::string_view clipName, glm::vec3 position);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void UpdateSoundVolumes();
    void PlayMusic();
    void StopMusic();
    void PauseMusic();
    void ToggleMusicEnabled() { MusicEnabled = !MusicEnabled; }
    void PauseVoice();
    void UnPauseVoice();
    void StopVoice();
    void ToggleVoiceovers() { VoiceoversEnabled = !VoiceoversEnabled; }
    bool IsVoicePlaying() const;

    bool HasSound(std::string_view name) const { return SoundClipLookup.count(std::string(name)) > 0; }
    bool HasVoice(std::string_view name) const { return VO_Lookup.count(std::string(name)) > 0; }

private:
    void PlayInternal(std::string_view clipName, const glm::vec3* at = nullptr);
    void ApplyVolumes();

    std::unordered_map<std::string, int> SoundClipLookup;  // name to index in SoundClips
    std::unordered_map<std::string, float> VolumeLookup;
    std::unordered_map<std::string, int> VO_Lookup;
    bool useSoundBank = false;
    std::unordered_map<std::string, float> volumeOverrides;
    struct Names {
        std::string oneShot, coin, jelly, music, voice;
        std::vector<std::string> with3D;
    } references;
};

}  // namespace brv
