// The mix a player hears, recorded from a headless session: stereo, since sounds come from their
// places, and never past full scale.
#include "support/GameProcess.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace brv::test {
namespace {

// Samples are interleaved, left then right for stereo. Zero channels and no samples mean the file
// could not be read.
struct RecordedSound {
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;
};

// Just enough of a WAV reader for the file the game writes (PCM, the data chunk after fmt).
RecordedSound ReadRecordedWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RecordedSound sound;
    // The size test comes first, so the comparisons and the header reads below stay inside the
    // buffer; a missing file gives no bytes and returns here.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return sound;
    // Going through uint8_t keeps a byte above 127 from sign-extending over the other: 0x44, 0xAC
    // gives 0xAC44, or 44100.
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    sound.channels = u16(22);
    sound.rate = int(u32(24));
    // The size the header declares is capped at the bytes present, so the copy cannot read past
    // the end; halving turns bytes into samples.
    const size_t count = std::min<size_t>(u32(40), bytes.size() - 44) / 2;
    sound.samples.resize(count);
    std::memcpy(sound.samples.data(), bytes.data() + 44, count * 2);
    return sound;
}

class SoundRecordingTest : public GameProcessTest {};

TEST_F(SoundRecordingTest, TwentySecondsOfPlayAreStereoAndDoNotClip) {
    const std::string wav = (dir / "play.wav").string();
    RunForStatus("--autopilot --seed 5 --seconds 20 --record-sound " + wav);
    const RecordedSound sound = ReadRecordedWav(wav);
    ASSERT_EQ(sound.channels, 2);
    ASSERT_EQ(sound.rate, 44100);
    // Two samples make a frame, so 20 seconds is 882000 frames, give or take 2205.
    EXPECT_NEAR(double(sound.samples.size()) / 2.0 / sound.rate, 20.0, 0.05);
    double level = 0.0, sideways = 0.0;
    int peak = 0;
    for (size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
        const double l = sound.samples[i], r = sound.samples[i + 1];
        level += l * l + r * r;
        // Stays zero when both channels carry the same signal.
        sideways += (l - r) * (l - r);
        // Taken as int, since the magnitude of -32768 does not fit in int16_t.
        peak = std::max({peak, std::abs(int(l)), std::abs(int(r))});
    }
    const double frames = double(sound.samples.size() / 2);
    const double rms = std::sqrt(level / (2.0 * frames)), difference = std::sqrt(sideways / frames);
    EXPECT_GT(rms, 500.0) << "music, steps and the run's sounds are there";
    EXPECT_GT(difference, 0.1 * rms) << "left and right differ";
    EXPECT_LT(peak, 32767) << "nothing reaches full scale";
}

TEST_F(SoundRecordingTest, RecordingNeedsAHeadlessSession) {
    // 2>&1 puts the refusal message into the output searched below.
    const ProcessOutput r = RunShellCommand(std::string(BRV_GAME_EXE) + " --record-sound x.wav --frames 1 2>&1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--record-sound needs --headless"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace brv::test
