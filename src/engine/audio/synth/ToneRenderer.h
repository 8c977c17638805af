#pragma once
// One tone event to samples: oscillator, pitch sweep and envelope, vibrato, fm, then the
// event's own filters.
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace brv::synth {

// Replaces `out` with the event's samples, from its own start (its start time is the
// caller's business).
void RenderTone(const ToneEvent& tone, int sampleRate, std::vector<float>& out);

// Level of the envelope `t` seconds into an event of `duration` seconds.
double EnvelopeAt(const Envelope& env, double t, double duration);

}  // namespace brv::synth
