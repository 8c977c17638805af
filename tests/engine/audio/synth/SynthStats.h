#pragma once
// Waveform measures the synth tests judge clips by.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace brv::test {

inline double Rms(const std::vector<int16_t>& s) {
    double sum = 0.0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size())) / 32768.0;
}

inline int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// How far the end-to-start step of a looping clip exceeds the steps around it: at most 1
// for a clean join, far above 1 for a click.
inline double SeamRatio(const std::vector<int16_t>& s, size_t window = 64) {
    const size_t n = s.size();
    int local = 1;
    for (size_t i = 1; i < window; ++i) {
        local = std::max(local, std::abs(s[i] - s[i - 1]));
        local = std::max(local, std::abs(s[n - i] - s[n - i - 1]));
    }
    return double(std::abs(s[0] - s[n - 1])) / double(local);
}

// Normalised correlation of two clips over their common length.
inline double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Mean over the loud frames of the best normalised autocorrelation at lags of a voice's
// pitch (60 to 500 Hz): near 1 for a voiced, vowel-like sound, near 0 for noise.
inline double Periodicity(const std::vector<int16_t>& s, int sampleRate, int maxFrames = 8) {
    const size_t frame = 1024;
    const double loud = 0.05 * 32768.0;
    double sum = 0.0;
    int frames = 0;
    for (size_t at = 0; at + frame + size_t(sampleRate / 60) < s.size() && frames < maxFrames; at += frame) {
        double energy = 0.0;
        for (size_t i = 0; i < frame; ++i) energy += double(s[at + i]) * s[at + i];
        if (std::sqrt(energy / frame) < loud) continue;
        double best = 0.0;
        for (int lag = sampleRate / 500; lag <= sampleRate / 60; ++lag) {
            double r = 0.0, e2 = 0.0;
            for (size_t i = 0; i < frame; ++i) {
                r += double(s[at + i]) * s[at + i + size_t(lag)];
                e2 += double(s[at + i + size_t(lag)]) * s[at + i + size_t(lag)];
            }
            best = std::max(best, r / std::sqrt(energy * e2));
        }
        sum += best;
        ++frames;
    }
    return frames ? sum / frames : 0.0;
}

// The median pitch in Hz over the loud frames (60 to 500 Hz), 0 when no frame is voiced. Of the
// lags that nearly match the best, the shortest: a lag of two periods is not half the pitch.
inline double MedianPitch(const std::vector<int16_t>& s, int sampleRate) {
    const size_t frame = 1024;
    const double loud = 0.05 * 32768.0;
    std::vector<double> pitches;
    for (size_t at = 0; at + frame + size_t(sampleRate / 60) < s.size(); at += frame / 2) {
        double energy = 0.0;
        for (size_t i = 0; i < frame; ++i) energy += double(s[at + i]) * s[at + i];
        if (std::sqrt(energy / frame) < loud) continue;
        std::vector<double> r(size_t(sampleRate / 60) + 1, 0.0);
        double best = 0.0;
        for (int lag = sampleRate / 500; lag <= sampleRate / 60; ++lag) {
            double c = 0.0, e2 = 0.0;
            for (size_t i = 0; i < frame; ++i) {
                c += double(s[at + i]) * s[at + i + size_t(lag)];
                e2 += double(s[at + i + size_t(lag)]) * s[at + i + size_t(lag)];
            }
            r[size_t(lag)] = e2 > 0.0 ? c / std::sqrt(energy * e2) : 0.0;
            best = std::max(best, r[size_t(lag)]);
        }
        if (best < 0.5) continue;  // unvoiced
        for (int lag = sampleRate / 500; lag <= sampleRate / 60; ++lag)
            if (r[size_t(lag)] >= 0.9 * best) {
                pitches.push_back(double(sampleRate) / lag);
                break;
            }
    }
    if (pitches.empty()) return 0.0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

// Zero crossings per second.
inline double CrossingRate(const std::vector<int16_t>& s, int sampleRate) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return s.empty() ? 0.0 : crossings * double(sampleRate) / double(s.size());
}

}  // namespace brv::test
