/*
 * Applies one effect in place to a finished mix. Echo and Reverb build a separate wet signal and
 * add it to the dry one, while Drive and the filter replace the samples. No effect lengthens the
 * buffer, so a tail that does not fit is cut off.
 */
#include "engine/audio/synth/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/Filters.h"

namespace brv::synth {
namespace {

constexpr double maxTail = 4.0;

// Freeverb's delay lengths at 44.1 kHz, scaled to the rate and the room.
constexpr int combLengths[4] = {1557, 1617, 1491, 1422};
constexpr int allpassLengths[2] = {556, 441};

// For a room from 0 to 1 this gives 0.7 to 0.97, staying below 1 so that the combs die away.
double CombFeedback(double room) { return 0.7 + 0.27 * room; }
double RoomScale(double room) { return 0.5 + 0.5 * room; }

void Echo(const EffectDef& e, int sampleRate, std::vector<float>& mix) {
    const size_t delay = std::max<size_t>(1, size_t(std::llround(e.delay * sampleRate)));
    std::vector<float> wet(mix.size(), 0.0f);
    // Reading earlier wet samples makes the repeats. With a delay of 100 samples and feedback 0.5,
    // a single 1 at the start returns as 1 at 100, 0.5 at 200 and 0.25 at 300.
    for (size_t i = delay; i < mix.size(); ++i) wet[i] = mix[i - delay] + float(e.feedback) * wet[i - delay];
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += float(e.mix) * wet[i];
}

void Reverb(const EffectDef& e, int sampleRate, std::vector<float>& mix) {
    const double scale = double(sampleRate) / 44100.0;
    const float feedback = float(CombFeedback(e.room));
    const float damp = float(e.damp * 0.6);
    std::vector<float> wet(mix.size(), 0.0f);
    // The four combs run side by side on the dry mix and add up in wet; the 0.25 at the end evens
    // out their sum.
    for (int c = 0; c < 4; ++c) {
        const size_t length = std::max<size_t>(1, size_t(combLengths[c] * scale * RoomScale(e.room)));
        std::vector<float> line(length, 0.0f);
        float store = 0.0f;
        size_t pos = 0;
        for (size_t i = 0; i < mix.size(); ++i) {
            const float out = line[pos];
            // A low-pass inside the loop: each pass loses more treble than bass, and more so as
            // damp grows.
            store = out * (1.0f - damp) + store * damp;
            line[pos] = mix[i] + store * feedback;
            wet[i] += out;
            if (++pos == length) pos = 0;
        }
    }
    // These run one after the other on the combs' sum to smear its echoes. Their lengths follow
    // the sample rate but not the room.
    for (int a = 0; a < 2; ++a) {
        const size_t length = std::max<size_t>(1, size_t(allpassLengths[a] * scale));
        std::vector<float> line(length, 0.0f);
        size_t pos = 0;
        for (size_t i = 0; i < mix.size(); ++i) {
            const float buffered = line[pos];
            const float in = wet[i];
            line[pos] = in + buffered * 0.5f;
            wet[i] = buffered - in;
            if (++pos == length) pos = 0;
        }
    }
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += float(e.mix) * 0.25f * wet[i];
}

void Drive(const EffectDef& e, std::vector<float>& mix) {
    // On the mix scaled to a peak of 1, so the drive means the same whatever the gains.
    float peak = 0.0f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    const float drive = float(e.drive);
    // Undoes the curve at the top, so a sample at the peak comes out at the peak while quieter
    // ones are raised.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : mix) v = std::tanh(drive * v / peak) * norm * peak;
}

}  // namespace

void ApplyEffect(const EffectDef& effect, int sampleRate, std::vector<float>& mix) {
    switch (effect.kind) {
    case EffectKind::Filter: ApplyFilter(effect.filter, sampleRate, mix.data(), mix.size()); break;
    case EffectKind::Echo: Echo(effect, sampleRate, mix); break;
    case EffectKind::Reverb: Reverb(effect, sampleRate, mix); break;
    case EffectKind::Drive: Drive(effect, mix); break;
    }
}

double EffectTail(const EffectDef& effect) {
    switch (effect.kind) {
    case EffectKind::Echo:
        if (effect.feedback <= 0.0) return effect.delay;
        // Counts the repeats until the level is a thousandth. Feedback 0.5 needs about 10, so a
        // delay of 0.3 seconds gives 0.3 * 11, about 3.3 seconds.
        return std::min(maxTail, effect.delay * (1.0 + std::log(0.001) / std::log(effect.feedback)));
    case EffectKind::Reverb: {
        // Time for the longest comb to fall 60 dB.
        const double delay = combLengths[1] / 44100.0 * RoomScale(effect.room);
        // Each pass multiplies the level by the feedback, and 60 dB is three powers of ten. Room
        // 0.5 has feedback 0.835, about 38 passes of 0.0275 seconds, so roughly 1.05 seconds.
        return std::min(maxTail, delay * -3.0 / std::log10(CombFeedback(effect.room)));
    }
    default: return 0.0;
    }
}

}  // namespace brv::synth
