/*
 * Works out filter coefficients and runs recipe filters over a block of samples in place.
 * ApplyFilter starts with a fresh filter at each call, so nothing carries over between blocks, and
 * retunes it along the way when the frequency or the vowel moves.
 */
#include "engine/audio/synth/Filters.h"

#include <algorithm>
#include <cmath>

namespace brv::synth {
namespace {

// Retuning costs exponentials or trigonometry, so it is not done for each sample; at 22050 Hz, 16
// samples are about 0.7 ms.
constexpr size_t controlStep = 16;  // samples between coefficient updates of a sweep

double Clamp(double freq, int sampleRate) { return std::clamp(freq, 10.0, FilterCeiling(sampleRate)); }

// Equal ratios in equal times: from 100 to 400 Hz, halfway is 200, not 250.
double Sweep(double from, double to, double x) { return from == to ? from : from * std::pow(to / from, x); }

}  // namespace

double FilterCeiling(int sampleRate) { return 0.45 * sampleRate; }

void OnePole::SetCutoff(double freq, int sampleRate) {
    // The share of the gap to the input closed at each sample: 1000 Hz at a rate of 22050 gives
    // about 0.25.
    a = float(1.0 - std::exp(-2.0 * pi * Clamp(freq, sampleRate) / sampleRate));
}

void BandPass::Set(double freq, double q, int sampleRate) {
    const double w = 2.0 * pi * Clamp(freq, sampleRate) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // The other feed-forward terms are 0 and -b0, which is why Process needs only this one.
    b0 = float(alpha / a0);
    a1 = float(-2.0 * std::cos(w) / a0);
    a2 = float((1.0 - alpha) / a0);
}

void Resonator::Set(double freq, double bandwidth, int sampleRate) {
    const double t = 1.0 / sampleRate;
    // The pole radius: a wider bandwidth brings it further below 1, and the ringing dies sooner.
    const double r = std::exp(-pi * bandwidth * t);
    c = float(-r * r);
    b = float(2.0 * r * std::cos(2.0 * pi * Clamp(freq, sampleRate) * t));
    // Makes the three coefficients add up to 1, which is what gives unity gain at 0 Hz.
    a = 1.0f - b - c;
}

Formants VowelFormants(char vowel) {
    switch (vowel) {
    case 'e': return {530, 1840, 2480};
    case 'i': return {280, 2250, 2950};
    case 'o': return {570, 840, 2410};
    case 'u': return {310, 870, 2240};
    default: return {730, 1090, 2440};
    }
}

void ApplyFilter(const FilterDef& def, int sampleRate, float* samples, size_t count) {
    if (count == 0) return;
    // Dividing by count - 1 puts the last sample at exactly 1; the lower bound avoids dividing by
    // zero for a single sample.
    const double span = double(std::max<size_t>(count - 1, 1));
    switch (def.kind) {
    case FilterKind::LowPass:
    case FilterKind::HighPass: {
        OnePole pole;
        const bool low = def.kind == FilterKind::LowPass;
        for (size_t i = 0; i < count; ++i) {
            // The first sample always tunes the filter; a steady one is never tuned again.
            if (i == 0 || (i % controlStep == 0 && def.freq != def.freqEnd))
                pole.SetCutoff(Sweep(def.freq, def.freqEnd, double(i) / span), sampleRate);
            samples[i] = low ? pole.LowPass(samples[i]) : pole.HighPass(samples[i]);
        }
        break;
    }
    case FilterKind::BandPass: {
        BandPass band;
        for (size_t i = 0; i < count; ++i) {
            if (i == 0 || (i % controlStep == 0 && def.freq != def.freqEnd))
                band.Set(Sweep(def.freq, def.freqEnd, double(i) / span), def.q, sampleRate);
            samples[i] = band.Process(samples[i]);
        }
        break;
    }
    case FilterKind::Formant: {
        // Three band-passes side by side, the upper formants quieter, as in a voice.
        const Formants a = VowelFormants(def.vowel), b = VowelFormants(def.vowelEnd);
        BandPass bands[3];
        static constexpr float gains[3] = {1.0f, 0.6f, 0.3f};
        static constexpr double qs[3] = {6.0, 9.0, 12.0};
        for (size_t i = 0; i < count; ++i) {
            if (i == 0 || (i % controlStep == 0 && def.vowel != def.vowelEnd)) {
                const double x = double(i) / span;
                // Formants glide linearly in Hz, unlike the other sweeps: from 'a' to 'i' the
                // first passes 505 halfway between 730 and 280.
                const double f[3] = {a.f1 + (b.f1 - a.f1) * x, a.f2 + (b.f2 - a.f2) * x, a.f3 + (b.f3 - a.f3) * x};
                for (int k = 0; k < 3; ++k) bands[k].Set(f[k] * def.shift, qs[k], sampleRate);
            }
            // Copied first, because all three bands need the unfiltered sample and the result
            // overwrites it.
            const float x = samples[i];
            samples[i] = 2.0f * (gains[0] * bands[0].Process(x) + gains[1] * bands[1].Process(x) + gains[2] * bands[2].Process(x));
        }
        break;
    }
    }
}

}  // namespace brv::synth
