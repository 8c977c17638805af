#pragma once
// Note names and scales for recipes: "A4" is 440 Hz, "C#3" / "Db3" sharps and flats,
// octaves -1 to 9. Semitone arithmetic is in MIDI numbers (A4 = 69).
#include <optional>
#include <string_view>
#include <vector>

namespace brv::synth {

// MIDI number of a note name, or nullopt when the text is not one.
std::optional<int> NoteNumber(std::string_view name);
double NoteFrequency(double midi);
// Semitones of each degree above the root, or nullopt for an unknown scale name.
std::optional<std::vector<int>> ScaleSteps(std::string_view name);
// Semitones above the root of scale degree `degree` (0-based, may exceed the scale or go
// below 0: each wrap is an octave).
int ScaleDegree(const std::vector<int>& steps, int degree);

}  // namespace brv::synth
