/*
 * Drives the silent device with synthetic tones and reads back what a real device would have done
 * with them. Each test builds its own device, so histories, voices and pools never mix. Tones go
 * in through Upload, are started on a voice or as one-shots, and the result is read from the
 * history, the playing state or the position. Time moves by hand through Update, which lets
 * lengths be checked without waiting.
 */
#include "AudioTestTones.h"
#include "engine/audio/SilentAudioDevice.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(SilentAudioDeviceTest, HistoryRecordsWhatWouldHavePlayed) {
    SilentAudioDevice device;
    BufferId step = device.Upload(test::Tone(0.1f, 440.0f, 44100, "step"));
    BufferId wind = device.Upload(test::Tone(1.0f, 220.0f, 22050, "wind"));
    VoiceId voice = device.CreateVoice(true);
    device.SetVolume(voice, 0.25f);
    device.SetPitch(voice, 0.8f);
    device.Play(voice, wind, true);
    device.PlayOneShot(step, 3.0f, 1.5f);  // volume over 1 is capped like OpenAL caps it
    device.Play(voice, 999, false);        // unknown buffer: not a play

    ASSERT_EQ(device.History().size(), 2u);
    const PlayRecord& looped = device.History()[0];
    EXPECT_EQ(looped.bufferName, "wind");
    EXPECT_FLOAT_EQ(looped.volume, 0.25f);
    EXPECT_FLOAT_EQ(looped.pitch, 0.8f);
    EXPECT_FALSE(looped.oneShot);
    EXPECT_TRUE(looped.loop);
    EXPECT_EQ(looped.voice, voice);
    const PlayRecord& shot = device.History()[1];
    EXPECT_EQ(shot.bufferName, "step");
    EXPECT_FLOAT_EQ(shot.volume, 1.0f);
    EXPECT_FLOAT_EQ(shot.pitch, 1.5f);
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FALSE(shot.loop);
    // One-shots are recorded under voice 0, since the caller created no voice for them.
    EXPECT_EQ(shot.voice, 0u);

    device.ClearHistory();
    EXPECT_TRUE(device.History().empty());
    EXPECT_FALSE(device.IsPlaying(voice));  // the failed Play stopped it
}

TEST(SilentAudioDeviceTest, HistoryOfALongSessionKeepsTheLatestPlaysOnly) {
    SilentAudioDevice device;
    BufferId step = device.Upload(test::Tone(0.1f, 440.0f, 44100, "step"));
    // Going past the limit three times, and ending 7 plays after a multiple of it, exercises the
    // trimming repeatedly and not just at its first edge.
    const size_t plays = SilentAudioDevice::historyLimit * 3 + 7;
    for (size_t i = 0; i < plays; ++i) device.PlayOneShot(step, float(i % 100) / 100.0f);
    EXPECT_LE(device.History().size(), SilentAudioDevice::historyLimit);
    // Any size from half the limit up to the limit passes, so old records may be dropped in
    // blocks.
    EXPECT_GE(device.History().size(), SilentAudioDevice::historyLimit / 2);
    EXPECT_FLOAT_EQ(device.History().back().volume, float((plays - 1) % 100) / 100.0f);
}

TEST(SilentAudioDeviceTest, OneShotsShareACappedPoolAndRunOut) {
    SilentAudioDevice device;
    BufferId shortOne = device.Upload(test::Tone(0.2f));
    for (int i = 0; i < 100; ++i) device.PlayOneShot(shortOne, 1.0f, 2.0f);
    EXPECT_EQ(device.PlayingOneShots(), 16);
    // All 100 plays are recorded although only 16 sound at once.
    EXPECT_EQ(device.History().size(), 100u);
    // At pitch 2 the 0.2 s tone lasts 0.1 s: at 0.09 s the pool is still full, at 0.11 s it is
    // empty.
    device.Update(0.09f);
    EXPECT_EQ(device.PlayingOneShots(), 16);
    device.Update(0.02f);
    EXPECT_EQ(device.PlayingOneShots(), 0);
}

TEST(SilentAudioDeviceTest, PausedVoiceIsNeitherPlayingNorAdvancing) {
    SilentAudioDevice device;
    VoiceId voice = device.CreateVoice(false);
    device.Play(voice, device.Upload(test::Tone(0.5f)), false);
    device.Pause(voice);
    device.Update(100.0f);
    EXPECT_TRUE(device.IsPaused(voice));
    device.Resume(voice);
    // The 100 s spent paused must not count: 0.49 s after Resume, the 0.5 s tone still has 0.01 s
    // left.
    device.Update(0.49f);
    EXPECT_TRUE(device.IsPlaying(voice));
}

TEST(SilentAudioDeviceTest, OnlyPositionalVoicesMove) {
    SilentAudioDevice device;
    VoiceId placed = device.CreateVoice(true);
    VoiceId flat = device.CreateVoice(false);
    device.SetPosition(placed, {3.0f, 0.0f, 4.0f});
    device.SetPosition(flat, {3.0f, 0.0f, 4.0f});
    EXPECT_EQ(device.VoicePosition(placed), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(device.VoicePosition(flat), glm::vec3(0.0f));
}

}  // namespace
}  // namespace brv
