// Both devices must agree on when a voice ends: the game runs headless on the silent one and
// anything timed off IsPlaying has to behave as it does with sound.
#include "AudioTestTones.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/desktop/OpenALAudioDevice.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

enum class Backend { Silent, Loopback };
// googletest finds this by argument lookup and uses it to show the parameter in failure messages.
void PrintTo(Backend b, std::ostream* out) { *out << (b == Backend::Silent ? "silent" : "loopback"); }

class AudioTimingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Silent) {
            device = MakeSilentAudioDevice();
            return;
        }
        std::string whyNot;
        auto made = MakeLoopbackOpenALAudioDevice(rate, &whyNot);
        if (!made) GTEST_SKIP() << "no OpenAL loopback: " << whyNot;
        // Kept as a plain pointer because Render is called on the loopback type; device takes over
        // ownership on the next line. It stays null for the silent backend, which is how Advance
        // tells the two apart.
        loopback = made.get();
        device = std::move(made);
    }

    // Silent time passes in frame-sized Updates; loopback time passes by mixing.
    void Advance(float seconds) {
        if (loopback) {
            loopback->Render(int(std::lround(seconds * float(rate))));
            return;
        }
        const float frame = 1.0f / 100.0f;
        int steps = int(std::lround(seconds / frame));
        for (int i = 0; i < steps; ++i) device->Update(frame);
    }

    VoiceId PlayHalfSecond(bool loop, float pitch = 1.0f) {
        BufferId buffer = device->Upload(test::Tone(0.5f));
        VoiceId voice = device->CreateVoice(false);
        device->SetPitch(voice, pitch);
        device->Play(voice, buffer, loop);
        return voice;
    }

    static constexpr int rate = 44100;
    std::unique_ptr<AudioDevice> device;
    LoopbackOpenALAudioDevice* loopback = nullptr;
};

// At pitch 2 the half second lasts 0.25 s, so the voice is checked at 0.22 s and again at 0.28 s.
// The 0.03 s on either side leaves room for a device that notices the end only at a frame or
// mixing block.
TEST_P(AudioTimingTest, VoiceEndsAfterItsDurationOverPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        VoiceId voice = PlayHalfSecond(false, pitch);
        float length = 0.5f / pitch;
        EXPECT_TRUE(device->IsPlaying(voice));
        Advance(length - 0.03f);
        EXPECT_TRUE(device->IsPlaying(voice));
        Advance(0.06f);
        EXPECT_FALSE(device->IsPlaying(voice));
        device->DestroyVoice(voice);
    }
}

TEST_P(AudioTimingTest, PauseHoldsThePlace) {
    VoiceId voice = PlayHalfSecond(false);
    Advance(0.3f);
    device->Pause(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    // Longer than the whole tone, so a voice whose clock ran on while paused would be over by now.
    Advance(2.0f);
    device->Resume(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Played time is now 0.3 + 0.17 = 0.47 s, just short of the end; the next 0.06 s takes it past
    // 0.5.
    Advance(0.17f);
    EXPECT_TRUE(device->IsPlaying(voice));
    Advance(0.06f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioTimingTest, LoopPlaysUntilStopped) {
    VoiceId voice = PlayHalfSecond(true);
    // Twenty times the length of the tone.
    Advance(10.0f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    // A stopped voice does not come back on Resume.
    device->Resume(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioTimingTest, PlayAgainRestartsFromTheTop) {
    VoiceId voice = PlayHalfSecond(false);
    BufferId buffer = device->Upload(test::Tone(0.5f));
    Advance(0.4f);
    device->Play(voice, buffer, false);
    // 0.8 s since the first Play but only 0.4 s since the second, so the voice is still going only
    // if the second Play started over. Another 0.2 s brings it to 0.6 s, past the end.
    Advance(0.4f);
    EXPECT_TRUE(device->IsPlaying(voice));
    Advance(0.2f);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_P(AudioTimingTest, NothingToPlayIsNotPlaying) {
    VoiceId voice = device->CreateVoice(false);
    BufferId empty = device->Upload(SoundBuffer{"empty", 44100, {}});
    // Looping is asked for on purpose: an empty buffer must not count as playing forever.
    device->Play(voice, empty, true);
    EXPECT_FALSE(device->IsPlaying(voice));
    // A buffer id that was never handed out. The checks after it do the same for voice ids: 0, an
    // unknown one and a destroyed one all answer false.
    device->Play(voice, 12345, false);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_FALSE(device->IsPlaying(0));
    EXPECT_FALSE(device->IsPlaying(voice + 100));
    device->DestroyVoice(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioTimingTest, ::testing::Values(Backend::Silent, Backend::Loopback),
                         [](const auto& info) { return info.param == Backend::Silent ? "Silent" : "Loopback"; });

}  // namespace
}  // namespace brv
