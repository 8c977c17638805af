// What OpenAL actually mixes, read back through the loopback device.
#include "AudioTestTones.h"
#include "engine/desktop/OpenALAudioDevice.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Serves as both the devices' sample rate and the number of frames in one second, so Render(rate *
// 2) below asks for two seconds of sound.
constexpr int rate = 44100;
constexpr int block = 4410;  // 0.1 s

class OpenALLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        // Without a device the skip leaves SetUp early, and gtest then doesn't run the test body,
        // so the tests can use the pointer without checking it.
        device = MakeLoopbackOpenALAudioDevice(rate, &whyNot);
        if (!device) GTEST_SKIP() << "no OpenAL loopback: " << whyNot;
        tone = device->Upload(test::Tone(2.0f));
    }

    // The volume is set before Play, so the voice starts at the level asked for. A positional
    // voice still has to be placed by the caller before the first Render.
    VoiceId Start(bool positional, float volume = 1.0f) {
        VoiceId voice = device->CreateVoice(positional);
        device->SetVolume(voice, volume);
        device->Play(voice, tone, true);
        return voice;
    }

    std::unique_ptr<LoopbackOpenALAudioDevice> device;
    BufferId tone = 0;
};

TEST_F(OpenALLoopbackTest, ToneIsMixedAndStopSilencesIt) {
    VoiceId voice = Start(false);
    std::vector<float> out = device->Render(block);
    // A 16000/32768 sine at full gain, centred: well above noise in both channels.
    EXPECT_GT(test::ChannelRms(out, 0), 0.1f);
    EXPECT_GT(test::ChannelRms(out, 1), 0.1f);

    device->Stop(voice);
    device->Render(block);  // let any fade-out pass
    // The block straight after Stop is thrown away, so this one must be exactly zero, not just
    // quiet.
    EXPECT_EQ(test::Peak(device->Render(block)), 0.0f);
}

// Each change of volume is followed by one discarded block, which keeps a gradual gain change out
// of the measured one. RMS grows in step with gain, so volume 0.5 must give half the level of
// volume 1.
TEST_F(OpenALLoopbackTest, VolumeZeroIsSilentAndVolumeScales) {
    VoiceId voice = Start(false, 0.0f);
    device->Render(block);
    EXPECT_EQ(test::Peak(device->Render(block)), 0.0f);

    device->SetVolume(voice, 1.0f);
    device->Render(block);
    float full = test::ChannelRms(device->Render(block), 0);
    device->SetVolume(voice, 0.5f);
    device->Render(block);
    float half = test::ChannelRms(device->Render(block), 0);
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
}

TEST_F(OpenALLoopbackTest, OneShotsReuseABoundedPool) {
    // 0.05 s is 2205 frames, half a block, so one Render outlasts a whole burst. At most ten blips
    // overlap, and the pool must stop at 10 sources although 100 sounds are played.
    BufferId blip = device->Upload(test::Tone(0.05f));
    for (int i = 0; i < 100; ++i) {
        device->PlayOneShot(blip, 1.0f);
        if (i % 10 == 9) device->Render(block);  // each burst of ten ends before the next
    }
    EXPECT_EQ(device->SourceCount(), 10);
    // All busy: the long tone steals the oldest source rather than adding one.
    for (int i = 0; i < 20; ++i) device->PlayOneShot(tone, 1.0f);
    EXPECT_EQ(device->SourceCount(), 16);
    EXPECT_EQ(device->PlayingOneShots(), 16);
    EXPECT_GT(test::ChannelRms(device->Render(block), 0), 0.1f);
    // 2.1 s of rendering outlasts the 2 s tone, so every one-shot must have ended by itself.
    device->Render(rate * 2 + block);
    EXPECT_EQ(device->PlayingOneShots(), 0);
}

// The source is an offset from the listener, not a place in the world; the test adds the two.
struct SideCase {
    const char* name;
    glm::vec3 listenerForward;
    glm::vec3 source;
    bool louderOnRight;
};
// gtest finds this by argument lookup, so it has to stay in the namespace of SideCase. Failures
// then show the case's name instead of its raw bytes.
void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

class OpenALSideTest : public OpenALLoopbackTest, public ::testing::WithParamInterface<SideCase> {};

// y up, +z North, +x East: facing North, East is on the right.
TEST_P(OpenALSideTest, PositionalVoiceComesFromTheRightSide) {
    const SideCase& c = GetParam();
    // Away from the origin on purpose: if the listener's position were ignored, the western source
    // at x = 10 - 3 = 7 would be heard on the right and its case would fail.
    glm::vec3 listener(10.0f, 1.0f, -3.0f);
    device->SetListener(listener, c.listenerForward, {0.0f, 1.0f, 0.0f});
    VoiceId voice = Start(true);
    device->SetPosition(voice, listener + c.source);
    device->Render(block);
    std::vector<float> out = device->Render(block);
    float left = test::ChannelRms(out, 0);
    float right = test::ChannelRms(out, 1);
    // Checked first, so that a silent mix is reported as silence and not as a wrong side.
    ASSERT_GT(left + right, 0.01f);
    // OpenAL's own axes are right-handed: with forward +z and up +y its right is -x. Coordinates
    // handed over unconverted would swap the sides in all of these cases.
    if (c.louderOnRight) {
        EXPECT_GT(right, 2.0f * left);
    } else {
        EXPECT_GT(left, 2.0f * right);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, OpenALSideTest,
                         ::testing::Values(SideCase{"NorthHearsEastRight", {0, 0, 1}, {3, 0, 0}, true},
                                           SideCase{"NorthHearsWestLeft", {0, 0, 1}, {-3, 0, 0}, false},
                                           SideCase{"SouthHearsEastLeft", {0, 0, -1}, {3, 0, 0}, false},
                                           SideCase{"EastHearsSouthRight", {1, 0, 0}, {0, 0, -3}, true},
                                           SideCase{"EastHearsNorthLeft", {1, 0, 0}, {0, 0, 3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 20 the gain is 8 / (8 + 1 * (20 - 8)) = 0.4, and at 2 the distance is clamped to 8, which
// gives 1. Both places lie straight ahead, so panning takes the same share of the left channel
// each time.
TEST_F(OpenALLoopbackTest, PositionalVoicesFadeWithDistanceOthersDoNot) {
    // Inverse clamped, reference 8, rolloff 1: full level within 8, 0.4 at 20.
    VoiceId voice = Start(true);
    device->SetPosition(voice, {0.0f, 0.0f, 2.0f});
    device->Render(block);
    float near = test::ChannelRms(device->Render(block), 0);
    device->SetPosition(voice, {0.0f, 0.0f, 20.0f});
    device->Render(block);
    float far = test::ChannelRms(device->Render(block), 0);
    EXPECT_NEAR(far / near, 0.4f, 0.02f);
    // Gives the source back before the next voice is made; the count of 1 at the end depends on
    // it.
    device->DestroyVoice(voice);

    VoiceId flat = Start(false);
    device->SetListener({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    device->SetPosition(flat, {0.0f, 0.0f, -100.0f});  // ignored
    device->Render(block);
    float flatLevel = test::ChannelRms(device->Render(block), 0);
    EXPECT_GT(flatLevel, 0.1f);
    EXPECT_EQ(device->SourceCount(), 1);
}

// A trap's sound from a place is heard from that side; the pooled source it used plays the
// next plain one-shot centred again.
TEST_F(OpenALLoopbackTest, OneShotsFromAPlaceAreHeardFromItsSide) {
    device->SetListener({0, 1, 0}, {0, 0, 1}, {0, 1, 0});
    device->PlayOneShotAt(tone, {4, 1, 3}, 1.0f);
    device->Render(block);
    std::vector<float> out = device->Render(block);
    EXPECT_GT(test::ChannelRms(out, 1), 2.0f * test::ChannelRms(out, 0)) << "East of a listener facing North: right";
    device->Render(rate * 2);
    // The pooled source must be idle here, or the next one-shot would take a second one and the
    // reuse would go untested.
    ASSERT_EQ(device->PlayingOneShots(), 0);
    device->PlayOneShot(tone, 1.0f);
    EXPECT_EQ(device->SourceCount(), 1) << "the same pooled source";
    device->Render(block);
    out = device->Render(block);
    const float left = test::ChannelRms(out, 0), right = test::ChannelRms(out, 1);
    EXPECT_GT(left, 0.1f);
    EXPECT_NEAR(left / right, 1.0f, 0.05f);
}

// OpenAL calls act on whichever context is current, so calls to the two devices are interleaved
// here: stopping a voice on one must leave the other's playing and audible.
TEST_F(OpenALLoopbackTest, TwoDevicesKeepTheirOwnVoices) {
    std::string whyNot;
    auto other = MakeLoopbackOpenALAudioDevice(rate, &whyNot);
    ASSERT_TRUE(other) << whyNot;
    VoiceId voice = Start(false);
    BufferId otherTone = other->Upload(test::Tone(1.0f));
    VoiceId otherVoice = other->CreateVoice(false);
    other->Play(otherVoice, otherTone, false);
    EXPECT_GT(test::ChannelRms(device->Render(block), 0), 0.1f);
    other->Stop(otherVoice);
    other->Render(block);
    EXPECT_EQ(test::Peak(other->Render(block)), 0.0f);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_GT(test::ChannelRms(device->Render(block), 0), 0.1f);
}

}  // namespace
}  // namespace brv
