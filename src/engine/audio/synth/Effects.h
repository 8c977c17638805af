#pragma once
// Effects on a whole mix: filters, echo, a small room reverb, and drive.
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace brv::synth {

// The mix must already hold room for the effect's tail (see EffectTail).
void ApplyEffect(const EffectDef& effect, int sampleRate, std::vector<float>& mix);

// Seconds the effect goes on sounding after its input stops.
double EffectTail(const EffectDef& effect);

}  // namespace brv::synth
