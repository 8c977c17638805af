/*
 * Keeps the time of a sound device without mixing anything: a buffer is reduced to its name and
 * length, a voice to a clock and its settings. Play and the one-shots start clocks and log a
 * record, and Update moves the clocks on and ends what has run out, so no sound reaches its end
 * unless Update is called. Calls with an unknown voice id do nothing, and queries on one return
 * false or zero.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioTuning.h"

#include <cmath>

namespace brv {

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

const SilentAudioDevice::Buffer* SilentAudioDevice::FindBuffer(BufferId id) const {
    auto it = buffers.find(id);
    return it == buffers.end() ? nullptr : &it->second;
}
SilentAudioDevice::Voice* SilentAudioDevice::FindVoice(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}
const SilentAudioDevice::Voice* SilentAudioDevice::FindVoice(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

BufferId SilentAudioDevice::Upload(const SoundBuffer& buffer) {
    // A buffer without a valid rate has no length, so it gets the "none" id. One with no samples
    // is still stored, at length 0, and is refused when played.
    if (buffer.sampleRate <= 0) return 0;
    BufferId id = nextBuffer++;
    buffers[id] = Buffer{buffer.name, buffer.Duration()};
    return id;
}

VoiceId SilentAudioDevice::CreateVoice(bool positional) {
    VoiceId id = nextVoice++;
    voices[id].positional = positional;
    return id;
}

void SilentAudioDevice::DestroyVoice(VoiceId voice) { voices.erase(voice); }

void SilentAudioDevice::Play(VoiceId id, BufferId bufferId, bool loop) {
    Voice* voice = FindVoice(id);
    if (!voice) return;
    const Buffer* buffer = FindBuffer(bufferId);
    // An unknown buffer still ends what the voice was playing: the clock is reset and playing
    // becomes false below.
    voice->buffer = buffer ? bufferId : 0;
    voice->loop = loop;
    voice->elapsed = 0.0f;
    voice->paused = false;
    // An empty buffer has nothing to play, looping or not.
    voice->playing = buffer && buffer->duration > 0.0f;
    if (!voice->playing) return;
    // The record copies the settings of this moment; a later SetVolume or SetPosition does not
    // change it.
    Remember({buffer->name, voice->volume, voice->pitch, false, loop, id, voice->positional, voice->position});
}

void SilentAudioDevice::Pause(VoiceId id) {
    if (Voice* voice = FindVoice(id); voice && voice->playing) voice->paused = true;
}

void SilentAudioDevice::Resume(VoiceId id) {
    // The clock was left alone by Pause, so the sound goes on from where it was held.
    if (Voice* voice = FindVoice(id)) voice->paused = false;
}

void SilentAudioDevice::Stop(VoiceId id) {
    if (Voice* voice = FindVoice(id)) {
        voice->playing = false;
        voice->paused = false;
        voice->elapsed = 0.0f;
    }
}

bool SilentAudioDevice::IsPlaying(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice && voice->playing && !voice->paused;
}

bool SilentAudioDevice::IsPaused(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice && voice->playing && voice->paused;
}

void SilentAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = FindVoice(id)) voice->volume = audio::ClampVolume(volume);
}

void SilentAudioDevice::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = FindVoice(id)) voice->pitch = audio::ClampPitch(pitch);
}

void SilentAudioDevice::SetPosition(VoiceId id, glm::vec3 position) {
    // Voices that are not positional stay at the origin, whatever position is sent.
    if (Voice* voice = FindVoice(id); voice && voice->positional) voice->position = position;
}

glm::vec3 SilentAudioDevice::VoicePosition(VoiceId id) const {
    const Voice* voice = FindVoice(id);
    return voice ? voice->position : glm::vec3(0.0f);
}

void SilentAudioDevice::PlayOneShot(BufferId bufferId, float volume, float pitch) {
    StartOneShot(bufferId, volume, pitch, nullptr);
}

void SilentAudioDevice::PlayOneShotAt(BufferId bufferId, glm::vec3 position, float volume, float pitch) {
    StartOneShot(bufferId, volume, pitch, &position);
}

// Shared by both one-shot calls; a null `at` means the sound has no place in the world.
void SilentAudioDevice::StartOneShot(BufferId bufferId, float volume, float pitch, const glm::vec3* at) {
    const Buffer* buffer = FindBuffer(bufferId);
    if (!buffer || buffer->duration <= 0.0f) return;
    pitch = audio::ClampPitch(pitch);
    // The oldest goes, even if another is nearer its end: with 16 sounding, the 17th cuts off the
    // first.
    if (int(oneShots.size()) >= audio::oneShotVoiceCount) oneShots.pop_front();
    // A one-shot's pitch cannot change once started, so its length is turned into real seconds
    // here: 2 s of buffer at pitch 2 leaves 1 s.
    oneShots.push_back({buffer->duration / pitch});
    Remember({buffer->name, audio::ClampVolume(volume), pitch, true, false, 0, at != nullptr, at ? *at : glm::vec3(0.0f)});
}

void SilentAudioDevice::Remember(PlayRecord record) {
    // At 4096 records the oldest 2048 go, and the new one makes 2049. Dropping many at once spares
    // the vector a shift on each later add.
    if (history.size() >= historyLimit)
        history.erase(history.begin(), history.begin() + std::ptrdiff_t(historyLimit / 2));
    history.push_back(std::move(record));
}

void SilentAudioDevice::SetListener(glm::vec3 position, glm::vec3, glm::vec3) { listenerPosition = position; }

void SilentAudioDevice::Update(float dt) {
    // Written as a negation so that a NaN step is turned away too; it would spoil the clocks for
    // good.
    if (!(dt > 0.0f)) return;
    for (auto& [id, voice] : voices) {
        if (!voice.playing || voice.paused) continue;
        const Buffer* buffer = FindBuffer(voice.buffer);
        if (!buffer) {
            voice.playing = false;
            continue;
        }
        // The clock counts seconds of buffer, not real ones: a step of 0.1 s at pitch 2 adds 0.2.
        voice.elapsed += dt * voice.pitch;
        if (voice.elapsed < buffer->duration) continue;
        if (voice.loop) {
            // Keeping the remainder holds the loop in time: a 1 s loop at 0.75 that moves on by
            // 0.5 reaches 1.25 and continues from 0.25. A step longer than the loop works as well.
            voice.elapsed = std::fmod(voice.elapsed, buffer->duration);
        } else {
            voice.playing = false;
            voice.elapsed = 0.0f;
        }
    }
    // Already in real seconds, so pitch is not applied again.
    for (OneShot& shot : oneShots) shot.remaining -= dt;
    std::erase_if(oneShots, [](const OneShot& shot) { return shot.remaining <= 0.0f; });
}

}  // namespace brv
