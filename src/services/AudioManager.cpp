/*
 * Plays sounds, voice lines and music by clip name through a handful of audio sources in the
 * scene. Configure only records names and volumes; Awake finds the sources and builds the lookups;
 * Start takes the player's volumes from the progress record. The static Play and PlayAt go to the
 * current instance and do nothing without one. PlayInternal then sorts a name into voice, special
 * pick-up or plain one-shot. Update lets the coin pitch fall back and lowers the music under
 * speech.
 */
#include "services/AudioManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool AudioManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("OneShotSoundSource", references.oneShot);
    r.String("CoinPickup", references.coin);
    r.String("JellyBit", references.jelly);
    r.String("MusicAudioSource", references.music);
    r.String("VoiceOverAudioSlot", references.voice);
    r.Strings("InstancesWith3DSound", references.with3D);
    r.Float("CoinPitchBase", CoinPitchBase);
    CoinPitch = CoinPitchBase;
    r.Bool("MusicEnabled", MusicEnabled);
    r.Bool("VoiceoversEnabled", VoiceoversEnabled);
    r.Float("MusicBaseVolume", MusicBaseVolume);
    r.Strings("SoundClips", SoundClips);
    r.Floats("ClipVolumes", ClipVolumes);
    r.Strings("VoiceOvers", VoiceOvers);
    // A pitch given alone sets only the starting value; the first reset in Update returns it to
    // CoinPitchBase.
    if (!f.contains("CoinPitchBase")) r.Float("CoinPitch", CoinPitch);
    r.Bool("UseSoundBank", useSoundBank);
    if (const nlohmann::json* overrides = r.Find("ClipVolumeOverrides")) {
        const auto items = overrides->items();
        // All values are checked before one is stored, so a bad entry leaves no half-read set of
        // overrides.
        if (!overrides->is_object() ||
            !std::all_of(items.begin(), items.end(), [](const auto& item) { return item.value().is_number(); }))
            r.Fail("ClipVolumeOverrides", "an object that maps clip names to volumes");
        else
            for (const auto& [name, v] : overrides->items()) volumeOverrides[name] = v.get<float>();
    }
    return r.Ok();
}

void AudioManager::Awake() {
    Instance = this;
    Scene& scene = GetScene();
    auto source = [&](const std::string& name) -> Handle<AudioSource> {
        // An unset name, a missing object or a missing component all end as an empty handle, which
        // is why each use tests Get().
        if (name.empty()) return {};
        GameObject* o = scene.FindAny(name);
        return o ? o->GetComponent<AudioSource>() : nullptr;
    };
    OneShotSoundSource = source(references.oneShot);
    CoinPickup = source(references.coin);
    JellyBit = source(references.jelly);
    MusicAudioSource = source(references.music);
    VoiceOverAudioSlot = source(references.voice);
    // The coin source's own volume is kept, because PlayInternal scales it by the player's sound
    // volume at each pick-up.
    if (AudioSource* coin = CoinPickup.Get()) CoinSoundVol = coin->volume;

    // The bank's own lists, with a volume for every clip (1 unless the data says otherwise).
    if (SoundLibrary* library = scene.Services().sounds; useSoundBank && library) {
        // Replaces the clip, voice and volume lists read from the data. The overrides are
        // consulted only on this path.
        SoundClips = library->Names("sound");
        VoiceOvers = library->Names("voice");
        ClipVolumes.clear();
        for (const std::string& name : SoundClips) {
            auto it = volumeOverrides.find(name);
            ClipVolumes.push_back(it == volumeOverrides.end() ? 1.0f : it->second);
        }
    }
    // A volume list shorter than the clip list is a data slip: those clips play at 1.
    if (ClipVolumes.size() < SoundClips.size())
        Log::Warning("audio: " + std::to_string(SoundClips.size() - ClipVolumes.size()) +
                     " sound clips have no volume; they play at 1");
    for (size_t i = 0; i < SoundClips.size(); ++i) {
        // If a name is listed twice, the later entry sets both its index and its volume.
        SoundClipLookup[SoundClips[i]] = int(i);
        VolumeLookup[SoundClips[i]] = i < ClipVolumes.size() ? ClipVolumes[i] : 1.0f;
    }
    for (size_t i = 0; i < VoiceOvers.size(); ++i) VO_Lookup[VoiceOvers[i]] = int(i);
    for (const std::string& name : references.with3D) {
        GameObject* o = scene.FindAny(name);
        if (!o) continue;
        InstancesWith3DSound.push_back(o);
        for (AudioSource* s : o->GetComponentsInChildren<AudioSource>(true)) {
            ThreeDSounds.push_back(s);
            // Taken before ApplyVolumes runs, so these are the authored volumes. The two lists
            // share an index and must grow together.
            ThreeDVolumes.push_back(s->volume);
        }
    }
    ApplyVolumes();
}

void AudioManager::Start() {
    // The player's settings, now that the progress record is loaded.
    if (const ProgressManager* pm = ProgressManager::SharedInstance) {
        SoundVolume = pm->GetSoundVolume();
        MusicVolume = pm->GetMusicVolume();
    }
    // Awake has already applied volumes once; this second call brings in the player's own.
    ApplyVolumes();
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Update() {
    // Counts scaled game time since the last coin or gem; half a second without one ends the
    // rising run of pitches.
    CoinTimer += GetScene().Time().DeltaTime();
    if (CoinTimer >= 0.5f) CoinPitch = CoinPitchBase;
    // The music steps back while a voice line speaks and comes back after it, over a few
    // tenths of a second either way (in real time: a paused game still speaks).
    const float target = IsVoicePlaying() ? kMusicUnderVoice : 1.0f;
    if (MusicDuck != target) {
        const float step = GetScene().Time().UnscaledDeltaTime() * kDuckRate;
        // The step is clamped to the target, so the fade lands on it exactly; otherwise the
        // comparison above would never settle and the volume would be set every frame.
        MusicDuck = target < MusicDuck ? std::max(target, MusicDuck - step) : std::min(target, MusicDuck + step);
        if (AudioSource* m = MusicAudioSource.Get()) m->SetVolume(MusicVolume * MusicBaseVolume * MusicDuck);
    }
}

// The one-shot, coin and jelly sources are left out because PlayInternal works SoundVolume into
// each of their plays.
void AudioManager::ApplyVolumes() {
    if (AudioSource* v = VoiceOverAudioSlot.Get()) v->SetVolume(SoundVolume);
    if (AudioSource* m = MusicAudioSource.Get()) m->SetVolume(MusicVolume * MusicBaseVolume * MusicDuck);
    for (size_t k = 0; k < ThreeDSounds.size(); ++k)
        if (AudioSource* s = ThreeDSounds[k].Get()) s->SetVolume(ThreeDVolumes[k] * SoundVolume);
}

// Applies the volumes held here; unlike Start, it does not read the progress record again.
void AudioManager::UpdateSoundVolumes() { ApplyVolumes(); }

void AudioManager::Play(std::string_view clipName) {
    if (Instance) Instance->PlayInternal(clipName);
}

void AudioManager::PlayAt(std::string_view clipName, glm::vec3 position) {
    if (Instance) Instance->PlayInternal(clipName, &position);
}

// A name in both lists counts as voice. The position matters only for plain clips: voices, gems,
// coins and jelly ignore it.
void AudioManager::PlayInternal(std::string_view clipName, const glm::vec3* at) {
    const std::string name(clipName);
    const bool isVoice = VO_Lookup.count(name) > 0;
    if (!isVoice && !SoundClipLookup.count(name)) {
        Log::Error("MISSING SOUND CLIP: " + name);
        return;
    }
    AudioSource* oneShot = OneShotSoundSource.Get();
    // Nothing plays without the one-shot source, voice lines included.
    if (!oneShot) return;
    if (isVoice) {
        // The same line is not spoken twice in a row; another line has to come between.
        if (name == LastVoiceOver) return;
        AudioSource* voice = VoiceOverAudioSlot.Get();
        // A line asked for while another speaks is dropped, not queued. LastVoiceOver stays as it
        // was, so the dropped line can be asked for again.
        if (!voice || voice->IsPlaying()) return;
        voice->clip = name;
        if (VoiceoversEnabled) voice->Play();
        // Recorded even when voiceovers are off, so the line counts as said.
        LastVoiceOver = name;
        return;
    }
    // A clip at 0.5 with the player's volume at 0.8 plays at 0.4.
    const float v = VolumeLookup[name] * SoundVolume;
    if (name == "gem_pickup") {
        CoinTimer = 0.0f;
        // Gems and coins push the same pitch, but only the coin source is set to it, so a gem
        // makes the next coin sound higher.
        CoinPitch += 0.01f;
        oneShot->PlayOneShot(name, v);
    } else if (name == "coin_pickup_wav") {
        CoinTimer = 0.0f;
        // From a base of 1.0, three coins less than half a second apart sound at 1.01, 1.02 and
        // 1.03.
        CoinPitch += 0.01f;
        if (AudioSource* coin = CoinPickup.Get()) {
            coin->SetVolume(SoundVolume * CoinSoundVol);
            coin->SetPitch(CoinPitch);
            coin->Play(name);
        }
    } else if (name == "jellycube_bits") {
        if (AudioSource* jelly = JellyBit.Get()) {
            // A random pitch and loudness for each bit, so that many in a row do not sound alike.
            // The cosmetic generator is used because this affects sound alone.
            jelly->SetPitch(CosmeticRandom().Range(0.7f, 1.3f));
            jelly->SetVolume(v * CosmeticRandom().Range(0.5f, 1.0f));
            jelly->Play(name);
        }
    } else if (at) {
        oneShot->PlayOneShotAt(name, *at, v);
    } else {
        oneShot->PlayOneShot(name, v);
    }
}

void AudioManager::PlayMusic() {
    if (!MusicEnabled) return;
    if (AudioSource* m = MusicAudioSource.Get()) {
        m->loop = true;
        // Resumes paused music where it stood and leaves playing music alone, so calling this
        // repeatedly does not restart the track.
        if (m->IsPaused()) m->UnPause();
        else if (!m->IsPlaying()) m->Play();
    }
}

void AudioManager::StopMusic() {
    // Paused music is stopped too, so a later PlayMusic starts it afresh instead of resuming.
    if (AudioSource* m = MusicAudioSource.Get(); m && (m->IsPlaying() || m->IsPaused())) m->Stop();
}

void AudioManager::PauseMusic() {
    if (AudioSource* m = MusicAudioSource.Get(); m && m->IsPlaying()) m->Pause();
}

void AudioManager::PauseVoice() {
    if (AudioSource* v = VoiceOverAudioSlot.Get(); v && v->IsPlaying()) v->Pause();
}

void AudioManager::UnPauseVoice() {
    if (AudioSource* v = VoiceOverAudioSlot.Get()) v->UnPause();
}

void AudioManager::StopVoice() {
    if (AudioSource* v = VoiceOverAudioSlot.Get()) v->Stop();
}

bool AudioManager::IsVoicePlaying() const {
    AudioSource* v = VoiceOverAudioSlot.Get();
    return v && v->IsPlaying();
}

}  // namespace brv
