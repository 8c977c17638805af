#pragma once
// Checks a recipe's JSON and expands it into a Recipe (see SoundSynth.h for the format).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/synth/Recipe.h"
#include "engine/audio/synth/RecipeFields.h"

namespace brv::synth {

// nullopt and a message naming the offending field when the recipe is refused.
std::optional<Recipe> ParseRecipe(const nlohmann::json& recipe, std::string* error);

// Shared with the music generator: the fields that say how a tone sounds (wave, envelope,
// filters, vibrato, duty, fm, pitch envelope), not when or at which pitch. The envelope
// starts from the one already in `tone`, so callers choose its defaults.
void ReadInstrument(RecipeFields& fields, ToneEvent& tone);

// The recipe as text without its comments: what its seed and its cache key come from, so
// rewording a comment changes neither the sound nor the cached render.
std::string CanonicalText(const nlohmann::json& recipe);

// A well-mixed seed for the n-th user of a recipe's seed.
uint64_t MixSeed(uint64_t seed, uint64_t salt);
// FNV-1a, 64 bits: stable across runs and platforms.
uint64_t HashText(std::string_view text, uint64_t basis = 0xcbf29ce484222325ull);

// Longest sound a recipe may make, and the most events it may expand into.
inline constexpr double maxSeconds = 60.0;
inline constexpr size_t maxEvents = 20000;

}  // namespace brv::synth
