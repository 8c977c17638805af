/*
 * Plays a short scripted run on the silent audio device, then judges it by two records: the log,
 * which must name no missing clip, and the device's play history, which must hold the expected
 * sounds.
 */
#include "engine/audio/SilentAudioDevice.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"

namespace brv::testing {
namespace {

class GameSoundsTest : public GameFixture {};

TEST_F(GameSoundsTest, ARunPlaysFootstepsMusicAndAStartLineWithNoMissingClip) {
    MemoryLogSink log;
    Seconds(8.0);  // idles, with their voice lines
    Knight().StartClicked();
    Seconds(3.0);
    Knight().Jump();
    Seconds(1.5);
    Knight().Slide();
    Seconds(1.5);
    Master().Pause();
    Master().Pause();
    Seconds(3.5);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("MISSING SOUND CLIP"), std::string::npos) << line.text;
    auto& device = static_cast<SilentAudioDevice&>(engine->Audio());
    bool music = false, footsteps = false, startLine = false, jump = false;
    // One matching record sets a flag for good. Music and footsteps must also have been started as
    // loops, and rfind at position 0 tests for a prefix, so any of the start lines counts.
    for (const PlayRecord& p : device.History()) {
        music |= p.bufferName == "music_dungeon" && p.loop;
        footsteps |= p.bufferName == "dungeon_run_loop" && p.loop;
        startLine |= p.bufferName.rfind("Game_Start_", 0) == 0;
        jump |= p.bufferName == "jump_takeoff";
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(footsteps);
    EXPECT_TRUE(startLine);
    EXPECT_TRUE(jump);
}

}  // namespace
}  // namespace brv::testing
