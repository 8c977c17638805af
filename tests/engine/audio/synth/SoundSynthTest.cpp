/*
 * Renders small JSON recipes in memory and judges the samples by what can be measured, such as
 * pitch, length, level and loop seam, instead of comparing them with stored audio. Tone and Recipe
 * build the JSON, MustRender turns it into a buffer, and the helpers from SynthStats.h measure
 * that buffer. A table covers the recipes that must be refused. Two tests go below the renderer,
 * to the note and scale functions and to the speech plan. Where a result must not vary, two
 * renders are compared for exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/audio/synth/Notes.h"
#include "engine/audio/synth/SoundSynth.h"
#include "engine/audio/synth/VocalSynth.h"
#include "engine/audio/synth/SynthStats.h"

namespace brv {
namespace {

using nlohmann::json;

// Starts from a valid half-second A4 tone and lays the given fields over it, so a test states only
// what matters to it.
json Tone(json fields) {
    json part = {{"type", "tone"}, {"note", "A4"}, {"duration", 0.5}};
    // Tone({}) passes a null value, not an empty object, and update would throw on null.
    if (fields.is_null()) return part;
    // Drops the default note when a frequency is given, so the part does not carry two pitches.
    if (fields.contains("freq")) part.erase("note");
    // Replaces whole top-level fields: an env given here is taken as it is, not merged.
    part.update(fields);
    return part;
}

// Wraps one part as the whole recipe, which is why the refusals below speak of parts[0].
json Recipe(json part) { return json{{"parts", json::array({part})}}; }

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// render the test therefore goes on with whatever the buffer holds.
SoundBuffer MustRender(const json& recipe) {
    SoundBuffer out;
    std::string error;
    EXPECT_TRUE(SoundSynth::Render(recipe, out, &error)) << error;
    return out;
}

struct BadRecipe {
    const char* what;
    json recipe;
    const char* message;  // part of the refusal
};

TEST(SoundSynthTest, RefusesBadRecipesWithAMessageNamingTheField) {
    // JSON text cannot express NaN or infinity, so these are put straight into the JSON value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row is meant to break one rule, so that the expected message is the one reported. Rows
    // about a missing field write the part out in full, because Tone would fill the gap with a
    // default. The misspelt row keeps the valid default duration, so it can only be refused for
    // the unknown name. The last row is well formed and is refused for its result: a gain of 0
    // leaves nothing to hear.
    const BadRecipe cases[] = {
        {"unknown oscillator", Recipe(Tone({{"wave", "sawtooth"}})), "parts[0].wave 'sawtooth' is not one of"},
        {"negative duration", Recipe(Tone({{"duration", -1.0}})), "parts[0].duration must be between"},
        {"missing duration", Recipe(json{{"type", "tone"}, {"note", "A4"}}), "parts[0].duration is missing"},
        {"missing pitch", Recipe(json{{"type", "tone"}, {"duration", 0.2}}), "parts[0].freq is missing"},
        {"missing parts", json{{"level", 0.5}}, "parts is missing"},
        {"empty parts", json{{"parts", json::array()}}, "parts must hold at least one part"},
        {"missing type", Recipe(json{{"note", "A4"}, {"duration", 0.2}}), "parts[0].type is missing"},
        {"NaN gain", Recipe(Tone({{"gain", nan}})), "parts[0].gain must be a finite number"},
        {"infinite frequency", Recipe(json{{"type", "tone"}, {"freq", inf}, {"duration", 0.2}}), "parts[0].freq must be a finite"},
        {"text for a number", Recipe(Tone({{"duration", "long"}})), "parts[0].duration must be a number"},
        {"misspelt field", Recipe(Tone({{"duraton", 0.5}})), "parts[0].duraton is not a known field"},
        {"bad note name", Recipe(Tone({{"note", "H4"}})), "'H4' is not a note name"},
        {"loop without a length", json{{"loop", true}, {"parts", json::array({Tone({})})}}, "duration is needed by a loop"},
        {"level above full scale", json{{"level", 1.5}, {"parts", json::array({Tone({})})}}, "level must be between"},
        {"semitones without a root", Recipe(json{{"type", "chord"}, {"notes", {0, 4, 7}}, {"duration", 0.5}}), "needs a root note"},
        {"unknown filter", Recipe(Tone({{"filters", json::array({json{{"type", "comb"}}})}})), "filters[0].type 'comb'"},
        {"pitch envelope going back", Recipe(Tone({{"pitchEnv", {{0.2, 0}, {0.1, 3}}}})), "pitchEnv[1] goes back in time"},
        {"repeat without interval", Recipe(json{{"type", "group"}, {"repeat", 3}, {"parts", json::array({Tone({})})}}),
         "interval is needed"},
        {"voice with no letters", Recipe(json{{"type", "voice"}, {"text", "?!"}}), "has no letters"},
        {"unknown scale", Recipe(json{{"type", "music"}, {"bpm", 90}, {"scale", "blues"}}), "'blues' is not a known scale"},
        {"chord degree not whole", Recipe(json{{"type", "music"}, {"bpm", 90}, {"chords", {1, 2.5}}}), "chords[1] must be a whole"},
        {"duty on a sine", Recipe(Tone({{"duty", 0.3}})), "duty only applies to the square wave"},
        {"unknown effect", json{{"parts", json::array({Tone({})})}, {"effects", json::array({json{{"type", "flanger"}}})}},
         "effects[0].type 'flanger'"},
        {"not an object", json::array({1, 2}), "recipe must be an object"},
        {"silent", Recipe(Tone({{"gain", 0.0}})), "renders silence"},
    };
    for (const BadRecipe& c : cases) {
        SoundBuffer out;
        // Old samples are put in first to show that a refusal empties the caller's buffer and does
        // not leave stale sound in it.
        out.samples = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(SoundSynth::Render(c.recipe, out, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        EXPECT_TRUE(out.samples.empty()) << c.what;
    }
}

TEST(SoundSynthTest, SineHasItsPitchLengthAndLevel) {
    const SoundBuffer out = MustRender(json{{"level", 0.5}, {"parts", json::array({Tone({{"freq", 441.0}, {"duration", 1.0}})})}});
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_NEAR(out.Duration(), 1.0, 0.01);
    // Level sets the peak: half of 32767 is 16383.5, with 2 allowed for rounding.
    EXPECT_NEAR(test::Peak(out.samples), 0.5 * 32767, 2);
    // Two crossings per period make 882 a second at 441 Hz.
    EXPECT_NEAR(test::CrossingRate(out.samples, out.sampleRate), 2 * 441.0, 10.0);
    // A sine's RMS is its peak divided by the square root of 2, here about 0.354; the margin
    // leaves room for short fades at the ends.
    EXPECT_NEAR(test::Rms(out.samples), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(SoundSynthTest, SweepEndsAtItsTargetPitch) {
    // Rising an octave: the second half crosses zero far more often than the first.
    const SoundBuffer out = MustRender(Recipe(Tone({{"freq", 200.0}, {"freqEnd", 800.0}, {"duration", 1.0}})));
    const size_t half = out.samples.size() / 2;
    const std::vector<int16_t> first(out.samples.begin(), out.samples.begin() + half);
    const std::vector<int16_t> second(out.samples.begin() + half, out.samples.end());
    // A sweep in a straight line averages 350 Hz in the first half and 650 Hz in the second, a
    // ratio of 1.86. A sweep by equal ratios gives exactly 2. Either shape passes 1.8, while a
    // tone stuck at its first pitch would give about 1.
    EXPECT_GT(test::CrossingRate(second, out.sampleRate), 1.8 * test::CrossingRate(first, out.sampleRate));
}

TEST(SoundSynthTest, SameRecipeSameSamplesAndTheSeedChangesTheNoise) {
    const json noisy = Recipe(json{{"type", "tone"}, {"wave", "noise"}, {"duration", 0.3}});
    // No seed is given, so the noise has to follow from the recipe alone.
    EXPECT_EQ(MustRender(noisy).samples, MustRender(noisy).samples);
    json seeded = noisy;
    seeded["seed"] = 1;
    json reseeded = noisy;
    reseeded["seed"] = 2;
    EXPECT_EQ(MustRender(seeded).samples, MustRender(seeded).samples);
    // Unrelated noise does not correlate at exactly 0. Over 0.3 s, or 6615 samples, chance alone
    // gives about 0.012, well under the limit; abs also rules out an inverted copy.
    EXPECT_LT(std::abs(test::Correlation(MustRender(seeded).samples, MustRender(reseeded).samples)), 0.1);
    // Rewording a comment keeps the noise; changing the sound gives it fresh noise.
    json commented = noisy;
    commented["comment"] = "a hiss";
    commented["parts"][0]["comment"] = "white";
    EXPECT_EQ(MustRender(commented).samples, MustRender(noisy).samples);
    json longer = noisy;
    longer["parts"][0]["duration"] = 0.31;
    // Correlation covers the common 0.3 s only, so the extra 0.01 s is not what makes the two
    // differ: the noise itself must be new.
    EXPECT_LT(std::abs(test::Correlation(MustRender(longer).samples, MustRender(noisy).samples)), 0.1);
}

TEST(SoundSynthTest, LoopFoldsItsTailOntoItsStartWithoutASeam) {
    // A tone held past the loop's end, not a whole number of periods long: cut there it
    // would click; folded, the seam is as smooth as the rest.
    const json looped = {{"loop", true},
                         {"duration", 1.0},
                         {"parts", json::array({Tone({{"freq", 441.7}, {"duration", 1.3},
                                                      {"env", {{"attack", 0.3}, {"release", 0.3}}}})})}};
    // The tone lasts 1.3 s and the loop 1 s, so the last 0.3 s is added onto the beginning. One
    // second holds 441.7 periods, which leaves a plain cut in the middle of a wave.
    const SoundBuffer out = MustRender(looped);
    // The folded tail must not lengthen the loop: one second is exactly 22050 samples.
    EXPECT_EQ(out.samples.size(), 22050u);
    EXPECT_LE(test::SeamRatio(out.samples), 1.05);
    // The attack at the start is filled in by the folded release: no dip to silence.
    EXPECT_GT(std::abs(out.samples[100]) + std::abs(out.samples[110]) + std::abs(out.samples[120]), 1000);
}

TEST(SoundSynthTest, ExplicitDurationCutsWithAFade) {
    const SoundBuffer out = MustRender(json{{"duration", 0.25}, {"parts", json::array({Tone({{"duration", 1.0}})})}});
    EXPECT_EQ(out.samples.size(), 5513u);  // 0.25 s, rounded
    // The tone would still be sounding at 0.25 s, so a last sample this close to zero shows that
    // the cut was faded.
    EXPECT_LT(std::abs(out.samples.back()), 200);
}

TEST(SoundSynthTest, ChordAndArpeggioTakeNoteNamesOrSemitones) {
    const json byName = Recipe(json{{"type", "chord"}, {"notes", {"C4", "E4", "G4"}}, {"duration", 0.5}});
    const json bySemitones = Recipe(json{{"type", "chord"}, {"root", "C4"}, {"notes", {0, 4, 7}}, {"duration", 0.5}});
    // Seeds differ with the text, but a chord of sines has no noise: the same samples.
    EXPECT_EQ(MustRender(byName).samples, MustRender(bySemitones).samples);
    // Up-down plays 0, 4, 7, 4 and starts over, without striking the top or bottom note twice in a
    // row. Four steps of 0.1 s, played twice, make 0.8 s.
    const SoundBuffer arp = MustRender(Recipe(
        json{{"type", "arpeggio"}, {"root", "C5"}, {"notes", {0, 4, 7}}, {"step", 0.1}, {"repeat", 2}, {"pattern", "updown"}}));
    EXPECT_NEAR(arp.Duration(), 0.8, 0.02);  // up-down over three notes is four steps, twice
}

TEST(SoundSynthTest, NoteNamesAndScales) {
    EXPECT_EQ(synth::NoteNumber("A4"), 69);
    // Numbers follow MIDI, 12 to an octave with C-1 as 0: C#3 is (3 + 1) * 12 + 1 = 49, and Db3 is
    // the same key under another name.
    EXPECT_EQ(synth::NoteNumber("C#3"), 49);
    EXPECT_EQ(synth::NoteNumber("Db3"), 49);
    EXPECT_EQ(synth::NoteNumber("C-1"), 0);
    // Refused in turn: a letter outside A to G, a missing octave, and an octave of two digits.
    EXPECT_FALSE(synth::NoteNumber("H2"));
    EXPECT_FALSE(synth::NoteNumber("A"));
    EXPECT_FALSE(synth::NoteNumber("A44"));
    EXPECT_NEAR(synth::NoteFrequency(69), 440.0, 1e-9);
    const std::vector<int> minor = *synth::ScaleSteps("minor");
    // Degrees count from 0 and wrap by octaves. Minor has seven steps (0, 2, 3, 5, 7, 8, 10), so
    // degree 7 is the root an octave up, 12. Degree -1 is the last step an octave down, 10 - 12 =
    // -2. Degree 9 is step 2 plus an octave, 3 + 12 = 15.
    EXPECT_EQ(synth::ScaleDegree(minor, 7), 12);
    EXPECT_EQ(synth::ScaleDegree(minor, -1), -2);
    EXPECT_EQ(synth::ScaleDegree(minor, 9), 15);
}

TEST(SoundSynthTest, SpeechTuneFallsForStatementsAndRisesForQuestions) {
    const synth::VoiceStyle style;
    // Words, style and last argument are the same in both plans, so only the closing mark can
    // change the tune.
    const synth::SpeechPlan statement = synth::PlanSpeech("We go home.", style, 1);
    const synth::SpeechPlan question = synth::PlanSpeech("We go home?", style, 1);
    // Fatal checks, because calling front or back on an empty vector is undefined behaviour.
    ASSERT_FALSE(statement.pitch.empty());
    ASSERT_FALSE(question.pitch.empty());
    EXPECT_LT(statement.pitch.back().factor, statement.pitch.front().factor);
    EXPECT_GT(question.pitch.back().factor, 1.2);
    // Sung text holds its pitch.
    synth::VoiceStyle sung;
    sung.sing = true;
    EXPECT_TRUE(synth::PlanSpeech("aaah", sung, 1).pitch.empty());
    // Punctuation alone gives a plan without segments, not an error; it is Render that refuses
    // such a text.
    EXPECT_TRUE(synth::PlanSpeech("?! ...", style, 1).segments.empty());
}

TEST(SoundSynthTest, VoiceIsVoicedAndEachTextSoundsItsOwn) {
    auto say = [](const char* text) {
        return MustRender(Recipe(json{{"type", "voice"}, {"text", text}}));
    };
    const SoundBuffer a = say("Onward, for glory!");
    const SoundBuffer b = say("Here we go again.");
    // Stricter than the 0.3 asked of the game's own lines, since these are plain voice parts with
    // nothing mixed in.
    EXPECT_GT(test::Periodicity(a.samples, a.sampleRate), 0.5);
    EXPECT_GT(test::Periodicity(b.samples, b.sampleRate), 0.5);
    // Both lines use the same default voice, so only the text keeps them apart.
    EXPECT_LT(std::abs(test::Correlation(a.samples, b.samples)), 0.5);
    EXPECT_EQ(say("Onward, for glory!").samples, a.samples);
    // Longer text, longer line.
    EXPECT_GT(say("Onward, for glory and for gold!").Duration(), a.Duration() + 0.3);
}

TEST(SoundSynthTest, MusicLoopsAtItsBarLength) {
    // Two bars of four beats at 80 bpm are 8 beats of 0.75 s, which is the 6 s given as the
    // duration. Change tempo or bars and the duration has to follow, or the loop no longer ends on
    // a bar line.
    const json music = {{"loop", true},
                        {"duration", 6.0},
                        {"parts", json::array({json{{"type", "music"}, {"bpm", 80}, {"bars", 2}, {"key", "D3"},
                                                    {"chords", {1, 5}},
                                                    {"drone", {{"gain", 0.3}}},
                                                    {"melody", {{"gain", 0.3}}},
                                                    {"drums", {{"kick", {{"pattern", "x...x..."}}}}}}})},
                        {"effects", json::array({json{{"type", "reverb"}, {"room", 0.6}}})}};
    const SoundBuffer out = MustRender(music);
    // The reverb rings on past the last beat, but must not add to the length.
    EXPECT_EQ(out.samples.size(), size_t(6.0 * 22050));
    EXPECT_LE(test::SeamRatio(out.samples), 1.5);
    EXPECT_GT(test::Periodicity(out.samples, out.sampleRate), 0.3);  // tonal, not noise
    json reseeded = music;
    reseeded["seed"] = 99;
    // Equal samples would mean that the seed never reaches the melody, as the rest of the recipe
    // is unchanged.
    EXPECT_NE(MustRender(reseeded).samples, out.samples);  // the seed makes up another tune
}

}  // namespace
}  // namespace brv
