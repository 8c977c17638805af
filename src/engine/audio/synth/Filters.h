#pragma once
// The filters recipes use: one-pole low and high pass, a band-pass biquad (constant 0 dB
// peak), a formant bank of three band-passes, and the resonator of the voice's tract.
#include <cstddef>

#include "engine/audio/synth/Recipe.h"
#include "engine/audio/synth/VocalSynth.h"

namespace brv::synth {

// Shared by the filters and the renderers that use them.
inline constexpr double pi = 3.14159265358979323846;

class OnePole {
public:
    void SetCutoff(double freq, int sampleRate);
    float LowPass(float x) { return state += a * (x - state); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float a = 1.0f;
    float state = 0.0f;
};

class BandPass {
public:
    void Set(double freq, double q, int sampleRate);
    float Process(float x) {
        const float y = b0 * x + z1;
        z1 = -a1 * y + z2;
        z2 = b0 * -x - a2 * y;
        return y;
    }

private:
    float b0 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};

// Two-pole resonator with unity gain at 0 Hz; in a cascade they shape a vowel.
class Resonator {
public:
    void Set(double freq, double bandwidth, int sampleRate);
    float Process(float x) {
        const float y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float a = 1.0f, b = 0.0f, c = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
};

Formants VowelFormants(char vowel);

// Filters `count` samples in place; a sweeping frequency moves exponentially over them.
void ApplyFilter(const FilterDef& def, int sampleRate, float* samples, size_t count);

// Highest frequency a filter may be tuned to at this rate.
double FilterCeiling(int sampleRate);

}  // namespace brv::synth
