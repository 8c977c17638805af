/*
 * Plays the real game on a silent audio device and judges its sound from the device's history of
 * play records: the clip's name, whether it loops and whether it has a place. The tests start a
 * run through the knight, let game time pass, then read the history. It keeps growing until it is
 * cleared, so a test that counts sounds over a stretch clears it first. Music volume under a voice
 * is read from the audio manager instead, as the history holds only starts.
 */
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/SilentAudioDevice.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"

namespace brv::testing {
namespace {

class GameSoundsTest : public GameFixture {};

TEST_F(GameSoundsTest, ARunPlaysFootstepsMusicAndAStartLineWithNoMissingClip) {
    // Has to exist before the first sound, so that a clip missing during the idles is logged here
    // too.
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
    bool music = false, rattle = false, startLine = false, jump = false;
    int left = 0, right = 0;
    for (const PlayRecord& p : device.History()) {
        music |= p.bufferName == "music_dungeon" && p.loop;
        rattle |= p.bufferName == "dungeon_run_loop" && p.loop;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test and any of the start lines will do.
        startLine |= p.bufferName.rfind("Game_Start_", 0) == 0;
        jump |= p.bufferName == "jump_takeoff";
        left += p.bufferName == "footstep1" ? 1 : 0;
        right += p.bufferName == "footstep2" ? 1 : 0;
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(rattle);
    EXPECT_TRUE(startLine);
    EXPECT_TRUE(jump);
    // Feet in turn.
    EXPECT_GE(left + right, 2);
    // Alternating feet can differ by one at most: seven steps are four and three.
    EXPECT_LE(std::abs(left - right), 1);
}

// Steps follow the run cycle on the game's clock, two a cycle: as the knight speeds up, so do
// they, whatever the frame rate.
TEST_F(GameSoundsTest, FootstepsKeepTheKnightsPaceNotTheFrameRate) {
    auto& device = static_cast<SilentAudioDevice&>(engine->Audio());
    Knight().StartClicked();
    Seconds(3.0);
    // Drops the steps of the first three seconds, so that the history covers the same 240 frames
    // as the cycles summed below.
    device.ClearHistory();
    AnimationComponent* anim = Knight().Animation();
    ASSERT_NE(anim, nullptr);
    float cycles = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        // The speed is read anew each frame because it changes during the run. At a steady speed
        // of 1, 240 frames are 4 seconds, or about 6.67 cycles of 0.6 seconds, and so about 13.3
        // steps.
        cycles += anim->GetSpeed("run") / 60.0f / 0.6f;
    }
    int steps = 0;
    for (const PlayRecord& p : device.History()) steps += p.bufferName.rfind("footstep", 0) == 0 ? 1 : 0;
    EXPECT_GT(cycles, 1.0f);
    // One step of slack, as the stretch may begin and end in the middle of a cycle.
    EXPECT_NEAR(float(steps), 2.0f * cycles, 1.0f);
}

// The camera carries the ears: a trap's or a pick-up's sound is played from where it is, and the
// music steps back under a voice line.
TEST_F(GameSoundsTest, SoundsComeFromTheirPlaceAndMusicDucksUnderVoices) {
    auto& device = static_cast<SilentAudioDevice&>(engine->Audio());
    Knight().StartClicked();
    Seconds(12.0);
    const GameObject* camera = Master().MainCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(glm::distance(device.ListenerPosition(), camera->transform.Position()), 0.01f);
    int placed = 0;
    for (const PlayRecord& p : device.History()) placed += p.positional ? 1 : 0;
    EXPECT_GT(placed, 0) << "the staging room's door is heard from its place";

    AudioManager& audio = *AudioManager::Instance;
    ASSERT_FALSE(audio.VoiceOvers.empty());
    // Ends any line left over from the run, so the music is back at full volume before the voice
    // is tried.
    audio.StopVoice();
    Seconds(1.0);
    EXPECT_FLOAT_EQ(audio.MusicDuck, 1.0f);
    AudioManager::Play(audio.VoiceOvers.back());
    if (!audio.IsVoicePlaying()) GTEST_SKIP() << "voice lines are switched off in this scene";
    Seconds(0.5);
    // An exact match after half a second means the fade has arrived at its end value, not just
    // begun.
    EXPECT_FLOAT_EQ(audio.MusicDuck, AudioManager::kMusicUnderVoice);
    audio.StopVoice();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(audio.MusicDuck, 1.0f);
}

}  // namespace
}  // namespace brv::testing
