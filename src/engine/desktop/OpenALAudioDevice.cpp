/*
 * Plays sounds through OpenAL by mapping integer ids to the AL buffers and sources kept in State.
 * Upload yields a buffer id, CreateVoice a voice id, and Play joins the two; per-voice calls look
 * the id up and do nothing when it is unknown. One-shots have no voice id: StartOneShot borrows a
 * source from a shared pool that grows on demand and, once full, takes over the oldest sound.
 * Methods that issue AL commands call Bind first, because those commands act on whichever context
 * is current. MakeOpenALAudioDevice opens the default output and wraps it in a device.
 */
#include "engine/desktop/OpenALAudioDevice.h"

#include "engine/audio/AudioTuning.h"
#include "engine/desktop/OpenALState.h"

#include <algorithm>

namespace brv {
namespace {

// See the header: AL is right-handed, our world reads left-handed, so x flips on the way in.
glm::vec3 ToAL(glm::vec3 v) { return {-v.x, v.y, v.z}; }

// Relative to the listener at offset zero means the sound follows the listener, and zero rolloff
// removes distance attenuation. The position is reset too, because a pooled source may still hold
// the place of an earlier positional one-shot.
void MakeNonPositional(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

// Undoes both settings of MakeNonPositional that would defeat placement. The position itself is
// left alone, so the caller sets it afterwards.
void MakePositional(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, audio::referenceDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, audio::rolloffFactor);
}

// Returns 0 on failure. The first alGetError discards any older error, so the second one reports
// on alGenSources alone.
ALuint NewSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

// Starts from AL_INITIAL so that a failed query reads as not playing.
ALint SourceState(ALuint source) {
    ALint value = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
}

}  // namespace

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<State> s) : state(std::move(s)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete State type to
// delete it.
OpenALAudioDevice::~OpenALAudioDevice() = default;

std::string OpenALAudioDevice::Name() const { return state->name; }

// An empty sound still gets a valid id, with AL name 0, so callers can tell it from a failed
// upload, which returns 0. Ids are taken from the counter only after AL has succeeded.
BufferId OpenALAudioDevice::Upload(const SoundBuffer& buffer) {
    if (buffer.sampleRate <= 0) return 0;
    state->Bind();
    State::Buffer stored;
    stored.label = buffer.name;
    if (!buffer.samples.empty()) {
        alGetError();
        alGenBuffers(1, &stored.name);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Mono matters: OpenAL places only single-channel buffers in space. The size is in bytes,
        // so 1000 samples pass 2000.
        alBufferData(stored.name, AL_FORMAT_MONO16, buffer.samples.data(),
                     ALsizei(buffer.samples.size() * sizeof(int16_t)), buffer.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            // The name was generated but has no table entry yet, so it must be freed here or
            // nothing would free it.
            alDeleteBuffers(1, &stored.name);
            return 0;
        }
    }
    BufferId id = state->nextBuffer++;
    state->buffers[id] = std::move(stored);
    return id;
}

VoiceId OpenALAudioDevice::CreateVoice(bool positional) {
    state->Bind();
    ALuint source = NewSource();
    if (!source) return 0;
    if (positional) {
        MakePositional(source);
    } else {
        MakeNonPositional(source);
    }
    VoiceId id = state->nextVoice++;
    // The flag is kept so that SetPosition can refuse voices that must stay on the listener.
    state->voices[id] = {source, positional};
    return id;
}

void OpenALAudioDevice::DestroyVoice(VoiceId voice) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    state->voices.erase(it);
}

// Restarts the voice from the beginning even if it was already playing or paused.
void OpenALAudioDevice::Play(VoiceId voice, BufferId buffer, bool loop) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    ALuint source = it->second.source;
    // AL rejects a change of AL_BUFFER on a playing or paused source, so the stop has to come
    // first.
    alSourceStop(source);
    auto found = state->buffers.find(buffer);
    // An unknown id and an empty sound both end as name 0, which detaches the previous buffer and
    // leaves the voice silent.
    ALuint name = found == state->buffers.end() ? 0 : found->second.name;
    alSourcei(source, AL_BUFFER, ALint(name));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (name) alSourcePlay(source);
}

void OpenALAudioDevice::Pause(VoiceId voice) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    // Pausing only a playing source keeps a stopped voice stopped, so a later Resume won't start
    // it.
    if (SourceState(it->second.source) == AL_PLAYING) alSourcePause(it->second.source);
}

void OpenALAudioDevice::Resume(VoiceId voice) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    // alSourcePlay on a stopped source would restart it; only a paused one resumes.
    if (SourceState(it->second.source) == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenALAudioDevice::Stop(VoiceId voice) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    alSourceStop(it->second.source);
}

bool OpenALAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return false;
    state->Bind();
    return SourceState(it->second.source) == AL_PLAYING;
}

void OpenALAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    alSourcef(it->second.source, AL_GAIN, audio::ClampVolume(volume));
}

void OpenALAudioDevice::SetPitch(VoiceId voice, float pitch) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    state->Bind();
    alSourcef(it->second.source, AL_PITCH, audio::ClampPitch(pitch));
}

void OpenALAudioDevice::SetPosition(VoiceId voice, glm::vec3 position) {
    auto it = state->voices.find(voice);
    // Moving a non-positional voice would shift it off the listener, as its position is read as an
    // offset.
    if (it == state->voices.end() || !it->second.positional) return;
    state->Bind();
    glm::vec3 p = ToAL(position);
    alSource3f(it->second.source, AL_POSITION, p.x, p.y, p.z);
}

void OpenALAudioDevice::PlayOneShot(BufferId buffer, float volume, float pitch) {
    StartOneShot(buffer, volume, pitch, nullptr);
}

void OpenALAudioDevice::PlayOneShotAt(BufferId buffer, glm::vec3 position, float volume, float pitch) {
    StartOneShot(buffer, volume, pitch, &position);
}

// Picks a source in three steps: the first idle one in the pool, a new one while the pool is below
// its limit, then the one that started longest ago. A null `at` means the sound is heard on the
// listener.
void OpenALAudioDevice::StartOneShot(BufferId buffer, float volume, float pitch, const glm::vec3* at) {
    auto found = state->buffers.find(buffer);
    // Unknown and empty buffers leave before a source is chosen, so they can't cut off a sound
    // that is playing.
    if (found == state->buffers.end() || !found->second.name) return;
    state->Bind();
    auto& pool = state->oneShotPool;
    State::PoolSource* chosen = nullptr;
    for (State::PoolSource& pooled : pool) {
        if (SourceState(pooled.source) != AL_PLAYING) {
            chosen = &pooled;
            break;
        }
    }
    if (!chosen && int(pool.size()) < audio::oneShotVoiceCount) {
        // When AL has no source to give, the pool stays as it is and the search falls through to
        // reusing a playing one.
        if (ALuint source = NewSource()) {
            MakeNonPositional(source);
            pool.push_back({source, 0});
            chosen = &pool.back();
        }
    }
    if (!chosen && !pool.empty()) {
        // Start numbers only grow, so the smallest is the oldest: with 7, 5 and 6 all playing, the
        // source marked 5 is cut off and, as the eighth start, becomes 8.
        chosen = &*std::min_element(pool.begin(), pool.end(), [](const auto& a, const auto& b) {
            return a.startedAt < b.startedAt;
        });
    }
    if (!chosen) return;
    // Needed when the source was taken from a playing sound, since its buffer can't be swapped
    // until it stops.
    alSourceStop(chosen->source);
    // A pooled source serves both kinds: each play sets where it is heard from.
    if (at) {
        MakePositional(chosen->source);
        const glm::vec3 p = ToAL(*at);
        alSource3f(chosen->source, AL_POSITION, p.x, p.y, p.z);
    } else {
        MakeNonPositional(chosen->source);
    }
    alSourcei(chosen->source, AL_BUFFER, ALint(found->second.name));
    // Volume, pitch and looping are set on each use, so nothing carries over from the source's
    // previous sound.
    alSourcei(chosen->source, AL_LOOPING, AL_FALSE);
    alSourcef(chosen->source, AL_GAIN, audio::ClampVolume(volume));
    alSourcef(chosen->source, AL_PITCH, audio::ClampPitch(pitch));
    alSourcePlay(chosen->source);
    chosen->startedAt = ++state->oneShotsStarted;
}

void OpenALAudioDevice::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    state->Bind();
    glm::vec3 p = ToAL(position);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    const float epsilon = 1e-6f;
    // The cross product is near zero when forward and up are parallel, which leaves the roll
    // undefined. The position above has already been applied, so the listener still moves.
    if (glm::length(forward) < epsilon || glm::length(glm::cross(forward, up)) < epsilon) return;
    glm::vec3 f = ToAL(glm::normalize(forward));
    glm::vec3 u = ToAL(glm::normalize(up));
    // AL expects the forward vector first and the up vector after it, in one array of six.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// OpenAL mixes on its own clock; nothing to advance.
void OpenALAudioDevice::Update(float) {}

int OpenALAudioDevice::SourceCount() const { return int(state->voices.size() + state->oneShotPool.size()); }

int OpenALAudioDevice::PlayingOneShots() const {
    state->Bind();
    return int(std::count_if(state->oneShotPool.begin(), state->oneShotPool.end(),
                             [](const State::PoolSource& p) { return SourceState(p.source) == AL_PLAYING; }));
}

std::unique_ptr<AudioDevice> MakeOpenALAudioDevice(std::string* whyNot) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (whyNot) *whyNot = "OpenAL could not open the default output device";
        return nullptr;
    }
    std::string name = "OpenAL";
    if (const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER)) name += std::string(": ") + specifier;
    // The state takes the device over from here and closes it if context creation fails, so there
    // is nothing to close on the null return.
    auto state = MakeOpenALState(device, nullptr, std::move(name), whyNot);
    if (!state) return nullptr;
    return std::make_unique<OpenALAudioDevice>(std::move(state));
}

}  // namespace brv
