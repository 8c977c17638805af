#pragma once
// Expands a "music" part into notes: a drone, a pad of chords, a bass line, a melody made up
// from the part's seed, drums from step patterns, and water drips. Everything fits inside
// bars x beatsPerBar beats, so a recipe that loops at that length joins up cleanly.
#include <cstdint>
#include <vector>

#include "engine/audio/synth/Recipe.h"
#include "engine/audio/synth/RecipeFields.h"

namespace brv::synth {

// Reads the music fields of `fields` (not start and gain, which the caller owns) and
// appends the events, timed from the part's start. Throws RecipeError.
void ExpandMusic(RecipeFields& fields, uint64_t seed, std::vector<ToneEvent>& out);

}  // namespace brv::synth
