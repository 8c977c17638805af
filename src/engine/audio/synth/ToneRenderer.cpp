/*
 * Turns one tone event into a single channel of samples. RenderTone advances a phase through 0 to
 * 1 once per period, reads the chosen wave from it, and scales each sample by the gain and by
 * EnvelopeAt before the finished buffer goes to the filters. Pitch points and vibrato add up in
 * semitones and then multiply the swept frequency as a ratio. Noise draws come from a generator
 * seeded by the event, so the same event gives the same draws.
 */
#include "engine/audio/synth/ToneRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "engine/audio/synth/Filters.h"

namespace brv::synth {
namespace {

constexpr double ln2Over12 = 0.05776226504666210911;  // ln 2 / 12: semitones to a log factor

// Softens the jump of a saw or square so high notes do not alias into grit.
double PolyBlep(double t, double dt) {
    // The correction reaches one step to either side of the wrap. At t = 0 it is -1, which lifts a
    // saw's -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Semitones(const std::vector<PitchPoint>& points, double t) {
    if (points.empty()) return 0.0;
    if (t <= points.front().time) return points.front().semitones;
    // Getting to point i means t is at or past point i - 1, so the two times differ and the
    // division cannot meet zero, even where points share a time.
    for (size_t i = 1; i < points.size(); ++i)
        if (t < points[i].time) {
            const PitchPoint& a = points[i - 1];
            const PitchPoint& b = points[i];
            return a.semitones + (b.semitones - a.semitones) * (t - a.time) / (b.time - a.time);
        }
    return points.back().semitones;
}

}  // namespace

double EnvelopeAt(const Envelope& env, double t, double duration) {
    // A floor under attack and release: no event starts or stops on a click.
    const double attack = std::max(env.attack, 0.0005);
    // A release longer than the event is cut to fit: 0.3 s in a 0.1 s event becomes 0.1 s, and the
    // fade then starts at 0, on top of the attack.
    const double release = std::min(std::max(env.release, 0.001), duration);
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + env.decay) {
        // With sustain 0.5, halfway through the decay x is 0.5 and the level 0.5 + 0.5 * 0.25 =
        // 0.625. A decay of zero never gets here, so it is not divided by.
        const double x = 1.0 - (t - attack) / env.decay;
        level = env.sustain + (1.0 - env.sustain) * x * x;
    } else {
        level = env.sustain;
    }
    const double releaseStart = duration - release;
    if (t > releaseStart) {
        const double y = 1.0 - std::min((t - releaseStart) / release, 1.0);
        level *= y * y;
    }
    return level;
}

void RenderTone(const ToneEvent& tone, int sampleRate, std::vector<float>& out) {
    const size_t count = size_t(std::llround(tone.duration * sampleRate));
    out.resize(count);
    const double dt = 1.0 / sampleRate;
    const double sweepTime = tone.sweepTime > 0.0 ? tone.sweepTime : tone.duration;
    const bool sweeps = tone.freqEnd != tone.freq && tone.freq > 0.0;
    const double logFrom = tone.freq > 0.0 ? std::log(tone.freq) : 0.0;
    // A target of zero or less has no logarithm; the exponential sweep then stays at its starting
    // pitch.
    const double logTo = tone.freqEnd > 0.0 ? std::log(tone.freqEnd) : logFrom;
    const double nyquist = 0.5 * sampleRate;
    // Most tones hold one pitch: no need to work it out every sample.
    const bool steady = !sweeps && tone.pitchEnv.empty() && tone.vibratoDepth <= 0.0;
    // The cap at half the sample rate keeps a step to 0.5 at most, so the phase wraps no more than
    // once per sample.
    const double steadyStep = std::min(tone.freq, nyquist) * dt;
    RandomGenerator random(tone.seed);
    double phase = 0.0, modPhase = 0.0;
    float held = random.Range(-1.0f, 1.0f);

    for (size_t n = 0; n < count; ++n) {
        const double t = double(n) * dt;
        double step = steadyStep;
        if (!steady) {
            const double x = sweeps ? std::min(t / sweepTime, 1.0) : 0.0;
            double semis = Semitones(tone.pitchEnv, t);
            if (tone.vibratoDepth > 0.0) semis += tone.vibratoDepth * std::sin(2.0 * pi * tone.vibratoRate * t);
            double freq;
            if (tone.linearSweep)
                freq = (tone.freq + (tone.freqEnd - tone.freq) * x) * (semis != 0.0 ? std::exp(semis * ln2Over12) : 1.0);
            else
                freq = std::exp(logFrom + (logTo - logFrom) * x + semis * ln2Over12);
            step = std::min(freq, nyquist) * dt;
        }

        double v;
        switch (tone.wave) {
        case Wave::Sine:
            if (tone.fmRatio > 0.0) {
                const double index = tone.fmIndex + (tone.fmIndexEnd - tone.fmIndex) * (t / tone.duration);
                v = std::sin(2.0 * pi * phase + index * std::sin(2.0 * pi * modPhase));
                // The modulator advances by a multiple of the carrier's step, so sweeps and
                // vibrato carry both along and the timbre keeps its ratio.
                modPhase += step * tone.fmRatio;
                modPhase -= std::floor(modPhase);
            } else {
                v = std::sin(2.0 * pi * phase);
            }
            break;
        case Wave::Square: {
            v = phase < tone.duty ? 1.0 : -1.0;
            v += PolyBlep(phase, step);
            // Moves the falling edge to zero so the same correction fits it: with duty 0.25, phase
            // 0.25 gives 1.0, which wraps to 0.
            double shifted = phase + 1.0 - tone.duty;
            shifted -= std::floor(shifted);
            v -= PolyBlep(shifted, step);
            break;
        }
        case Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, step); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::abs(phase - 0.5); break;
        default:
            // Noise: white, or held for a period of `freq` for the crunchy, pitched kind.
            if (tone.freq <= 0.0) {
                held = random.Range(-1.0f, 1.0f);
            }
            v = held;
            break;
        }
        phase += step;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (tone.wave == Wave::Noise) held = random.Range(-1.0f, 1.0f);
        }
        out[n] = float(v * tone.gain * EnvelopeAt(tone.env, t, tone.duration));
    }
    // Filters see the signal after its envelope, and the buffer keeps its length, so their ringing
    // ends with the event.
    for (const FilterDef& filter : tone.filters) ApplyFilter(filter, sampleRate, out.data(), out.size());
}

}  // namespace brv::synth
