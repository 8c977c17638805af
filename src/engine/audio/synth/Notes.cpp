/*
 * Converts note names to MIDI numbers, MIDI numbers to frequencies, and scale degrees to
 * semitones. The functions keep no state; the step list from ScaleSteps is what ScaleDegree takes
 * as its scale.
 */
#include "engine/audio/synth/Notes.h"

#include <cctype>
#include <cmath>

namespace brv::synth {

// Semitones count from C, where the octave number changes. "C#3" gives (3 + 1) * 12 + 1 = 49.
std::optional<int> NoteNumber(std::string_view name) {
    if (name.empty()) return std::nullopt;
    static constexpr int letterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = char(std::toupper((unsigned char)name[0]));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = letterSemitones[letter - 'A'];
    size_t i = 1;
    // Accidentals add up and may cross the octave: "Cb4" is 59.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left, and the length test guards the access to it.
    if (i + 1 != name.size() || !std::isdigit((unsigned char)name[i])) return std::nullopt;
    int octave = name[i] - '0';
    if (negative) {
        if (octave != 1) return std::nullopt;
        octave = -1;
    }
    return (octave + 1) * 12 + semitone;
}

// Twelve semitones double the frequency: 81 gives 880 Hz. Fractions are allowed.
double NoteFrequency(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

std::optional<std::vector<int>> ScaleSteps(std::string_view name) {
    if (name == "major") return std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    if (name == "minor") return std::vector<int>{0, 2, 3, 5, 7, 8, 10};
    if (name == "harmonicMinor") return std::vector<int>{0, 2, 3, 5, 7, 8, 11};
    if (name == "dorian") return std::vector<int>{0, 2, 3, 5, 7, 9, 10};
    if (name == "phrygian") return std::vector<int>{0, 1, 3, 5, 7, 8, 10};
    if (name == "pentatonic") return std::vector<int>{0, 3, 5, 7, 10};
    return std::nullopt;
}

// Rounds the octave down for negative degrees, keeping the index within the scale. In minor,
// degree -1 gives octave -1 and index 6, so -12 + 10 = -2. The steps must not be empty.
int ScaleDegree(const std::vector<int>& steps, int degree) {
    const int n = int(steps.size());
    int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int index = degree - octave * n;
    return octave * 12 + steps[size_t(index)];
}

}  // namespace brv::synth
