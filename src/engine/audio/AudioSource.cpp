/*
 * Drives one voice of the scene's sound device from the component's fields. The voice is created
 * by the first Play that finds a device and a clip, is reused by later ones, and is given back in
 * OnDestroy; until then a voice of 0 means there is nothing to control. Device and library are
 * fetched from the scene's services at each call, and when one is null the sound is skipped.
 * One-shots go straight to the device, so Pause, Stop and SetVolume here do not reach them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/templates/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace brv {

bool AudioSource::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("clip", clip);
    r.Float("volume", volume);
    r.Float("pitch", pitch);
    r.Bool("loop", loop);
    r.Bool("positional", positional);
    r.Bool("playOnAwake", playOnAwake);
    return r.Ok();
}

AudioDevice* AudioSource::Device() const { return GetScene().Services().audio; }

// The positional switch is read only when the voice is created; changing the field later does not
// convert a voice that exists.
VoiceId AudioSource::EnsureVoice() {
    AudioDevice* device = Device();
    if (!device) return 0;
    if (!voice) voice = device->CreateVoice(positional);
    return voice;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
    if (positional && voice)
        if (AudioDevice* device = Device()) device->SetPosition(voice, GetTransform().Position());
}

void AudioSource::Play() {
    AudioDevice* device = Device();
    SoundLibrary* library = GetScene().Services().sounds;
    if (!device || !library || clip.empty()) return;
    const BufferId buffer = library->Find(clip);
    // A clip that is not found leaves the voice untouched, so whatever it was playing goes on.
    if (!buffer || !EnsureVoice()) return;
    // The fields are public and may have been written directly, so they are handed over at each
    // start, before the device begins to play.
    device->SetVolume(voice, volume);
    device->SetPitch(voice, pitch);
    // Without this the sound would start from the voice's earlier position and stay there until
    // the next LateUpdate.
    if (positional) device->SetPosition(voice, GetTransform().Position());
    device->Play(voice, buffer, loop);
    paused = false;
}

void AudioSource::Play(const std::string& clipName) {
    clip = clipName;
    Play();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    AudioDevice* device = Device();
    SoundLibrary* library = GetScene().Services().sounds;
    if (!device || !library) return;
    // The scale multiplies the source's own volume: 0.5 on a source at 0.5 plays at 0.25.
    if (const BufferId buffer = library->Find(clipName)) device->PlayOneShot(buffer, volume * volumeScale, pitch);
}

void AudioSource::PlayOneShotAt(const std::string& clipName, glm::vec3 position, float volumeScale) {
    AudioDevice* device = Device();
    SoundLibrary* library = GetScene().Services().sounds;
    if (!device || !library) return;
    if (const BufferId buffer = library->Find(clipName)) device->PlayOneShotAt(buffer, position, volume * volumeScale, pitch);
}

void AudioSource::Pause() {
    // Only a sounding voice can be paused, so the flag means that UnPause has something to resume.
    if (AudioDevice* device = Device(); device && voice && device->IsPlaying(voice)) {
        device->Pause(voice);
        paused = true;
    }
}

void AudioSource::UnPause() {
    if (AudioDevice* device = Device(); device && voice && paused) device->Resume(voice);
    paused = false;
}

void AudioSource::Stop() {
    if (AudioDevice* device = Device(); device && voice) device->Stop(voice);
    paused = false;
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = Device();
    return device && voice && device->IsPlaying(voice);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (AudioDevice* device = Device(); device && voice) device->SetVolume(voice, v);
}

void AudioSource::SetPitch(float p) {
    pitch = p;
    if (AudioDevice* device = Device(); device && voice) device->SetPitch(voice, p);
}

// The voice is stopped but kept, ready for a later Play.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (AudioDevice* device = Device(); device && voice) device->DestroyVoice(voice);
    // Clearing the id keeps later calls away from the destroyed voice.
    voice = 0;
}

}  // namespace brv
