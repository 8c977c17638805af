/*
 * Records the mixer's output in memory and can save it as a WAV file. Each Update advances the
 * mixer, then renders as many frames as the elapsed time calls for onto the end of `samples`,
 * which WriteWav later converts to 16-bit values.
 */
#include "engine/desktop/SoundTape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace brv {

std::unique_ptr<SoundTape> SoundTape::Make(int sampleRate, std::string* whyNot) {
    auto mixer = MakeLoopbackOpenALAudioDevice(sampleRate, whyNot);
    if (!mixer) return nullptr;
    return std::unique_ptr<SoundTape>(new SoundTape(std::move(mixer), sampleRate));
}

void SoundTape::Update(float realDeltaSeconds) {
    mixer->Update(realDeltaSeconds);
    // The fraction of a frame left over is carried on, so rounding does not shorten the tape:
    // steps of 1/64 s at 44100 Hz are 689.0625 frames, giving 689 each time and 690 on the
    // sixteenth. Negative steps count as zero.
    owed += double(std::max(realDeltaSeconds, 0.0f)) * rate;
    const int frames = int(owed);
    if (frames <= 0) return;
    owed -= frames;
    const size_t at = samples.size();
    samples.resize(at + size_t(frames) * LoopbackOpenALAudioDevice::channels);
    mixer->Render(samples.data() + at, frames);
}

namespace {

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

}  // namespace

bool SoundTape::WriteWav(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    const uint16_t channels = LoopbackOpenALAudioDevice::channels;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate) * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        // Full scale maps to ±32767, and 0.5 becomes 16384.
        Put16(out, uint16_t(int16_t(std::lround(clamped * 32767.0f))));
    }
    if (!out) {
        if (error) *error = "writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace brv
