/*
 * Mixes a parsed recipe into one float buffer and turns that into 16-bit samples. The JSON
 * overload only parses and hands on to the Recipe overload, which sizes the buffer, adds tones and
 * speech at their start times, runs the effects over the whole mix, removes the offset, then
 * folds, cuts or trims the end. Scaling to the peak comes last, so the float mix may go beyond
 * full range before it. A count of renders per thread is the only state kept between calls.
 */
#include "engine/audio/synth/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/synth/Effects.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/ToneRenderer.h"
#include "engine/audio/synth/VocalSynth.h"

namespace brv {
namespace {

using namespace synth;

// Rounds the start to the nearest sample (0.5 s at 22050 is 11025) and drops whatever would run
// past the end, so the mix keeps its length.
void AddAt(std::vector<float>& mix, const std::vector<float>& part, double start, int sampleRate) {
    const size_t offset = size_t(std::llround(start * sampleRate));
    if (offset >= mix.size()) return;
    const size_t count = std::min(part.size(), mix.size() - offset);
    for (size_t i = 0; i < count; ++i) mix[offset + i] += part[i];
}

// At 22050 the edge is 110 samples: the last is multiplied by 0 and the one 109 before it by
// 109/110, so the clip ends on exact zero.
void FadeOut(std::vector<float>& mix, int sampleRate) {
    const size_t edge = std::min(mix.size(), size_t(0.005 * sampleRate));
    for (size_t i = 0; i < edge; ++i) mix[mix.size() - 1 - i] *= float(i) / float(edge);
}

thread_local size_t rendersOnThisThread = 0;

}  // namespace

size_t SoundSynth::RendersOnThisThread() { return rendersOnThisThread; }

std::optional<Recipe> SoundSynth::Parse(const nlohmann::json& recipe, std::string* error) {
    return ParseRecipe(recipe, error);
}

bool SoundSynth::Render(const nlohmann::json& recipe, SoundBuffer& out, std::string* error) {
    // Cleared before parsing, so a refused recipe leaves no samples from an earlier render.
    out.samples.clear();
    const std::optional<Recipe> parsed = Parse(recipe, error);
    return parsed && Render(*parsed, out, error);
}

bool SoundSynth::Render(const Recipe& recipe, SoundBuffer& out, std::string* error) {
    ++rendersOnThisThread;
    const int rate = recipe.sampleRate;
    out.sampleRate = rate;
    out.samples.clear();

    double end = 0.0;
    for (const ToneEvent& t : recipe.tones) end = std::max(end, t.start + t.duration);
    for (const SpeechEvent& s : recipe.speech) end = std::max(end, s.start + s.length);
    double tail = 0.0;
    // Effects run one after another, each on the output of the one before, so their tails add up.
    for (const EffectDef& e : recipe.effects) tail += EffectTail(e);
    const double length = std::max(end, recipe.duration) + tail;
    std::vector<float> mix(size_t(std::ceil(length * rate)) + 1, 0.0f);

    std::vector<float> part;
    for (const ToneEvent& t : recipe.tones) {
        RenderTone(t, rate, part);
        AddAt(mix, part, t.start, rate);
    }
    for (const SpeechEvent& s : recipe.speech) {
        part.clear();
        RenderSpeech(PlanSpeech(s.text, s.style, s.seed), s.style, rate, s.seed, part);
        for (float& v : part) v *= float(s.gain);
        for (const FilterDef& f : s.filters) ApplyFilter(f, rate, part.data(), part.size());
        AddAt(mix, part, s.start, rate);
    }
    for (const EffectDef& e : recipe.effects) ApplyEffect(e, rate, mix);

    // No offset below what a speaker can play: noise held at low rates and echoes of it
    // would otherwise push the whole clip off centre.
    FilterDef dcBlock;
    dcBlock.kind = FilterKind::HighPass;
    dcBlock.freq = dcBlock.freqEnd = 20.0;
    ApplyFilter(dcBlock, rate, mix.data(), mix.size());

    if (recipe.loop) {
        // Fold whatever sounds past the loop's end onto its start: tails of the last notes
        // and of the reverb then ring on into the next time round, with no seam.
        const size_t loopLength = size_t(std::llround(recipe.duration * rate));
        // The duration must come to at least one sample, as the modulo divides by loopLength. The
        // modulo also lets a tail longer than the loop wrap round several times.
        for (size_t i = loopLength; i < mix.size(); ++i) mix[i % loopLength] += mix[i];
        mix.resize(loopLength);
    } else if (recipe.duration > 0.0) {
        mix.resize(size_t(std::llround(recipe.duration * rate)));
        FadeOut(mix, rate);
    }

    // Measured after the fold, since overlapping tails can raise the peak.
    float peak = 0.0f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    if (!(peak > 1e-6f)) {
        if (error) *error = "the recipe renders silence";
        return false;
    }
    if (!recipe.loop && recipe.duration <= 0.0) {
        // Drop the near-silent end of a ringing tail.
        const float floor = peak * 0.0005f;
        // Stops at the last sample not below the floor, then keeps 2 ms more (44 samples at 22050)
        // for the fade to work on.
        size_t last = mix.size();
        while (last > 1 && std::abs(mix[last - 1]) < floor) --last;
        mix.resize(std::min(mix.size(), last + size_t(0.002 * rate)));
        FadeOut(mix, rate);
    }
    // With level 0.8 the peak lands on 26214.
    const float scale = float(recipe.level) * 32767.0f / peak;
    out.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out.samples[i] = int16_t(std::clamp(std::lrint(mix[i] * scale), -32767l, 32767l));
    return true;
}

}  // namespace brv
