#pragma once
// Renders a sound recipe into a SoundBuffer (mono 16-bit). Every sound of the game is made
// this way from data; nothing recorded. The same recipe always gives the same samples:
// noise comes from our own generator seeded by the recipe.
//
// A recipe (JSON object; times in seconds, frequencies in Hz, "comment" allowed anywhere,
// any other unknown field is refused):
//   {
//     "sampleRate": 22050,   8000..48000, default 22050
//     "seed": 7,             whole number; default: a hash of the recipe's text
//     "duration": 1.5,       optional: cut (with a short fade) or pad to this length
//     "loop": false,         true: the clip repeats seamlessly; whatever rings past
//                            `duration` (required then) is folded back onto the start
//     "level": 0.8,          peak level after normalising, 0.01..0.98
//     "parts": [ part... ],  at least one
//     "effects": [ effect... ]  applied in order to the mix
//   }
// Parts; each takes "start" (default 0) and "gain" (default 1):
//   tone      "wave": sine|square|saw|triangle|noise (default sine), "duration",
//             "freq" or "note" ("A4", "C#3", "Bb2"); noise without them is white, with them
//             it is held at that rate (crunchy). Sweep: "freqEnd"/"noteEnd" or "bend"
//             (semitones), "sweep": exp|linear, "sweepTime" (default: the duration).
//   chord     "notes": names, or semitones above "root"; "strum" (s between notes),
//             "duration", "bend".
//   arpeggio  "notes"/"root" as chord, "step" (s), "noteDuration" (default step),
//             "repeat", "pattern": up|down|updown, "fade" (gain lost by the last note).
//   voice     "text" spoken by the formant voice: "pitch" (Hz) or "note", "sing" (hold
//             the pitch), "rate", "formant" (0.5..2, below 1 a bigger speaker), "breath",
//             "expression" (pitch movement), "vibrato" (semitones), "rasp", "filters".
//   group     "parts", "repeat" with "interval", "jitter": {"time", "pitch" (semitones),
//             "gain"} varied on each repeat, "transpose" (semitones), "filters".
//   music     a generated loop; see MusicGenerator.h and the fields below:
//             "bpm", "bars", "beatsPerBar", "key", "scale" (major, minor, harmonicMinor,
//             dorian, phrygian, pentatonic), "chords" (scale degree 1..7 per bar),
//             "drone" {"octave", "fifth"}, "pad" {"octave"}, "bass" {"octave", "pattern",
//             "legato"}, "melody" {"octave", "steps" per beat, "rest", "range", "legato"},
//             each also with the instrument fields below and "gain";
//             "drums" {"kick"|"snare"|"hat"|"tom"|"rim": {"pattern": "x..X", "gain"}},
//             "drips" {"count", "gain"}. Patterns span one bar: x hit, X accent.
// Instrument fields (tone, chord, arpeggio, music instruments):
//   "env": {"attack", "decay", "sustain" 0..1, "release"}; the release is the last part
//   of the duration. "vibrato": {"rate", "depth" semitones}. "duty" (square).
//   "fm": {"ratio", "index", "indexEnd"} (sine). "pitchEnv": [[s, semitones], ...].
//   "filters": [filter...].
// Filters: {"type": "lowpass"|"highpass", "cutoff", "cutoffEnd"},
//   {"type": "bandpass", "freq", "freqEnd", "q"}, {"type": "formant", "vowel": a|e|i|o|u,
//   "vowelEnd", "shift"}. Sweeps run over the part (or the whole mix for an effect).
// Effects: any filter, {"type": "echo", "delay", "feedback", "mix"},
//   {"type": "reverb", "room" 0..1, "damp" 0..1, "mix"}, {"type": "drive", "drive"}.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/synth/Recipe.h"

namespace brv {

class SoundSynth {
public:
    // Bump whenever a recipe would render differently, so cached renders are remade.
    static constexpr uint32_t version = 1;

    // Checks and renders. False, with a message naming the field, when the recipe is
    // refused or comes out silent; `out` is then left empty.
    static bool Render(const nlohmann::json& recipe, SoundBuffer& out, std::string* error);

    // The two halves of Render, for callers that check everything first and render later.
    static std::optional<synth::Recipe> Parse(const nlohmann::json& recipe, std::string* error);
    static bool Render(const synth::Recipe& recipe, SoundBuffer& out, std::string* error);

    // Renders begun on the calling thread so far (the game's frame thread must stay at 0).
    static size_t RendersOnThisThread();
};

}  // namespace brv
