/*
 * Plays tweens on a scene object and compares its transform or material with values worked out by
 * hand after a set number of frames. Most tests use a slide of local x from 0 to 8 in one second,
 * so at the 0.125 s step a linear slide moves exactly 1 per frame and x doubles as a frame
 * counter. The settings are filled in first, then Play starts the tween and the frames move it.
 * Covered are easing, delay, paths, loops, pausing, reset, relative values and the properties that
 * can be tweened.
 */
#include "TweenTestRig.h"

#include "core/Rotation.h"
#include "engine/render/RenderComponents.h"

namespace brv {
namespace {
using namespace tweentest;

constexpr double kStep = 0.125;  // sums exactly, so frame counts land on exact times

class TweenPlayback : public ::testing::Test {
protected:
    float X() const { return object->transform.LocalPosition().x; }
    // Declared before the object, whose initialiser needs it.
    Scene scene;
    GameObject* object = scene.CreateObject("Crate");
};

struct EaseAlongCase {
    Ease ease;
    float middle;  // x at half time on a 0..8 slide
};

// The middle is the ease's half-time value times 8: OutCubic gives 0.875 * 8 = 7, and OutBack
// 1.0876975 * 8 = 8.70158, past the end, so overshoot must not be clamped.
TEST_F(TweenPlayback, StartMiddleAndEndFollowTheEase) {
    const EaseAlongCase cases[] = {
        {Ease::Linear, 4.0f}, {Ease::InQuad, 2.0f}, {Ease::OutCubic, 7.0f}, {Ease::OutBack, 8.70158f}};
    for (const EaseAlongCase& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // Away from 0, so that the jump to the start value at Play can be seen.
        object->transform.SetLocalPosition({-3, 0, 0});
        Tween* t = AddSlide(*object);
        t->ease = c.ease;
        int completed = 0;
        t->onComplete = [&] { ++completed; };
        t->Play();
        EXPECT_FLOAT_EQ(X(), 0.0f);  // jumps to `from` at once
        RunFrames(scene, 4, kStep);
        EXPECT_NEAR(X(), c.middle, 1e-4f);
        // The same for each ease: progress measures time, not the eased value.
        EXPECT_FLOAT_EQ(t->Progress(), 0.5f);
        RunFrames(scene, 4, kStep);
        EXPECT_FLOAT_EQ(X(), 8.0f);
        EXPECT_FALSE(t->IsPlaying());
        // Half a second past the end, to show that the value holds and that onComplete is not
        // called again.
        RunFrames(scene, 4, kStep);
        EXPECT_FLOAT_EQ(X(), 8.0f);
        EXPECT_EQ(completed, 1);
        scene.Destroy(t);
    }
}

TEST_F(TweenPlayback, WaitsOutItsDelayAtTheStartValue) {
    Tween* t = AddSlide(*object);
    t->delay = 0.5f;
    t->Play();
    RunFrames(scene, 4, kStep);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(t->IsPlaying());
    // The delay used up exactly 4 frames, so this fifth one is the first to move the slide.
    RunFrame(scene, kStep);
    EXPECT_FLOAT_EQ(X(), 1.0f);

    t->Play();  // again, with a frame that ends the delay part way: its rest moves the tween
    RunFrames(scene, 3, kStep);
    // 0.375 s + 0.25 s is 0.125 s more than the delay, and that rest is worth 1 unit.
    RunFrame(scene, 0.25);
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(TweenPlayback, PathPointsAreVisitedInOrder) {
    Tween* t = object->AddComponent<Tween>();
    // With the starting point this makes three legs of 8 units over 3 seconds, one second each.
    // After 12 frames, 1.5 s, the crate is halfway along the second leg.
    t->path = {{8, 0, 0, 0}, {8, 0, 8, 0}, {0, 0, 8, 0}};  // no `from`: starts where the crate stands
    t->duration = 3.0f;
    t->Play();
    RunFrames(scene, 8, kStep);
    ExpectNear(object->transform.LocalPosition(), {8, 0, 0});
    RunFrames(scene, 4, kStep);
    ExpectNear(object->transform.LocalPosition(), {8, 0, 4});
    RunFrames(scene, 12, kStep);
    ExpectNear(object->transform.LocalPosition(), {0, 0, 8});
}

// What to set on a slide and what to expect of it. `loops` counts repeats after the first cycle,
// so 2 means three cycles, and -1 never ends. `loopsDone` counts finished cycles, the last one
// included.
struct LoopCase {
    const char* label;
    int loops;
    TweenLoop type;
    int frames;  // of 1/8 s, on a one-second 0..8 slide
    float x;
    int loopsDone;
    bool playing;
    int loopCalls, completeCalls;
};

// onLoop is called between cycles and onComplete at the very end, so three cycles give 2 and 1
// calls. On ping-pong each way is a cycle of its own: with 1 loop, 12 frames are 1.5 s, one cycle
// done and halfway back at x = 4.
TEST_F(TweenPlayback, LoopCountsAndPingPong) {
    const LoopCase cases[] = {
        {"once", 0, TweenLoop::Restart, 12, 8.0f, 1, false, 0, 1},
        {"restart, second cycle", 2, TweenLoop::Restart, 10, 2.0f, 1, true, 1, 0},
        {"restart, all three", 2, TweenLoop::Restart, 24, 8.0f, 3, false, 2, 1},
        {"restart, long after", 2, TweenLoop::Restart, 40, 8.0f, 3, false, 2, 1},
        {"ping-pong, on the way back", 1, TweenLoop::PingPong, 12, 4.0f, 1, true, 1, 0},
        {"ping-pong, nearly home", 1, TweenLoop::PingPong, 14, 2.0f, 1, true, 1, 0},
        {"ping-pong, ends at the start", 1, TweenLoop::PingPong, 16, 0.0f, 2, false, 1, 1},
        {"ping-pong forever, at a turn", -1, TweenLoop::PingPong, 40, 8.0f, 5, true, 5, 0},
        {"ping-pong forever, going back", -1, TweenLoop::PingPong, 42, 6.0f, 5, true, 5, 0},
        {"restart forever", -1, TweenLoop::Restart, 41, 1.0f, 5, true, 5, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.label);
        Tween* t = AddSlide(*object);
        t->loops = c.loops;
        t->loopType = c.type;
        int loopCalls = 0, completeCalls = 0;
        t->onLoop = [&] { ++loopCalls; };
        t->onComplete = [&] { ++completeCalls; };
        t->Play();
        RunFrames(scene, c.frames, kStep);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(t->CaptureState().loopsDone, c.loopsDone);
        EXPECT_EQ(t->IsPlaying(), c.playing);
        EXPECT_EQ(loopCalls, c.loopCalls);
        EXPECT_EQ(completeCalls, c.completeCalls);
        scene.Destroy(t);
        // The endless cases are still playing here, and their callbacks refer to this pass's
        // counters, so the tween is released before those go out of scope.
        scene.ReleaseDestroyed();
    }
}

TEST_F(TweenPlayback, PauseHoldsAndResumeCarriesOn) {
    Tween* t = AddSlide(*object);
    t->Play();
    RunFrames(scene, 3, kStep);
    t->Pause();
    EXPECT_TRUE(t->IsPaused());
    EXPECT_FALSE(t->IsPlaying());
    // Longer than the 5 frames that were left, so a tween that ran on would be at 8 by now.
    RunFrames(scene, 10, kStep);
    EXPECT_FLOAT_EQ(X(), 3.0f);
    t->Resume();
    RunFrames(scene, 2, kStep);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FLOAT_EQ(t->Progress(), 0.625f);
}

TEST_F(TweenPlayback, GamePauseHaltsGameTimeTweensButNotRealTimeOnes) {
    GameObject* panel = scene.CreateObject("Panel");
    Tween* game = AddSlide(*object);
    Tween* interface = AddSlide(*panel);
    interface->realTime = true;
    game->Play();
    interface->Play();
    // A time scale of 0 stops game time while the frames still carry real seconds, which is what
    // the realTime tween counts.
    scene.Time().SetTimeScale(0.0f);
    RunFrames(scene, 4, kStep);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(panel->transform.LocalPosition().x, 4.0f);
    scene.Time().SetTimeScale(1.0f);
    RunFrames(scene, 2, kStep);
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(TweenPlayback, ResetGoesBackToTheStartAndWaitsTheDelayAgain) {
    Tween* t = AddSlide(*object);
    t->delay = 0.5f;
    t->Play();
    // 4 frames of delay and 4 of movement, hence x = 4.
    RunFrames(scene, 8, kStep);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    t->Reset();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(t->IsPlaying());  // a playing tween plays on from the start
    RunFrames(scene, 4, kStep);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    RunFrame(scene, kStep);
    EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(TweenPlayback, ResetThenPlayReplaysFromTheSameStartValue) {
    object->transform.SetLocalPosition({2, 0, 0});
    Tween* t = object->AddComponent<Tween>();
    // Without `from`, the start is where the crate stands at Play, x = 2. Reset has to return
    // there and not to 0, and the replay's half-time value is 2 + 6 * 0.5 = 5.
    t->path = {{8, 0, 0, 0}};
    t->duration = 1.0f;
    t->Play();
    RunFrames(scene, 10, kStep);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    t->Reset();
    EXPECT_FLOAT_EQ(X(), 2.0f);
    // It had already finished, and Reset does not set a finished tween going again.
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    RunFrames(scene, 4, kStep);
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(TweenPlayback, RelativeValuesCombineWithWhereTheObjectStands) {
    object->transform.SetLocal({1, 2, 3}, QuatFromEuler(0, 90, 0), glm::vec3(2.0f));
    Tween* lift = object->AddComponent<Tween>();
    lift->relative = true;
    lift->path = {{0, 1, 0, 0}};
    Tween* grow = object->AddComponent<Tween>();
    grow->property = TweenProperty::Scale;
    grow->relative = true;
    grow->path = {{1.5f, 1.5f, 1.5f, 0}};
    Tween* tip = object->AddComponent<Tween>();
    tip->property = TweenProperty::Rotation;
    tip->relative = true;
    tip->path = {{0, 0, 90, 0}};
    for (Tween* t : {lift, grow, tip}) t->Play();
    RunFrames(scene, 8, kStep);
    ExpectNear(object->transform.LocalPosition(), {1, 3, 3});
    ExpectNear(object->transform.LocalScale(), glm::vec3(3.0f));
    // Tipped a quarter turn about its own z, on top of facing East: its up now points North.
    ExpectNear(object->transform.Up(), {0, 0, 1});
}

TEST_F(TweenPlayback, RotationInterpolatesAnglesSoAFullTurnSpins) {
    Tween* spin = object->AddComponent<Tween>();
    spin->property = TweenProperty::Rotation;
    spin->from = glm::vec4(0.0f);
    // As rotations, 0 and 360 degrees are the same, so blending between quaternions would not move
    // at all. Blending the angles gives 180 after 4 frames and 270 after 6.
    spin->path = {{0, 360, 0, 0}};
    spin->Play();
    RunFrames(scene, 4, kStep);
    ExpectNear(object->transform.Forward(), {0, 0, -1});
    RunFrames(scene, 2, kStep);
    ExpectNear(object->transform.Forward(), {-1, 0, 0});  // three quarters round, clockwise from North
}

TEST_F(TweenPlayback, ColourTweensTheMeshMaterial) {
    auto* mesh = object->AddComponent<MeshRenderer>();
    mesh->material.color = {1, 1, 1, 1};
    Tween* fade = object->AddComponent<Tween>();
    fade->property = TweenProperty::Color;
    // Differs from the material's white, so the halfway colour shows that `from` is used and not
    // the current colour. Alpha is blended along with the rest, from 1 to 0.
    fade->from = glm::vec4(1, 0, 0, 1);
    fade->path = {{0, 0, 1, 0}};
    fade->Play();
    RunFrames(scene, 4, kStep);
    EXPECT_NEAR(glm::distance(mesh->material.color, glm::vec4(0.5f, 0, 0.5f, 0.5f)), 0.0f, 1e-5f);
    RunFrames(scene, 4, kStep);
    EXPECT_EQ(mesh->material.color, glm::vec4(0, 0, 1, 0));
}

}  // namespace
}  // namespace brv
