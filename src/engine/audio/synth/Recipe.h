#pragma once
// A sound recipe after checking: a flat list of timed events and a chain of effects on the
// mix. Groups, chords, arpeggios and music are already expanded into plain events here.
#include <cstdint>
#include <string>
#include <vector>

namespace brv::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

enum class FilterKind { LowPass, HighPass, BandPass, Formant };

// A filter over one event (or the mix); frequencies sweep exponentially over its length.
struct FilterDef {
    FilterKind kind = FilterKind::LowPass;
    double freq = 1000.0;     // cutoff, or centre of the band
    double freqEnd = 1000.0;
    double q = 1.0;           // band-pass only
    char vowel = 'a';         // formant only: a e i o u
    char vowelEnd = 'a';
    double shift = 1.0;       // formant only: scales the formant frequencies (size of the speaker)
};

// Attack rises linearly, decay falls to the sustain level, the release ends the event:
// the event lasts `duration` in all, the release being its last part.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

struct PitchPoint {
    double time = 0.0;       // seconds from the event's start
    double semitones = 0.0;  // offset from the base pitch
};

struct ToneEvent {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double duration = 0.1;
    double gain = 1.0;
    double freq = 440.0;      // noise: rate of its sample-and-hold; 0 is white noise
    double freqEnd = 440.0;
    bool linearSweep = false;
    double sweepTime = 0.0;   // 0: over the whole event
    std::vector<PitchPoint> pitchEnv;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double duty = 0.5;          // square only
    double fmRatio = 0.0;       // sine only; 0 is no modulation
    double fmIndex = 0.0;
    double fmIndexEnd = 0.0;
    Envelope env;
    std::vector<FilterDef> filters;
    uint64_t seed = 1;          // noise
};

// How a speaker sounds. Speech pitch moves around `pitch`; sung speech holds it.
struct VoiceStyle {
    double pitch = 120.0;      // Hz
    bool sing = false;
    double rate = 1.0;         // speed, 1 is normal
    double formant = 1.0;      // formant scale: below 1 a bigger speaker, above 1 a smaller one
    double breath = 0.05;      // breathiness 0..1
    double expression = 1.0;   // width of the pitch movement
    double vibrato = 0.0;      // semitones
    double rasp = 0.0;         // roughness 0..1 (pitch jitter)
};

struct SpeechEvent {
    double start = 0.0;
    double gain = 1.0;
    std::string text;
    VoiceStyle style;
    std::vector<FilterDef> filters;
    uint64_t seed = 1;
    double length = 0.0;  // seconds, from the speech plan
};

enum class EffectKind { Filter, Echo, Reverb, Drive };

struct EffectDef {
    EffectKind kind = EffectKind::Filter;
    FilterDef filter;
    double delay = 0.2;     // echo
    double feedback = 0.3;  // echo
    double mix = 0.3;       // echo, reverb
    double room = 0.5;      // reverb 0..1
    double damp = 0.5;      // reverb 0..1
    double drive = 2.0;     // drive
};

struct Recipe {
    int sampleRate = 22050;
    uint64_t seed = 1;
    double duration = -1.0;  // below 0: where the sound ends by itself
    bool loop = false;
    double level = 0.8;      // peak after normalising
    std::vector<ToneEvent> tones;
    std::vector<SpeechEvent> speech;
    std::vector<EffectDef> effects;
};

}  // namespace brv::synth
