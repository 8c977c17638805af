// Speech segments to samples: a glottal pulse source and noise through a resonator cascade.
#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/VocalSynth.h"

namespace brv::synth {
namespace {


// Rosenberg's glottal pulse over one period: opening, closing, then closed. Read from a
// table: a cosine a sample was the voice's largest cost.
class GlottalTable {
public:
    GlottalTable() {
        constexpr double open = 0.4, close = 0.16;
        for (int i = 0; i <= size; ++i) {
            const double phase = double(i) / size;
            double flow = 0.0;
            if (phase < open) flow = 0.5 * (1.0 - std::cos(pi * phase / open));
            else if (phase < open + close) flow = std::cos(0.5 * pi * (phase - open) / close);
            table[i] = flow;
        }
    }
    double operator()(double phase) const {
        const double x = phase * size;
        const int i = std::min(int(x), size - 1);
        return table[i] + (table[i + 1] - table[i]) * (x - i);
    }

private:
    static constexpr int size = 1024;
    double table[size + 1];
};

const GlottalTable glottalFlow;

double PitchAt(const std::vector<PitchAnchor>& anchors, double t) {
    if (anchors.empty()) return 1.0;
    if (t <= anchors.front().time) return anchors.front().factor;
    if (t >= anchors.back().time) return anchors.back().factor;
    auto it = std::upper_bound(anchors.begin(), anchors.end(), t,
                               [](double v, const PitchAnchor& a) { return v < a.time; });
    const PitchAnchor& b = *it;
    const PitchAnchor& a = *(it - 1);
    const double x = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0;
    // Smoothstep between anchors: no corners in the tune.
    const double s = x * x * (3.0 - 2.0 * x);
    return a.factor + (b.factor - a.factor) * s;
}

}  // namespace

void RenderSpeech(const SpeechPlan& plan, const VoiceStyle& style, int sampleRate, uint64_t seed,
                  std::vector<float>& out) {
    const size_t total = size_t(std::llround(plan.length * sampleRate));
    out.reserve(out.size() + total);
    RandomGenerator random(seed ^ 0x5157ull);
    const double dt = 1.0 / sampleRate;
    auto smoothing = [&](double seconds) { return float(1.0 - std::exp(-dt / seconds)); };
    const float formantGlide = smoothing(0.014), voiceGlide = smoothing(0.007), noiseGlide = smoothing(0.004);

    Resonator tract[4];
    BandPass hiss;
    static constexpr double bandwidths[4] = {70.0, 95.0, 150.0, 250.0};
    double formants[3] = {plan.segments.empty() ? 500.0 : plan.segments[0].from.f1,
                          plan.segments.empty() ? 1500.0 : plan.segments[0].from.f2,
                          plan.segments.empty() ? 2500.0 : plan.segments[0].from.f3};
    float voice = 0.0f, aspiration = 0.0f, frication = 0.0f;
    double fricFreq = 4000.0, fricQ = 1.0;
    hiss.Set(fricFreq, fricQ, sampleRate);
    tract[3].Set(3500.0 * style.formant, bandwidths[3], sampleRate);

    double phase = 0.0, previousFlow = 0.0;
    float previousTract = 0.0f;
    double periodJitter = 1.0, periodShimmer = 1.0;
    double drift = 0.0;  // slow wander of the pitch, as a real voice never holds still
    size_t segment = 0;
    double segmentStart = 0.0;
    for (size_t n = 0; n < total; ++n) {
        const double t = double(n) * dt;
        while (segment + 1 < plan.segments.size() && t >= segmentStart + plan.segments[segment].duration) {
            segmentStart += plan.segments[segment].duration;
            ++segment;
        }
        const SpeechSegment& s = plan.segments[segment];
        const double x = std::clamp((t - segmentStart) / s.duration, 0.0, 1.0);

        const double target[3] = {s.from.f1 + (s.to.f1 - s.from.f1) * x, s.from.f2 + (s.to.f2 - s.from.f2) * x,
                                  s.from.f3 + (s.to.f3 - s.from.f3) * x};
        for (int k = 0; k < 3; ++k) formants[k] += (target[k] * style.formant - formants[k]) * formantGlide;
        voice += (float(s.voice) - voice) * voiceGlide;
        aspiration += (float(s.aspiration) - aspiration) * noiseGlide;
        frication += (float(s.frication) - frication) * noiseGlide;
        if (n % 16 == 0) {
            for (int k = 0; k < 3; ++k) tract[k].Set(formants[k], bandwidths[k], sampleRate);
            if (s.frication > 0.0 && (s.fricFreq != fricFreq || s.fricQ != fricQ)) {
                fricFreq = s.fricFreq;
                fricQ = s.fricQ;
                hiss.Set(std::min(fricFreq, FilterCeiling(sampleRate)), fricQ, sampleRate);
            }
            drift += (random.Range(-1.0f, 1.0f) * 0.012 - drift * 0.04);
        }

        double pitch = style.pitch * PitchAt(plan.pitch, t) * (1.0 + drift);
        if (style.vibrato > 0.0) pitch *= std::exp2(style.vibrato * std::sin(2.0 * pi * 5.5 * t) / 12.0);
        pitch *= periodJitter;
        phase += pitch * dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Roughness: each period a little off in length and strength.
            periodJitter = 1.0 + style.rasp * 0.04 * random.Range(-1.0f, 1.0f);
            periodShimmer = 1.0 + style.rasp * 0.35 * random.Range(-1.0f, 1.0f);
        }
        const double flow = glottalFlow(phase);
        // The flow's slope is what radiates from the lips; scaled by the period so low and
        // high voices come out about as loud.
        const double pulse = (flow - previousFlow) * (sampleRate / pitch) * 0.25 * periodShimmer;
        previousFlow = flow;

        const float noise = random.Range(-1.0f, 1.0f);
        const float breath = float(style.breath) * voice * noise * float(0.5 + 0.5 * flow);
        float source = voice * float(pulse) + breath + aspiration * noise * 0.6f;
        for (Resonator& r : tract) source = r.Process(source);
        // A lift of the highs, or the cascade sounds as if spoken through a pillow.
        const float bright = source - 0.8f * previousTract;
        previousTract = source;
        const float hissed = hiss.Process(noise) * frication * 2.5f;
        out.push_back(bright * 0.6f + hissed);
    }
    // Soft edges: speech never starts or stops on a click.
    const size_t edge = std::min<size_t>(size_t(0.004 * sampleRate), total / 2);
    float* first = out.data() + (out.size() - total);
    for (size_t i = 0; i < edge; ++i) {
        const float g = float(i) / float(edge);
        first[i] *= g;
        first[total - 1 - i] *= g;
    }
}

}  // namespace brv::synth
