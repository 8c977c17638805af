/*
 * Turns the fields of one music part into a flat list of timed tone events. The tempo, key, scale
 * and chords are read first into a shared song description, and each layer then reads its own
 * optional sub-object and appends events to the same output list. Pitches travel as scale degrees
 * and become frequencies only when a note is added. Melody and drips draw from one seeded
 * generator, so the order of the layers and of the draws inside them decides what a given seed
 * sounds like.
 */
#include "engine/audio/synth/MusicGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Random.h"
#include "engine/audio/synth/Notes.h"
#include "engine/audio/synth/RecipeParser.h"

namespace brv::synth {
namespace {

// Timing and harmony shared by the layers. The beat and bar are in seconds, and bar must equal
// beat times beatsPerBar, so change them together.
struct Song {
    double beat = 0.5;
    double bar = 2.0;
    int bars = 4;
    int beatsPerBar = 4;
    int keyMidi = 50;
    std::vector<int> scale;
    std::vector<int> chords;  // 0-based scale degree of each bar's chord
    double Length() const { return bar * bars; }
    // The progression repeats when there are more bars than chords: with three chords, bar 4 takes
    // chords[1]. The list must not be empty, since its size is the divisor.
    int ChordOf(int barIndex) const { return chords[size_t(barIndex) % chords.size()]; }
    // The degree may lie outside the scale, because ScaleDegree wraps it by octaves. In minor with
    // key 50, degree 7 at octave -1 gives 50 - 12 + 12 = 50.
    double Midi(int degree, int octave) const { return keyMidi + 12 * octave + ScaleDegree(scale, degree); }
};

// The layer's defaults go into the tone before ReadInstrument sees it, and the wave is checked
// only afterwards, when its final value is known. Noise is refused because a noise event takes its
// frequency as a sample-and-hold rate, not as a pitch.
ToneEvent Instrument(RecipeFields& fields, const Envelope& env, Wave wave) {
    ToneEvent tone;
    tone.wave = wave;
    tone.env = env;
    ReadInstrument(fields, tone);
    tone.gain = fields.Number("gain", 0.0, 16.0, 1.0);
    if (tone.wave == Wave::Noise) fields.Fail("wave", "noise cannot play notes");
    return tone;
}

// Takes the tone by value, so a layer can reuse one instrument for many notes. Both ends of the
// sweep get the same frequency; a leftover default in freqEnd would make the note glide. The gain
// multiplies the instrument's own.
void Add(std::vector<ToneEvent>& out, ToneEvent tone, double start, double duration, double midi, double gain) {
    tone.start = start;
    tone.duration = duration;
    tone.freq = tone.freqEnd = NoteFrequency(midi);
    tone.gain *= gain;
    out.push_back(std::move(tone));
}

// Step patterns: one character a step over one bar; x hit, X accent, anything else rests.
std::string ReadPattern(RecipeFields& f, std::string_view key) {
    const std::string pattern = f.Text(key);
    // An empty pattern has to stop here, as callers divide the bar by the number of steps.
    if (pattern.empty() || pattern.size() > 64) f.Fail(key, "must have 1 to 64 steps");
    return pattern;
}

// Adds the root, and optionally a quieter second voice, as single notes spanning the whole loop.
void Drone(RecipeFields& f, const Song& song, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("drone", false);
    if (!value) return;
    RecipeFields df(*value, f.PathOf("drone"));
    ToneEvent tone = Instrument(df, Envelope{1.0, 0.0, 1.0, 1.0}, Wave::Saw);
    const int octave = int(df.Integer("octave", -3, 3, -1));
    const bool fifth = df.Bool("fifth", true);
    df.Done();
    // Held past the loop's end by its release: the tail folds onto the start.
    const double length = song.Length() + tone.env.release;
    Add(out, tone, 0.0, length, song.Midi(0, octave), 1.0);
    if (fifth) Add(out, tone, 0.0, length, song.Midi(4, octave), 0.6);
}

// Plays one three-note chord a bar by stacking every second scale degree on the chord's root. For
// chord 0 in minor that is degrees 0, 2 and 4, or 0, 3 and 7 semitones. An event's duration
// includes its release, so the release is added to the bar and the fade overlaps the next chord.
void Pad(RecipeFields& f, const Song& song, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("pad", false);
    if (!value) return;
    RecipeFields pf(*value, f.PathOf("pad"));
    ToneEvent tone = Instrument(pf, Envelope{0.4, 0.0, 1.0, 0.6}, Wave::Triangle);
    const int octave = int(pf.Integer("octave", -3, 3, 0));
    pf.Done();
    for (int b = 0; b < song.bars; ++b) {
        const int root = song.ChordOf(b);
        for (int k = 0; k < 3; ++k)
            Add(out, tone, b * song.bar, song.bar + tone.env.release, song.Midi(root + 2 * k, octave), 0.5);
    }
}

// In this pattern x plays the chord's root, f the note four scale degrees higher and o the root an
// octave up.
void Bass(RecipeFields& f, const Song& song, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("bass", false);
    if (!value) return;
    RecipeFields bf(*value, f.PathOf("bass"));
    ToneEvent tone = Instrument(bf, Envelope{0.01, 0.2, 0.6, 0.08}, Wave::Triangle);
    const int octave = int(bf.Integer("octave", -3, 3, -1));
    const std::string pattern = ReadPattern(bf, "pattern");
    const double legato = bf.Number("legato", 0.1, 1.0, 0.9);
    bf.Done();
    const double step = song.bar / double(pattern.size());
    for (int b = 0; b < song.bars; ++b) {
        const int root = song.ChordOf(b);
        for (size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c != 'x' && c != 'f' && c != 'o') continue;
            // A note reaches to the next one in the pattern or to the end of the bar, then is
            // shortened by legato. With a 2 s bar, the pattern "x--x" has 0.5 s steps, so its
            // first note lasts 3 * 0.5 * 0.9 = 1.35 s.
            size_t next = i + 1;
            while (next < pattern.size() && pattern[next] != 'x' && pattern[next] != 'f' && pattern[next] != 'o') ++next;
            const double degreeMidi = c == 'f' ? song.Midi(root + 4, octave) : song.Midi(root, octave + (c == 'o' ? 1 : 0));
            Add(out, tone, b * song.bar + step * double(i), step * double(next - i) * legato, degreeMidi, 1.0);
        }
    }
}

// Works in three passes: invent a motif in scale degrees, lay it over all bars following the
// chords, then turn the steps that are not rests into notes. Degrees stay at 0 or above throughout
// because -1 marks a rest.
void Melody(RecipeFields& f, const Song& song, RandomGenerator& random, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("melody", false);
    if (!value) return;
    RecipeFields mf(*value, f.PathOf("melody"));
    ToneEvent tone = Instrument(mf, Envelope{0.02, 0.1, 0.7, 0.12}, Wave::Triangle);
    const int octave = int(mf.Integer("octave", -2, 4, 1));
    const int steps = int(mf.Integer("steps", 1, 8, 2));
    const double rest = mf.Number("rest", 0.0, 0.95, 0.3);
    const int range = int(mf.Integer("range", 2, 14, 7));
    const double legato = mf.Number("legato", 0.1, 1.0, 0.9);
    mf.Done();

    // A motif over the first bars, then repeated over the later chords with a few notes
    // changed, ending on the key's root so the loop resolves into its own start.
    const int motifBars = std::min(2, song.bars);
    const int stepsPerBar = song.beatsPerBar * steps;
    std::vector<int> motif(size_t(motifBars * stepsPerBar), -1);  // degree, or -1 for a rest
    int degree = song.ChordOf(0);
    for (int n = 0; n < int(motif.size()); ++n) {
        const bool onBeat = n % steps == 0;
        // The first step always sounds, and the rest threshold is halved on the beat, so 0.3
        // becomes 0.15 there. A rest leaves degree alone, so the next note moves on from the last
        // one played.
        if (n > 0 && random.Value() < (onBeat ? rest * 0.5 : rest)) continue;
        if (onBeat) {
            // On a beat the line goes to the chord tone nearest the previous degree, the lower one
            // on a tie: from degree 3 over chord 0, tones 2 and 4 are equally near and 2 wins. Now
            // and then it leaps two degrees away from there.
            const int chord = song.ChordOf(n / stepsPerBar);
            const int tones[3] = {chord, chord + 2, chord + 4};
            int best = tones[0];
            for (int t : tones)
                if (std::abs(t - degree) < std::abs(best - degree)) best = t;
            degree = best + (random.Value() < 0.3f ? (random.Value() < 0.5f ? 2 : -2) : 0);
        } else {
            // Between beats the line walks by one or two degrees; single steps are listed twice to
            // make them more common.
            static constexpr int moves[6] = {-2, -1, -1, 1, 1, 2};
            degree += moves[random.Range(0, 6)];
        }
        degree = std::clamp(degree, 0, range);
        motif[size_t(n)] = degree;
    }
    const double step = song.beat / double(steps);
    const int total = song.bars * stepsPerBar;
    std::vector<int> line(size_t(total), -1);
    for (int n = 0; n < total; ++n) {
        const int bar = n / stepsPerBar;
        const int source = n % int(motif.size());
        if (motif[size_t(source)] < 0) continue;
        // Shifts the motif by the distance between this bar's chord and the one it was written
        // over. A degree 2 from a bar on chord 0 becomes 5 in a bar on chord 3.
        int d = motif[size_t(source)] + song.ChordOf(bar) - song.ChordOf(source / stepsPerBar);
        if (bar >= motifBars && random.Value() < 0.25f) d += random.Value() < 0.5f ? 1 : -1;
        // The lower bound matters beyond pitch: a shifted degree of -1 would otherwise be taken
        // for a rest. The upper bound leaves two degrees of room above the motif's range.
        line[size_t(n)] = std::clamp(d, 0, range + 2);
    }
    // Last note of the loop: the root.
    for (int n = total - 1; n >= 0; --n)
        if (line[size_t(n)] >= 0) {
            line[size_t(n)] = 0;
            break;
        }
    for (int n = 0; n < total; ++n) {
        if (line[size_t(n)] < 0) continue;
        // A note is held through following rests, but for no more than two beats: with two steps a
        // beat the search stops four steps on.
        int next = n + 1;
        while (next < total && line[size_t(next)] < 0 && next - n < 2 * steps) ++next;
        const double length = step * double(next - n) * legato;
        Add(out, tone, step * double(n), length, song.Midi(line[size_t(n)], octave), 1.0);
    }
}

ToneEvent Drum(Wave wave, double duration, double freq, double freqEnd, double sweepTime, double decay) {
    ToneEvent t;
    t.wave = wave;
    t.duration = duration;
    t.freq = freq;
    t.freqEnd = freqEnd;
    t.sweepTime = sweepTime;
    t.env = Envelope{0.001, decay, 0.0, 0.02};
    return t;
}

// Sets both ends of the sweep, since the default freqEnd of 1000 Hz would make the filter move
// during the hit.
FilterDef Filter(FilterKind kind, double freq, double q = 1.0) {
    FilterDef f;
    f.kind = kind;
    f.freq = f.freqEnd = freq;
    f.q = q;
    return f;
}

// The sounds of one drum hit, timed from 0.
std::vector<ToneEvent> DrumHit(int kind) {
    std::vector<ToneEvent> hit;
    // The case numbers are indices into the kinds table in Drums; reorder both together. Noise
    // layers pass a frequency of 0, which means white noise.
    switch (kind) {
    case 0:  // kick
        hit.push_back(Drum(Wave::Sine, 0.4, 120.0, 42.0, 0.12, 0.35));
        hit.push_back(Drum(Wave::Noise, 0.02, 0.0, 0.0, 0.0, 0.015));
        hit.back().filters.push_back(Filter(FilterKind::LowPass, 1800.0));
        hit.back().gain = 0.4;
        break;
    case 1:  // snare
        hit.push_back(Drum(Wave::Noise, 0.22, 0.0, 0.0, 0.0, 0.16));
        hit.back().filters.push_back(Filter(FilterKind::BandPass, 1900.0, 0.7));
        hit.push_back(Drum(Wave::Triangle, 0.12, 200.0, 160.0, 0.08, 0.1));
        hit.back().gain = 0.5;
        break;
    case 2:  // hat
        hit.push_back(Drum(Wave::Noise, 0.06, 0.0, 0.0, 0.0, 0.045));
        hit.back().filters.push_back(Filter(FilterKind::HighPass, 6500.0));
        break;
    case 3:  // tom
        hit.push_back(Drum(Wave::Sine, 0.45, 150.0, 88.0, 0.3, 0.4));
        break;
    default:  // rim
        // A sweep time of 0 spreads the small pitch drop over the whole event.
        hit.push_back(Drum(Wave::Square, 0.04, 820.0, 780.0, 0.0, 0.03));
        hit.back().filters.push_back(Filter(FilterKind::BandPass, 1600.0, 3.0));
        break;
    }
    return hit;
}

// Each drum has its own pattern spread over the same bar, so a 16-step hat can run against a
// 3-step tom.
void Drums(RecipeFields& f, const Song& song, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("drums", false);
    if (!value) return;
    RecipeFields df(*value, f.PathOf("drums"));
    static constexpr std::string_view kinds[5] = {"kick", "snare", "hat", "tom", "rim"};
    for (int k = 0; k < 5; ++k) {
        const nlohmann::json* line = df.Object(kinds[k], false);
        if (!line) continue;
        RecipeFields lf(*line, df.PathOf(kinds[k]));
        const std::string pattern = ReadPattern(lf, "pattern");
        const double gain = lf.Number("gain", 0.0, 16.0, 1.0);
        lf.Done();
        const double step = song.bar / double(pattern.size());
        for (int b = 0; b < song.bars; ++b)
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] != 'x' && pattern[i] != 'X') continue;
                // Each hit is built afresh with times from 0, which is why the start is added to
                // and the gain multiplied: the balance between a drum's layers survives. A plain
                // kick at gain 1 has its noise layer at 0.4 * 0.6 = 0.24.
                for (ToneEvent e : DrumHit(k)) {
                    e.start += b * song.bar + step * double(i);
                    e.gain *= gain * (pattern[i] == 'X' ? 1.0 : 0.6);
                    out.push_back(std::move(e));
                }
            }
    }
    // Comes after the loop, because the drum names count as known only once they have been looked
    // up.
    df.Done();
}

// Scatters short sine blips over the loop, each nearly doubling in pitch within 35 ms, for example
// from 1000 to 1900 Hz.
void Drips(RecipeFields& f, const Song& song, RandomGenerator& random, std::vector<ToneEvent>& out) {
    const nlohmann::json* value = f.Object("drips", false);
    if (!value) return;
    RecipeFields df(*value, f.PathOf("drips"));
    const int count = int(df.Integer("count", 0, 64, 4));
    const double gain = df.Number("gain", 0.0, 16.0, 0.3);
    df.Done();
    for (int i = 0; i < count; ++i) {
        ToneEvent drop = Drum(Wave::Sine, 0.16, 0.0, 0.0, 0.035, 0.14);
        drop.freq = random.Range(900.0f, 1700.0f);
        drop.freqEnd = drop.freq * 1.9;
        // Stopping at 0.98 of the length keeps a drop from starting right at the loop's end.
        drop.start = random.Range(0.0f, 0.98f) * song.Length();
        drop.gain = gain * random.Range(0.5f, 1.0f);
        out.push_back(drop);
    }
}

}  // namespace

// Reads the shared fields before any layer runs, since all layers depend on the finished song. It
// does not call Done on these fields, as the caller still has its own to read from the same
// object.
void ExpandMusic(RecipeFields& f, uint64_t seed, std::vector<ToneEvent>& out) {
    Song song;
    const double bpm = f.Number("bpm", 20.0, 300.0);
    song.bars = int(f.Integer("bars", 1, 64, 4));
    song.beatsPerBar = int(f.Integer("beatsPerBar", 1, 16, 4));
    // At 120 bpm a beat is 0.5 s, so four beats make a 2 s bar and four bars an 8 s loop.
    song.beat = 60.0 / bpm;
    song.bar = song.beat * song.beatsPerBar;
    if (song.Length() > maxSeconds) f.Fail("bars", "make the music longer than the time limit");
    const std::string key = f.Text("key", "D3");
    const std::optional<int> keyMidi = NoteNumber(key);
    // Fail does not return, so the optional holds a value when it is read below; the same goes for
    // the scale.
    if (!keyMidi) f.Fail("key", "'" + key + "' is not a note name (like A4, C#3, Bb2)");
    song.keyMidi = *keyMidi;
    const std::string scaleName = f.Text("scale", "minor");
    std::optional<std::vector<int>> scale = ScaleSteps(scaleName);
    if (!scale) f.Fail("scale", "'" + scaleName + "' is not a known scale (major, minor, harmonicMinor, dorian, phrygian, pentatonic)");
    song.scale = *scale;
    if (const nlohmann::json* chords = f.Array("chords", false)) {
        if (chords->empty()) f.Fail("chords", "must hold at least one chord");
        for (size_t i = 0; i < chords->size(); ++i) {
            const std::string path = f.PathOf("chords") + "[" + std::to_string(i) + "]";
            const double degree = NumberValue((*chords)[i], path, 1, 7);
            if (degree != std::floor(degree)) throw RecipeError(path + " must be a whole scale degree, 1 to 7");
            // Recipes count degrees from 1, while the song counts from 0.
            song.chords.push_back(int(degree) - 1);
        }
    } else {
        // Without a progression, the key's own chord holds throughout and ChordOf still has an
        // entry to pick.
        song.chords = {0};
    }

    // Adding or removing a draw in Melody also changes the drips for the same seed.
    RandomGenerator random(seed);
    Drone(f, song, out);
    Pad(f, song, out);
    Bass(f, song, out);
    Melody(f, song, random, out);
    Drums(f, song, out);
    Drips(f, song, random, out);
}

}  // namespace brv::synth
