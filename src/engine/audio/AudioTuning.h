#pragma once
// Numbers every audio backend shares, so the silent device keeps time the way a real one mixes.
namespace brv::audio {

// Voices kept for fire-and-forget sounds; the oldest is cut off when all are busy.
inline constexpr int oneShotVoiceCount = 16;

// Positional voices: inverse distance, clamped below the reference distance. Within it (the
// camera sits about seven metres behind the knight) a sound plays at its full level.
inline constexpr float referenceDistance = 8.0f;
inline constexpr float rolloffFactor = 1.0f;

// The whole mix, below full scale: a smash over the music and a voice line peaked at it.
inline constexpr float masterGain = 0.7f;

// OpenAL wants a pitch above zero and caps a source's gain at 1.
inline constexpr float minPitch = 1.0f / 64.0f;
inline constexpr float maxVolume = 1.0f;

float ClampVolume(float volume);
float ClampPitch(float pitch);

}  // namespace brv::audio
