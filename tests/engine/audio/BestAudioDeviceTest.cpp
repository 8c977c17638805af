#include "AudioTestTones.h"
#include "core/Log.h"
#include "engine/desktop/OpenALAudioDevice.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

int FallbackWarnings(const MemoryLogSink& log) {
    int count = 0;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Warning && line.text.starts_with("audio: no sound device (")) ++count;
    }
    return count;
}

TEST(BestAudioDeviceTest, FallsBackToSilenceWithOneWarning) {
    MemoryLogSink log;
    auto device = MakeBestAudioDevice([](std::string* whyNot) -> std::unique_ptr<AudioDevice> {
        *whyNot = "speakers unplugged";
        return nullptr;
    });
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(log.Count("audio: no sound device (speakers unplugged); playing silently"), 1);
    EXPECT_EQ(FallbackWarnings(log), 1);
}

// Whatever this machine has, the game gets a device that works; without a sound card (the
// usual case on build machines) that is the silent one, announced once.
TEST(BestAudioDeviceTest, ThisMachineGetsAWorkingDevice) {
    MemoryLogSink log;
    auto device = MakeBestAudioDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(FallbackWarnings(log), device->IsSilent() ? 1 : 0);

    VoiceId voice = device->CreateVoice(false);
    device->Play(voice, device->Upload(test::Tone(0.5f)), true);
    device->Update(0.1f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(FallbackWarnings(log), device->IsSilent() ? 1 : 0);
}

}  // namespace
}  // namespace brv
