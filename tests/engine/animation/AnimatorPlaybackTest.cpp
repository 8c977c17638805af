/*
 * Checks how an Animator runs clips over time: wrapping at the end, speed, restarting, stopping by
 * layer, and queueing. Most tests use a clip that moves Hips x in a straight line, so one sampled
 * number reveals the clip time. Playback moves only through Update, which also ends finished clips
 * and starts queued ones. The last tests cover unknown clip names and channels for bones the
 * skeleton lacks.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "core/Log.h"
#include "engine/animation/ClipBuilder.h"

namespace brv {
namespace {

using namespace animtest;

// Hips x runs linearly 0 -> 10 over one second, so the pose reads back the clip time.
AnimationClip Ramp(const char* name, WrapMode wrap, float length = 1.0f) {
    // Using the line's own slope as the tangent on both sides of each key keeps the curve
    // straight; flat tangents would ease in and out, and x would no longer be proportional to
    // time.
    const float slope = 10.0f / length;
    return ClipBuilder(name, length).Wrap(wrap).Move("Hips", {{0, 0, slope, slope}, {length, 10, slope, slope}}, Axis::X).Build();
}

float HipsX(const Animator& animator) {
    Pose pose;
    animator.Sample(pose);
    return pose.locals[Hips].position.x;
}

class AnimatorPlayback : public ::testing::Test {
protected:
    Animator animator{MakeBiped()};
};

TEST_F(AnimatorPlayback, OnceClipStopsAtItsEndAndLeavesTheBindPose) {
    animator.AddClip(Ramp("attack", WrapMode::Once));
    ASSERT_TRUE(animator.Play("attack"));
    animator.Update(0.6f);
    EXPECT_TRUE(animator.IsPlaying("attack"));
    EXPECT_NEAR(HipsX(animator), 6.0f, 1e-4f);
    // The total is now exactly the clip's length, and reaching the end is enough to stop. With
    // nothing playing, the sample falls back to the bind pose.
    animator.Update(0.4f);
    EXPECT_FALSE(animator.IsPlaying("attack"));
    EXPECT_FALSE(animator.IsPlayingAny());
    EXPECT_FLOAT_EQ(HipsX(animator), 0.0f);  // bind x of Hips
}

TEST_F(AnimatorPlayback, WrapModesMapTimePastTheEnd) {
    const struct {
        WrapMode wrap;
        float expectedX;  // at 1.25 s of a 1 s clip
        bool stillPlaying;
    } cases[] = {
        {WrapMode::Loop, 2.5f, true},
        {WrapMode::PingPong, 7.5f, true},
        {WrapMode::ClampForever, 10.0f, true},
        {WrapMode::Once, 0.0f, false},
    };
    // At 1.25 s Loop wraps to 0.25 s (x = 2.5), PingPong runs back to 0.75 s (7.5), and
    // ClampForever holds the end (10). Once has stopped, so x is the bind value 0.
    for (const auto& c : cases) {
        Animator a(MakeBiped());
        a.AddClip(Ramp("clip", c.wrap));
        a.Play("clip");
        for (int i = 0; i < 5; ++i) a.Update(0.25f);
        EXPECT_EQ(a.IsPlaying("clip"), c.stillPlaying) << WrapModeName(c.wrap);
        EXPECT_NEAR(HipsX(a), c.expectedX, 1e-3f) << WrapModeName(c.wrap);
    }
}

TEST_F(AnimatorPlayback, LoopKeepsItsTimeWithinOneLength) {
    animator.AddClip(Ramp("run", WrapMode::Loop, 0.6f));
    animator.Play("run");
    for (int i = 0; i < 1000; ++i) animator.Update(0.016f);  // 16 s
    EXPECT_GE(animator.GetTime("run"), 0.0f);
    EXPECT_LT(animator.GetTime("run"), 0.6f);
    // 16 s holds 26 whole loops of 0.6 s, or 15.6 s, which leaves 0.4 s. The tolerance absorbs the
    // rounding of a thousand small additions.
    EXPECT_NEAR(animator.GetTime("run"), std::fmod(16.0f, 0.6f), 1e-3f);
}

TEST_F(AnimatorPlayback, SpeedScalesTime) {
    animator.AddClip(Ramp("run", WrapMode::Loop, 2.0f));
    animator.SetSpeed("run", 2.0f);
    animator.Play("run");
    // GetTime counts in clip time: 0.3 s at speed 2 is 0.6 s. This clip climbs 5 units a second,
    // so x is 3.
    animator.Update(0.3f);
    EXPECT_NEAR(animator.GetTime("run"), 0.6f, 1e-5f);
    EXPECT_NEAR(HipsX(animator), 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator.GetSpeed("run"), 2.0f);

    // Backwards: a Once clip starts at its end and stops at 0.
    animator.AddClip(Ramp("rewind", WrapMode::Once));
    // Set before Play, which picks the starting end from the sign of the speed. One second at -0.5
    // goes from 1.0 to 0.5 (x = 5), and the next one reaches 0.
    animator.SetSpeed("rewind", -0.5f);
    animator.Play("rewind");
    animator.Update(1.0f);
    EXPECT_NEAR(HipsX(animator), 5.0f, 1e-3f);
    animator.Update(1.0f);
    EXPECT_FALSE(animator.IsPlaying("rewind"));
}

TEST_F(AnimatorPlayback, PlayStopsOnlyTheSameLayerUnlessToldToStopAll) {
    animator.AddClip(Ramp("run", WrapMode::Loop));
    animator.AddClip(Ramp("jump", WrapMode::Loop));
    animator.AddClip(Ramp("wave", WrapMode::Loop));
    animator.SetLayer("wave", 1);

    animator.Play("run");
    animator.Play("wave");
    // Shares layer 0 with run and so replaces it; wave is on layer 1 and goes on.
    animator.Play("jump");
    EXPECT_FALSE(animator.IsPlaying("run"));
    EXPECT_TRUE(animator.IsPlaying("jump"));
    EXPECT_TRUE(animator.IsPlaying("wave"));

    animator.Play("run", PlayMode::StopAll);
    EXPECT_TRUE(animator.IsPlaying("run"));
    EXPECT_FALSE(animator.IsPlaying("jump"));
    EXPECT_FALSE(animator.IsPlaying("wave"));
}

TEST_F(AnimatorPlayback, PlayRestartsAtTimeZero) {
    animator.AddClip(Ramp("run", WrapMode::Loop));
    animator.Play("run");
    animator.Update(0.5f);
    // Playing a clip that is already running starts it over rather than being ignored.
    animator.Play("run");
    EXPECT_FLOAT_EQ(animator.GetTime("run"), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetWeight("run"), 1.0f);
}

TEST_F(AnimatorPlayback, QueuedClipStartsWhenTheCurrentOneEnds) {
    animator.AddClip(Ramp("attack", WrapMode::Once, 0.5f));
    animator.AddClip(Ramp("idle", WrapMode::Loop));
    animator.Play("attack");
    ASSERT_TRUE(animator.PlayQueued("idle"));
    EXPECT_FALSE(animator.IsPlaying("idle"));

    animator.Update(0.3f);
    EXPECT_FALSE(animator.IsPlaying("idle"));
    // Attack ends 0.1 s before this update does. Idle still begins at time 0, so the surplus is
    // not carried over, and the next 0.1 s puts x at 1.
    animator.Update(0.3f);
    EXPECT_FALSE(animator.IsPlaying("attack"));
    EXPECT_TRUE(animator.IsPlaying("idle"));
    EXPECT_FLOAT_EQ(animator.GetTime("idle"), 0.0f);
    animator.Update(0.1f);
    EXPECT_NEAR(HipsX(animator), 1.0f, 1e-3f);
}

TEST_F(AnimatorPlayback, QueueWaitsForItsOwnLayerAndForLoopsToBeStopped) {
    animator.AddClip(Ramp("run", WrapMode::Loop));
    animator.AddClip(Ramp("land", WrapMode::ClampForever, 0.5f));
    animator.AddClip(Ramp("wave", WrapMode::Once));
    animator.AddClip(Ramp("idle", WrapMode::Loop));
    animator.SetLayer("wave", 1);

    animator.Play("run");
    animator.PlayQueued("wave");  // layer 1 is idle: plays now
    EXPECT_TRUE(animator.IsPlaying("wave"));

    animator.PlayQueued("idle");
    animator.Update(3.0f);  // a loop never ends by itself
    EXPECT_FALSE(animator.IsPlaying("idle"));
    animator.Stop("run");
    // Stop leaves the layer free, and this small step gives the queue the chance to start idle.
    animator.Update(0.01f);
    EXPECT_TRUE(animator.IsPlaying("idle"));

    // A clamped clip counts as done once it reaches its end.
    animator.Play("land");
    animator.PlayQueued("idle");
    animator.Update(0.4f);
    EXPECT_FALSE(animator.IsPlaying("idle"));
    // 0.6 s is past land's length of 0.5 s. A ClampForever clip would hold its last pose for good,
    // so the queued clip has to replace it.
    animator.Update(0.2f);
    EXPECT_TRUE(animator.IsPlaying("idle"));
    EXPECT_FALSE(animator.IsPlaying("land"));
}

// Idle is only waiting when Stop is called, so Stop must search the queue as well as the playing
// clips. The update then runs well past the end of attack, when idle would have started.
TEST_F(AnimatorPlayback, StopDropsTheClipFromTheQueue) {
    animator.AddClip(Ramp("attack", WrapMode::Once, 0.5f));
    animator.AddClip(Ramp("idle", WrapMode::Loop));
    animator.Play("attack");
    animator.PlayQueued("idle");
    animator.Stop("idle");
    animator.Update(1.0f);
    EXPECT_FALSE(animator.IsPlayingAny());
}

// Calls that report success return false for an unknown name, GetTime returns 0, and the void
// calls do nothing.
TEST_F(AnimatorPlayback, UnknownNamesAreHarmless) {
    EXPECT_FALSE(animator.HasClip("ghost"));
    EXPECT_FALSE(animator.Play("ghost"));
    EXPECT_FALSE(animator.CrossFade("ghost"));
    EXPECT_FALSE(animator.PlayQueued("ghost"));
    EXPECT_FALSE(animator.AddMixingTransform("ghost", "Hips"));
    animator.Stop("ghost");
    animator.SetSpeed("ghost", 3.0f);
    EXPECT_FALSE(animator.IsPlaying("ghost"));
    EXPECT_FLOAT_EQ(animator.GetTime("ghost"), 0.0f);
}

TEST_F(AnimatorPlayback, ChannelsForMissingBonesAreIgnoredWithAWarning) {
    // Has to exist before AddClip, because the warning is logged while the clip is being added.
    MemoryLogSink log;
    animator.AddClip(ClipBuilder("tail", 1.0f)
                         .Rotate("Tail", {{0, 90}}, Axis::X)
                         .Move("Hips", {{0, 4}}, Axis::Y)
                         .Build());
    EXPECT_TRUE(log.ContainsSubstring("Tail"));
    animator.Play("tail");
    animator.Update(0.1f);
    Pose pose;
    animator.Sample(pose);
    // The Hips channel still works beside the ignored one: y is 4 instead of the bind value 1.
    EXPECT_FLOAT_EQ(pose.locals[Hips].position.y, 4.0f);
}

}  // namespace
}  // namespace brv
