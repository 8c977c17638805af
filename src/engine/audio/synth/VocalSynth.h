#pragma once
// A small formant voice. Text becomes a chain of phone-like segments (vowels with their
// formants, nasals, liquids, hisses, stops) by a few spelling rules; the segments drive a
// pulse source through a cascade of resonators, with noise for breath and hisses, and the
// pitch follows a speech contour: falling through a statement, lifted on stressed
// syllables, higher for "!", rising at "?". It says nothing in particular, but each line
// has its own rhythm and tune, and the same text always sounds the same.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace brv::synth {

struct Formants {
    double f1 = 500.0, f2 = 1500.0, f3 = 2500.0;
};

struct SpeechSegment {
    double duration = 0.05;  // seconds
    Formants from, to;       // Hz for an average speaker; `to` is reached at the end
    bool ownFormants = false;  // false: it takes its neighbours' formants
    double voice = 0.0;        // level of the pulse source
    double aspiration = 0.0;   // noise through the vocal tract (h, after p t k)
    double frication = 0.0;    // noise through its own band (s, sh, f)
    double fricFreq = 4000.0;
    double fricQ = 1.0;
};

struct PitchAnchor {
    double time = 0.0;    // seconds
    double factor = 1.0;  // times the speaker's pitch
};

struct SpeechPlan {
    std::vector<SpeechSegment> segments;
    std::vector<PitchAnchor> pitch;  // empty: a steady pitch (singing)
    double length = 0.0;
};

// No segments when the text has no letters.
SpeechPlan PlanSpeech(std::string_view text, const VoiceStyle& style, uint64_t seed);
// Appends plan.length seconds of speech to `out`.
void RenderSpeech(const SpeechPlan& plan, const VoiceStyle& style, int sampleRate, uint64_t seed,
                  std::vector<float>& out);

}  // namespace brv::synth
