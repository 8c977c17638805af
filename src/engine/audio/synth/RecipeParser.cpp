/*
 * Turns one recipe's JSON into a flat list of tone and speech events plus a chain of effects.
 * ParseRecipe reads the global fields, then walks the parts through ParseParts and ParsePart to
 * one parser for each part type. Groups recurse back into ParseParts with a Placement that gathers
 * start, gain, pitch factor and filters, so nothing of the nesting is left in the result. The
 * parsers share a Context that holds the recipe being filled and a counter from which seeds are
 * drawn, so the order of the walk decides which seed each event gets. Refusals travel as
 * RecipeError and are caught in ParseRecipe.
 */
#include "engine/audio/synth/RecipeParser.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Random.h"
#include "engine/audio/synth/MusicGenerator.h"
#include "engine/audio/synth/Notes.h"
#include "engine/audio/synth/VocalSynth.h"

namespace brv::synth {

// One output of the splitmix64 generator: the result equals the (salt + 1)-th number of a stream
// started at `seed`. Counting from 1 keeps seed 0 with salt 0 from staying 0 through the shifts
// and products. Every step can be undone in 64-bit wrapping arithmetic, so two different salts
// never give the same result for one seed.
uint64_t MixSeed(uint64_t seed, uint64_t salt) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Empty text returns `basis` unchanged. Passing an earlier hash as the basis continues it, so
// hashing "ab" equals hashing "b" on top of the hash of "a".
uint64_t HashText(std::string_view text, uint64_t basis) {
    uint64_t h = basis;
    // Bytes are taken as unsigned: a signed char above 127 would be sign-extended and flip the
    // upper bits of h, giving another hash on platforms where char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

namespace {

// Erases the key at every depth, in arrays too, and does nothing where it is absent. The erase
// comes before the loop because it would invalidate an iterator standing on that entry.
void StripComments(nlohmann::json& node) {
    if (node.is_object()) {
        node.erase("comment");
        for (auto& [key, value] : node.items()) StripComments(value);
    } else if (node.is_array()) {
        for (nlohmann::json& value : node) StripComments(value);
    }
}

}  // namespace

// Works on a copy, since the caller's recipe must keep its comments. Objects keep their keys
// sorted and dump writes no extra spaces, so reordering fields or reindenting gives the same text.
// Writing 1.0 in place of 1 does change it.
std::string CanonicalText(const nlohmann::json& recipe) {
    nlohmann::json copy = recipe;
    StripComments(copy);
    return copy.dump();
}

namespace {

// Limits in Hz for a frequency as the recipe writes it. A group's transpose is multiplied in
// later, in Place or ParseVoice.
constexpr double minFreq = 1.0;
constexpr double maxFreq = 20000.0;

// What an enclosing group does to the parts inside it.
struct Placement {
    double start = 0.0;
    double gain = 1.0;
    double pitch = 1.0;  // frequency factor
    // Innermost group first: ParseGroup puts its own filters ahead of the inherited ones, and an
    // event's own filters go ahead of all of these.
    std::vector<FilterDef> filters;
};

// Lives for one ParseRecipe call. Each tone, spoken line, group and music part draws one salt from
// the counter, so with a fixed recipe seed, a part added at the end leaves the earlier events'
// seeds alone, while one added in front shifts them.
struct Context {
    Recipe& recipe;
    uint64_t nextSalt = 0;
    uint64_t NextSeed() { return MixSeed(recipe.seed, nextSalt++); }
    // Runs after each added event, so a runaway expansion stops one event past the limit. Two
    // nested groups of 1000 repeats would otherwise build a million events before being refused.
    void CheckCount() const {
        if (recipe.tones.size() + recipe.speech.size() > maxEvents)
            throw RecipeError("recipe expands into more than " + std::to_string(maxEvents) + " events");
    }
};

// Accepts Hz under one key or a note name under the other, but not both. With neither, a required
// pitch is refused and an optional one gets `fallback`, which is not held to the Hz limits.
double ReadFrequencyOrNote(RecipeFields& f, std::string_view freqKey, std::string_view noteKey, bool required,
                           double fallback) {
    const bool hasFreq = f.Has(freqKey), hasNote = f.Has(noteKey);
    if (hasFreq && hasNote) f.Fail(noteKey, "cannot be given together with " + std::string(freqKey));
    if (hasFreq) return f.Number(freqKey, minFreq, maxFreq);
    if (hasNote) {
        const std::string name = f.Text(noteKey);
        const std::optional<int> midi = NoteNumber(name);
        // The dereference below relies on Fail not returning.
        if (!midi) f.Fail(noteKey, "'" + name + "' is not a note name (like A4, C#3, Bb2)");
        return NoteFrequency(*midi);
    }
    if (required) f.Fail(freqKey, "is missing (give " + std::string(freqKey) + " in Hz or " + std::string(noteKey) + ")");
    return fallback;
}

// Takes the defaults by value and replaces just the fields that are given: an "env" with only an
// attack keeps the caller's decay, sustain and release.
Envelope ReadEnvelope(RecipeFields& parent, Envelope env) {
    const nlohmann::json* value = parent.Object("env", false);
    if (!value) return env;
    RecipeFields f(*value, parent.PathOf("env"));
    env.attack = f.Number("attack", 0.0, maxSeconds, env.attack);
    env.decay = f.Number("decay", 0.0, maxSeconds, env.decay);
    env.sustain = f.Number("sustain", 0.0, 1.0, env.sustain);
    env.release = f.Number("release", 0.0, maxSeconds, env.release);
    f.Done();
    return env;
}

// A fallback of 0 makes the vowel required, because the early return is then skipped and the key
// is read regardless.
char ReadVowel(RecipeFields& f, std::string_view key, char fallback) {
    if (!f.Has(key) && fallback) return fallback;
    const std::string v = f.Text(key);
    if (v.size() != 1 || std::string_view("aeiou").find(v[0]) == std::string_view::npos)
        f.Fail(key, "must be one of a, e, i, o, u, got '" + v + "'");
    return v[0];
}

// Opens its own RecipeFields on the value, so it serves both the filters of a part and the filter
// kinds of the effects list.
FilterDef ReadFilter(const nlohmann::json& value, const std::string& path) {
    RecipeFields f(value, path);
    FilterDef def;
    // Choice answers with the position in this list, so the names and the case numbers below must
    // be changed together.
    const int type = f.Choice("type", {"lowpass", "highpass", "bandpass", "formant"}, -1);
    switch (type) {
    case 0:
    case 1:
        def.kind = type == 0 ? FilterKind::LowPass : FilterKind::HighPass;
        def.freq = f.Number("cutoff", 10.0, maxFreq);
        // The end value defaults to the start value, here and for the band-pass and the vowel, so
        // a filter without one stays put: a cutoff of 800 alone gives 800 to 800.
        def.freqEnd = f.Number("cutoffEnd", 10.0, maxFreq, def.freq);
        break;
    case 2:
        def.kind = FilterKind::BandPass;
        def.freq = f.Number("freq", 10.0, maxFreq);
        def.freqEnd = f.Number("freqEnd", 10.0, maxFreq, def.freq);
        def.q = f.Number("q", 0.1, 50.0, 1.0);
        break;
    default:
        def.kind = FilterKind::Formant;
        def.vowel = ReadVowel(f, "vowel", 0);
        def.vowelEnd = ReadVowel(f, "vowelEnd", def.vowel);
        def.shift = f.Number("shift", 0.5, 2.0, 1.0);
        break;
    }
    f.Done();
    return def;
}

std::vector<FilterDef> ReadFilters(RecipeFields& parent) {
    std::vector<FilterDef> filters;
    const nlohmann::json* list = parent.Array("filters", false);
    if (!list) return filters;
    for (size_t i = 0; i < list->size(); ++i)
        filters.push_back(ReadFilter((*list)[i], parent.PathOf("filters") + "[" + std::to_string(i) + "]"));
    return filters;
}

// Notes of a chord or arpeggio as frequencies: names, or semitones above "root".
std::vector<double> ReadNotes(RecipeFields& f) {
    const nlohmann::json& notes = *f.Array("notes", true);
    if (notes.empty()) f.Fail("notes", "must hold at least one note");
    // Optional, to tell a missing root from note number 0, and a double so that fractions of a
    // semitone can be added: root 60 with an entry of 3.5 gives note 63.5.
    std::optional<double> rootMidi;
    if (f.Has("root")) {
        const std::string name = f.Text("root");
        const std::optional<int> midi = NoteNumber(name);
        if (!midi) f.Fail("root", "'" + name + "' is not a note name (like A4, C#3, Bb2)");
        rootMidi = *midi;
    }
    std::vector<double> freqs;
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string path = f.PathOf("notes") + "[" + std::to_string(i) + "]";
        const nlohmann::json& n = notes[i];
        // Names and semitones may be mixed in one list. Only the numeric entries need the root.
        if (n.is_string()) {
            const std::optional<int> midi = NoteNumber(n.get<std::string>());
            if (!midi) throw RecipeError(path + " '" + n.get<std::string>() + "' is not a note name");
            freqs.push_back(NoteFrequency(*midi));
        } else {
            const double semis = NumberValue(n, path, -48.0, 48.0);
            if (!rootMidi) throw RecipeError(path + " is in semitones, so the part needs a root note");
            freqs.push_back(NoteFrequency(*rootMidi + semis));
        }
    }
    return freqs;
}

// The end pitch of a sweep as a factor of the start: freqEnd/noteEnd for a tone, "bend"
// (semitones) anywhere.
void ReadSweep(RecipeFields& f, ToneEvent& tone, bool allowAbsolute) {
    // Needs tone.freq to be set already, as a bend is relative to it. Chords and arpeggios pass
    // false for allowAbsolute, since one fixed end pitch cannot serve several notes.
    const bool absolute = allowAbsolute && (f.Has("freqEnd") || f.Has("noteEnd"));
    if (absolute && f.Has("bend")) f.Fail("bend", "cannot be given together with freqEnd or noteEnd");
    // A bend of -12 takes 440 Hz to 220 Hz. With no sweep field at all the bend is 0, its factor
    // is 1 and the end pitch equals the start.
    if (absolute)
        tone.freqEnd = ReadFrequencyOrNote(f, "freqEnd", "noteEnd", true, tone.freq);
    else
        tone.freqEnd = tone.freq * std::exp2(f.Number("bend", -96.0, 96.0, 0.0) / 12.0);
    tone.linearSweep = f.Choice("sweep", {"exp", "linear"}, 0) == 1;
    tone.sweepTime = f.Number("sweepTime", 0.0, maxSeconds, 0.0);
}

// The last step for every tone, whether from a tone, chord, arpeggio or music part: it turns
// values relative to the enclosing group into final ones. Both pitches take the same factor, so a
// sweep keeps its interval when transposed.
void Place(ToneEvent tone, const Placement& at, Context& ctx) {
    tone.start += at.start;
    tone.gain *= at.gain;
    tone.freq *= at.pitch;
    tone.freqEnd *= at.pitch;
    tone.filters.insert(tone.filters.end(), at.filters.begin(), at.filters.end());
    if (tone.start + tone.duration > maxSeconds)
        throw RecipeError("an event ends at " + std::to_string(tone.start + tone.duration) + " s, past the " +
                          std::to_string(int(maxSeconds)) + " s limit");
    // Overwrites a seed the event may already carry, so tones copied from one template still get
    // different seeds.
    tone.seed = ctx.NextSeed();
    ctx.recipe.tones.push_back(std::move(tone));
    ctx.CheckCount();
}

// Declared ahead because ParseGroup calls it and it leads back to ParseGroup through ParsePart.
void ParseParts(const nlohmann::json& list, const std::string& path, const Placement& at, Context& ctx);

void ParseTone(RecipeFields& f, const Placement& at, Context& ctx) {
    ToneEvent tone;
    ReadInstrument(f, tone);
    tone.start = f.Number("start", 0.0, maxSeconds, 0.0);
    tone.gain = f.Number("gain", 0.0, 16.0, 1.0);
    tone.duration = f.Number("duration", 0.001, maxSeconds);
    // Noise may go without a pitch and then keeps 0. Every other wave must give one.
    tone.freq = ReadFrequencyOrNote(f, "freq", "note", tone.wave != Wave::Noise, 0.0);
    // A bend multiplies the start pitch, so from 0 it would stay at 0 and be lost silently. The
    // exact comparison works because a frequency given in Hz is at least 1.
    if (tone.wave == Wave::Noise && tone.freq == 0.0 && (f.Has("freqEnd") || f.Has("noteEnd") || f.Has("bend")))
        f.Fail("freq", "is needed for a noise sweep (the noise's sample rate sweeps)");
    ReadSweep(f, tone, true);
    f.Done();
    Place(std::move(tone), at, ctx);
}

// Reads the shared sound once into a template and places one copy of it per note. With start 1 and
// strum 0.05, three notes begin at 1.00, 1.05 and 1.10 s.
void ParseChord(RecipeFields& f, const Placement& at, Context& ctx) {
    ToneEvent base;
    ReadInstrument(f, base);
    if (base.wave == Wave::Noise) f.Fail("wave", "noise has no notes to make a chord of");
    const double start = f.Number("start", 0.0, maxSeconds, 0.0);
    base.gain = f.Number("gain", 0.0, 16.0, 1.0);
    base.duration = f.Number("duration", 0.001, maxSeconds);
    const double strum = f.Number("strum", 0.0, 10.0, 0.0);
    const std::vector<double> freqs = ReadNotes(f);
    // At a pitch of 1, ReadSweep leaves a pure ratio in freqEnd, which the loop multiplies by each
    // note's own frequency. A bend of 12 makes it 2.
    base.freq = 1.0;
    ReadSweep(f, base, false);
    f.Done();
    for (size_t i = 0; i < freqs.size(); ++i) {
        ToneEvent tone = base;
        tone.start = start + strum * double(i);
        tone.freq = freqs[i];
        tone.freqEnd = freqs[i] * base.freqEnd;
        // Dividing by the square root keeps the summed power of the notes near that of a single
        // one: four notes each get half the gain.
        tone.gain = base.gain / std::sqrt(double(freqs.size()));
        Place(std::move(tone), at, ctx);
    }
}

void ParseArpeggio(RecipeFields& f, const Placement& at, Context& ctx) {
    ToneEvent base;
    ReadInstrument(f, base);
    if (base.wave == Wave::Noise) f.Fail("wave", "noise has no notes to make an arpeggio of");
    const double start = f.Number("start", 0.0, maxSeconds, 0.0);
    base.gain = f.Number("gain", 0.0, 16.0, 1.0);
    const double step = f.Number("step", 0.005, 10.0);
    // Defaults to the step, so each note ends where the next begins. A longer value makes them
    // overlap.
    base.duration = f.Number("noteDuration", 0.001, maxSeconds, step);
    const long long repeat = f.Integer("repeat", 1, 256, 1);
    const int pattern = f.Choice("pattern", {"up", "down", "updown"}, 0);
    const double fade = f.Number("fade", 0.0, 1.0, 0.0);  // gain lost by the last note
    std::vector<double> freqs = ReadNotes(f);
    base.freq = 1.0;
    ReadSweep(f, base, false);
    f.Done();
    if (pattern == 1) std::reverse(freqs.begin(), freqs.end());
    if (pattern == 2) {
        const size_t n = freqs.size();
        // Appends the inner notes in falling order, leaving out the top and bottom so that neither
        // sounds twice in a row when the pattern repeats: notes 1 2 3 4 become 1 2 3 4 3 2.
        // Stopping at 1 also keeps the unsigned index from wrapping, and lists of one or two notes
        // gain nothing.
        for (size_t i = n >= 2 ? n - 2 : 0; i >= 1 && i < n; --i) freqs.push_back(freqs[i]);
    }
    const size_t total = freqs.size() * size_t(repeat);
    for (size_t n = 0; n < total; ++n) {
        ToneEvent tone = base;
        tone.start = start + step * double(n);
        tone.freq = freqs[n % freqs.size()];
        tone.freqEnd = tone.freq * base.freqEnd;
        // The fade runs across all repeats together: with fade 0.5 and five notes in total the
        // factors are 1, 0.875, 0.75, 0.625 and 0.5. A single note would divide by zero, hence the
        // test.
        tone.gain = base.gain * (1.0 - fade * (total > 1 ? double(n) / double(total - 1) : 0.0));
        Place(std::move(tone), at, ctx);
    }
}

// Speech does not pass through Place, so the group's start, gain, pitch and filters are applied
// here, along with the time limit and the seed.
void ParseVoice(RecipeFields& f, const Placement& at, Context& ctx) {
    SpeechEvent speech;
    speech.start = f.Number("start", 0.0, maxSeconds, 0.0) + at.start;
    speech.gain = f.Number("gain", 0.0, 16.0, 1.0) * at.gain;
    speech.text = f.Text("text");
    VoiceStyle& s = speech.style;
    s.pitch = ReadFrequencyOrNote(f, "pitch", "note", false, s.pitch) * at.pitch;
    // Checked after the group's transpose: a 1000 Hz voice is accepted alone but refused in a
    // group raised by 12 semitones, which makes it 2000 Hz.
    if (s.pitch < 40.0 || s.pitch > 1600.0) f.Fail("pitch", "must be between 40 and 1600 Hz");
    s.sing = f.Bool("sing", false);
    s.rate = f.Number("rate", 0.25, 4.0, s.rate);
    s.formant = f.Number("formant", 0.5, 2.0, s.formant);
    s.breath = f.Number("breath", 0.0, 1.0, s.breath);
    s.expression = f.Number("expression", 0.0, 3.0, s.expression);
    s.vibrato = f.Number("vibrato", 0.0, 2.0, s.vibrato);
    s.rasp = f.Number("rasp", 0.0, 1.0, s.rasp);
    speech.filters = ReadFilters(f);
    speech.filters.insert(speech.filters.end(), at.filters.begin(), at.filters.end());
    f.Done();
    // The text is mixed in, so under a fixed recipe seed a reworded line at the same place still
    // gets another seed.
    speech.seed = MixSeed(ctx.NextSeed(), HashText(speech.text));
    // Planned here just to learn the length and to refuse text without anything to say; the plan
    // is then dropped. The style and the seed must be final before this call.
    const SpeechPlan plan = PlanSpeech(speech.text, speech.style, speech.seed);
    if (plan.segments.empty()) f.Fail("text", "has no letters to say: '" + speech.text + "'");
    speech.length = plan.length;
    if (speech.start + speech.length > maxSeconds) f.Fail("text", "is too long to say within the time limit");
    ctx.recipe.speech.push_back(std::move(speech));
    ctx.CheckCount();
}

// Nested groups combine: starts add, gains multiply, and transposes of 7 and 5 semitones multiply
// to a factor of 2, one octave.
void ParseGroup(RecipeFields& f, const Placement& at, Context& ctx) {
    Placement inner = at;
    inner.start += f.Number("start", 0.0, maxSeconds, 0.0);
    inner.gain *= f.Number("gain", 0.0, 16.0, 1.0);
    inner.pitch *= std::exp2(f.Number("transpose", -48.0, 48.0, 0.0) / 12.0);
    std::vector<FilterDef> own = ReadFilters(f);
    inner.filters.insert(inner.filters.begin(), own.begin(), own.end());
    const long long repeat = f.Integer("repeat", 1, 1000, 1);
    const double interval = f.Number("interval", 0.0, maxSeconds, 0.0);
    if (repeat > 1 && !f.Has("interval")) f.Fail("interval", "is needed when repeat is above 1");
    double jitterTime = 0.0, jitterPitch = 0.0, jitterGain = 0.0;
    if (const nlohmann::json* j = f.Object("jitter", false)) {
        RecipeFields jf(*j, f.PathOf("jitter"));
        jitterTime = jf.Number("time", 0.0, 10.0, 0.0);
        jitterPitch = jf.Number("pitch", 0.0, 24.0, 0.0);
        jitterGain = jf.Number("gain", 0.0, 1.0, 0.0);
        jf.Done();
    }
    const nlohmann::json& parts = *f.Array("parts", true);
    f.Done();
    // Draws its seed before any part inside does, and once per group, so the jitter sequence
    // carries on from one repeat to the next.
    RandomGenerator random(ctx.NextSeed());
    for (long long r = 0; r < repeat; ++r) {
        Placement each = inner;
        // The jitter is added to the regular grid, not to the previous repeat, so it does not pile
        // up. Three numbers are drawn per repeat even when a jitter is 0, which lets one jitter be
        // switched on without changing the draws of the others.
        each.start += interval * double(r) + jitterTime * random.Value();
        each.pitch *= std::exp2(random.Range(-1.0f, 1.0f) * jitterPitch / 12.0);
        each.gain *= 1.0 - jitterGain * random.Value();
        // Reads the same JSON again for each repeat, so the parts draw fresh seeds every time.
        // Some refusals, such as the time limit, may come only in a later repeat.
        ParseParts(parts, f.PathOf("parts"), each, ctx);
    }
}

void ParseMusic(RecipeFields& f, const Placement& at, Context& ctx) {
    Placement inner = at;
    inner.start += f.Number("start", 0.0, maxSeconds, 0.0);
    inner.gain *= f.Number("gain", 0.0, 16.0, 1.0);
    std::vector<ToneEvent> events;
    // Takes its settings from the same field reader, so Done has to wait until after this call.
    ExpandMusic(f, ctx.NextSeed(), events);
    f.Done();
    for (ToneEvent& e : events) Place(std::move(e), inner, ctx);
}

void ParsePart(const nlohmann::json& value, const std::string& path, const Placement& at, Context& ctx) {
    RecipeFields f(value, path);
    switch (f.Choice("type", {"tone", "chord", "arpeggio", "voice", "group", "music"}, -1)) {
    case 0: ParseTone(f, at, ctx); break;
    case 1: ParseChord(f, at, ctx); break;
    case 2: ParseArpeggio(f, at, ctx); break;
    case 3: ParseVoice(f, at, ctx); break;
    case 4: ParseGroup(f, at, ctx); break;
    default: ParseMusic(f, at, ctx); break;
    }
}

// Both the recipe's top list and each group's list come through here, so neither may be empty. The
// index in the path lets a message point at the part, as in parts[1] for the second one.
void ParseParts(const nlohmann::json& list, const std::string& path, const Placement& at, Context& ctx) {
    if (list.empty()) throw RecipeError(path + " must hold at least one part");
    for (size_t i = 0; i < list.size(); ++i) ParsePart(list[i], path + "[" + std::to_string(i) + "]", at, ctx);
}

EffectDef ReadEffect(const nlohmann::json& value, const std::string& path) {
    EffectDef effect;
    RecipeFields f(value, path);
    const int type = f.Choice("type", {"echo", "reverb", "drive", "lowpass", "highpass", "bandpass", "formant"}, -1);
    // Positions 3 and up are the filter kinds. ReadFilter reads the same object anew, type
    // included, and makes its own Done call, so this reader is left after reading just the type.
    if (type >= 3) {
        effect.kind = EffectKind::Filter;
        effect.filter = ReadFilter(value, path);
        return effect;
    }
    switch (type) {
    case 0:
        effect.kind = EffectKind::Echo;
        effect.delay = f.Number("delay", 0.001, 5.0);
        effect.feedback = f.Number("feedback", 0.0, 0.95, 0.3);
        effect.mix = f.Number("mix", 0.0, 1.0, 0.3);
        break;
    case 1:
        effect.kind = EffectKind::Reverb;
        effect.room = f.Number("room", 0.0, 1.0, 0.5);
        effect.damp = f.Number("damp", 0.0, 1.0, 0.5);
        effect.mix = f.Number("mix", 0.0, 1.0, 0.3);
        break;
    default:
        effect.kind = EffectKind::Drive;
        effect.drive = f.Number("drive", 0.1, 50.0);
        break;
    }
    f.Done();
    return effect;
}

}  // namespace

void ReadInstrument(RecipeFields& f, ToneEvent& tone) {
    // The position is cast straight to Wave, so the names must stand in the order of the enum.
    tone.wave = Wave(f.Choice("wave", {"sine", "square", "saw", "triangle", "noise"}, 0));
    tone.env = ReadEnvelope(f, tone.env);
    tone.filters = ReadFilters(f);
    tone.duty = f.Number("duty", 0.05, 0.95, 0.5);
    if (f.Has("duty") && tone.wave != Wave::Square) f.Fail("duty", "only applies to the square wave");
    if (const nlohmann::json* v = f.Object("vibrato", false)) {
        RecipeFields vf(*v, f.PathOf("vibrato"));
        tone.vibratoRate = vf.Number("rate", 0.0, 100.0);
        tone.vibratoDepth = vf.Number("depth", 0.0, 24.0);
        vf.Done();
    }
    if (const nlohmann::json* v = f.Object("fm", false)) {
        if (tone.wave != Wave::Sine) f.Fail("fm", "only applies to the sine wave");
        RecipeFields vf(*v, f.PathOf("fm"));
        tone.fmRatio = vf.Number("ratio", 0.01, 32.0);
        tone.fmIndex = vf.Number("index", 0.0, 50.0);
        // Without an end value the index stays constant.
        tone.fmIndexEnd = vf.Number("indexEnd", 0.0, 50.0, tone.fmIndex);
        vf.Done();
    }
    if (const nlohmann::json* list = f.Array("pitchEnv", false)) {
        // Starts below 0 so that a first point at 0 s is accepted. Two points may share a time,
        // since only a step backwards is refused.
        double last = -1.0;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = f.PathOf("pitchEnv") + "[" + std::to_string(i) + "]";
            const nlohmann::json& p = (*list)[i];
            if (!p.is_array() || p.size() != 2) throw RecipeError(path + " must be [seconds, semitones]");
            PitchPoint point{NumberValue(p[0], path + "[0]", 0.0, maxSeconds), NumberValue(p[1], path + "[1]", -96.0, 96.0)};
            if (point.time < last) throw RecipeError(path + " goes back in time");
            last = point.time;
            tone.pitchEnv.push_back(point);
        }
    }
}

// Catches RecipeError alone; other exceptions reach the caller. `error` may be null.
std::optional<Recipe> ParseRecipe(const nlohmann::json& json, std::string* error) {
    try {
        Recipe recipe;
        RecipeFields f(json, "");
        recipe.sampleRate = int(f.Integer("sampleRate", 8000, 48000, 22050));
        // Without an explicit seed the recipe's own text seeds its noise: the same recipe
        // always sounds the same, and any change to it gives it fresh noise.
        recipe.seed = f.Has("seed") ? uint64_t(f.Integer("seed", 0, (1ll << 53), 0)) : HashText(CanonicalText(json));
        // The default lies outside the range a given duration can have, so a negative value means
        // that none was given.
        recipe.duration = f.Number("duration", 0.001, maxSeconds, -1.0);
        recipe.loop = f.Bool("loop", false);
        if (recipe.loop && recipe.duration < 0.0) f.Fail("duration", "is needed by a loop (it is the loop's length)");
        recipe.level = f.Number("level", 0.01, 0.98, 0.8);
        // The seed must be settled before the walk, because every draw from the context mixes it.
        Context ctx{recipe};
        ParseParts(*f.Array("parts", true), "parts", Placement{}, ctx);
        if (const nlohmann::json* effects = f.Array("effects", false))
            for (size_t i = 0; i < effects->size(); ++i)
                recipe.effects.push_back(ReadEffect((*effects)[i], "effects[" + std::to_string(i) + "]"));
        f.Done();
        return recipe;
    } catch (const RecipeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace brv::synth
