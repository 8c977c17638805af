/*
 * Makes sine tones for the tests to play and measures how loud the mixed result is. Tone rounds
 * the length to whole samples, so 0.5 s at 44100 Hz gives 22050.
 */
#pragma once
// Small buffers and level measures shared by the audio tests.
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <numbers>

namespace brv::test {

inline SoundBuffer Tone(float seconds, float hertz = 440.0f, int sampleRate = 44100, std::string name = "tone") {
    SoundBuffer buffer;
    buffer.name = std::move(name);
    buffer.sampleRate = sampleRate;
    buffer.samples.resize(size_t(std::lround(seconds * float(sampleRate))));
    for (size_t i = 0; i < buffer.samples.size(); ++i) {
        float phase = 2.0f * std::numbers::pi_v<float> * hertz * float(i) / float(sampleRate);
        // Peaks at about half of the 16-bit range, which leaves headroom.
        buffer.samples[i] = int16_t(std::lround(16000.0f * std::sin(phase)));
    }
    return buffer;
}

// Root mean square of one channel of interleaved stereo.
inline float ChannelRms(const std::vector<float>& interleaved, int channel) {
    double sum = 0.0;
    size_t frames = interleaved.size() / 2;
    for (size_t i = 0; i < frames; ++i) sum += double(interleaved[i * 2 + channel]) * interleaved[i * 2 + channel];
    // No frames gives 0 instead of a division by zero.
    return frames ? float(std::sqrt(sum / double(frames))) : 0.0f;
}

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace brv::test
