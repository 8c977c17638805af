/*
 * Drives a scene with made-up frame lengths, so elapsed time is just the sum of the seconds passed
 * in. RunFrame moves the clocks, updates, resumes tasks, resumes end-of-frame waits and then
 * releases destroyed objects, in that order. The tests start coroutines or delayed calls that
 * write to the test's own locals, and read those back after a chosen number of frames. The last
 * test works on a bare GameTime and counts the fixed steps that BeginFrame returns.
 */
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Advances the scene's clocks and tasks the way the frame loop does.
void RunFrame(Scene& scene, double seconds) {
    // The clock moves before the tasks run, so a wait that falls due in this frame can end in it.
    // The returned fixed step count is not used here.
    scene.Time().BeginFrame(seconds);
    scene.UpdateStep();
    scene.Tasks().RunFrame();
    scene.Tasks().RunEndOfFrame();
    scene.ReleaseDestroyed();
}

Task WaitThenMark(double seconds, bool real, bool* done) {
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
    *done = true;
}

TEST(Tasks, GameTimeWaitStandsStillWhilePausedRealTimeWaitDoesNot) {
    Scene scene;
    bool gameDone = false, realDone = false;
    scene.Tasks().Start(nullptr, WaitThenMark(0.75, false, &gameDone));
    scene.Tasks().Start(nullptr, WaitThenMark(0.75, true, &realDone));
    scene.Time().SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) RunFrame(scene, 1.0 / 60.0);  // one real second, paused
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    scene.Time().SetTimeScale(1.0f);
    // 44 frames make about 0.733 s and 46 about 0.767 s, either side of the 0.75 s wait; 45 would
    // land on it and depend on rounding.
    for (int i = 0; i < 44; ++i) RunFrame(scene, 1.0 / 60.0);
    EXPECT_FALSE(gameDone);
    for (int i = 0; i < 2; ++i) RunFrame(scene, 1.0 / 60.0);
    EXPECT_TRUE(gameDone);
}

TEST(Tasks, EndWithTheirOwner) {
    Scene scene;
    GameObject* owner = scene.CreateObject("owner");
    bool done = false, called = false;
    scene.Tasks().Start(owner, WaitThenMark(0.1, false, &done));
    scene.Tasks().Invoke(owner, 0.1, [&] { called = true; });
    // Destroyed before the first frame, so both 0.1 s deadlines pass within the 0.5 s run with the
    // owner already gone.
    scene.Destroy(owner);
    for (int i = 0; i < 30; ++i) RunFrame(scene, 1.0 / 60.0);
    EXPECT_FALSE(done);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene.Tasks().Count(), 0u);
}

Task Steps(std::vector<std::string>* log, bool* flag) {
    log->push_back("begin");
    co_await NextFrame();
    log->push_back("next frame");
    co_await WaitEndOfFrame();
    log->push_back("end of frame");
    // The lambda copies the pointer, not the bool, so a later change to the test's flag is seen.
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("condition");
}

TEST(Tasks, FrameConditionAndEndOfFrameWaits) {
    Scene scene;
    std::vector<std::string> log;
    bool flag = false;
    scene.Tasks().Start(nullptr, Steps(&log, &flag));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));  // runs to its first wait at once
    RunFrame(scene, 0.02);
    EXPECT_EQ(log.size(), 3u);  // next frame, then the end of the same frame
    RunFrame(scene, 0.02);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    RunFrame(scene, 0.02);
    EXPECT_EQ(log.back(), "condition");
    EXPECT_EQ(scene.Tasks().Count(), 0u);
}

TEST(Tasks, DelayedCallAndDelayedDestroy) {
    Scene scene;
    GameObject* o = scene.CreateObject("later");
    ObjectHandle h(o);
    int calls = 0;
    TaskId id = scene.Tasks().Invoke(nullptr, 0.5, [&] { ++calls; });
    TaskId stopped = scene.Tasks().Invoke(nullptr, 0.5, [&] { calls += 100; });
    scene.Tasks().Stop(stopped);
    scene.Destroy(o, 0.5f);
    // 20 frames reach 0.4 s, short of the 0.5 s deadlines, and 6 more reach 0.52 s.
    for (int i = 0; i < 20; ++i) RunFrame(scene, 0.02);
    EXPECT_TRUE(h);
    EXPECT_TRUE(scene.Tasks().IsRunning(id));
    for (int i = 0; i < 6; ++i) RunFrame(scene, 0.02);
    EXPECT_FALSE(h);
    EXPECT_EQ(calls, 1);
}

TEST(GameTime, FixedStepsFollowScaledTimeAndCap) {
    GameTime t;
    t.SetFixedDeltaTime(0.02f);
    int steps = 0;
    for (int i = 0; i < 50; ++i) steps += t.BeginFrame(0.02);
    EXPECT_EQ(steps, 50);
    t.SetTimeScale(0.0f);
    EXPECT_EQ(t.BeginFrame(0.5), 0);
    t.SetTimeScale(1.0f);
    t.SetMaximumDeltaTime(0.1f);
    // The 10 s are cut to 0.1 s, and 0.1 / 0.02 gives 5.
    EXPECT_EQ(t.BeginFrame(10.0), 5);  // a long stall counts as the maximum step only
    EXPECT_NEAR(t.DeltaTime(), 0.1f, 1e-6f);
}

}  // namespace
}  // namespace brv
