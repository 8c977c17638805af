#include "engine/time/FramePacer.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

constexpr double kSixtieth = 1.0 / 60.0;

struct PacedFrame {
    double work;      // seconds the frame took
    double overshoot;  // how late the sleep woke up
};

// Plays frames through the pacer and gives the time at which the last one ended.
double PacedEnd(FramePacer& pacer, const std::vector<PacedFrame>& frames) {
    double t = 0.0;
    for (const PacedFrame& f : frames) {
        const double start = t;
        t += f.work;
        const double wait = pacer.WaitAfter(start, t, kSixtieth);
        if (wait > 0.0) t += wait + f.overshoot;
    }
    return t;
}

TEST(FramePacer, OvershootAndSlowFramesAreMadeUpSoTheRateHolds) {
    FramePacer pacer;
    // 120 fast frames whose sleeps each wake half a millisecond late, and one of 25 ms.
    std::vector<PacedFrame> frames(120, {0.010, 0.0005});
    frames[60] = {0.025, 0.0};
    // Two seconds for 120 frames, give or take the last frame's overshoot.
    EXPECT_NEAR(PacedEnd(pacer, frames), 120 * kSixtieth, 0.001);
}

TEST(FramePacer, AStallIsNotMadeUpByRacing) {
    FramePacer pacer;
    std::vector<PacedFrame> frames(10, {0.005, 0.0});
    frames[3] = {0.5, 0.0};  // half a second lost: the frames after it keep their own pace
    const double end = PacedEnd(pacer, frames);
    EXPECT_NEAR(end, 3 * kSixtieth + 0.5 + 6 * kSixtieth, 1e-9);
}

TEST(FramePacer, NoBudgetMeansNoWait) {
    FramePacer pacer;
    EXPECT_EQ(pacer.WaitAfter(0.0, 0.001, 0.0), 0.0);
}

}  // namespace
}  // namespace brv
