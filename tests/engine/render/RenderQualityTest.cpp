/*
 * Checks the settings behind each quality level and the picker that chooses a level from measured
 * frame times. The settings are compared from low to high, each level against the one below, and
 * level names must survive a round trip. For the picker, a helper feeds whole measurements of
 * equal frames and collects the switches it returns, which a table of cases then compares. The
 * last test feeds frames one by one, to mix slow ones in.
 */
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include <vector>

namespace brv {
namespace {

TEST(RenderQualityTest, EachLevelUpCostsAtLeastAsMuchInEveryRespect) {
    const RenderQuality levels[] = {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High};
    for (size_t i = 0; i < 3; ++i) {
        const QualitySettings& s = SettingsFor(levels[i]);
        EXPECT_GT(s.renderScale, 0.0f);
        EXPECT_LE(s.renderScale, 1.0f);
        EXPECT_GE(s.lightsPerObject, 1) << "every level keeps the nearest torch";
        // Names match exactly: each level's own name leads back to it, while the capitalised
        // "High" below is refused.
        EXPECT_EQ(QualityFromName(QualityName(levels[i])), levels[i]);
        if (i == 0) continue;
        const QualitySettings& below = SettingsFor(levels[i - 1]);
        EXPECT_GE(s.renderScale, below.renderScale);
        EXPECT_GE(s.shadowSize, below.shadowSize);
        EXPECT_GE(s.lightsPerObject, below.lightsPerObject);
        EXPECT_GE(s.particles, below.particles);
    }
    EXPECT_EQ(SettingsFor(RenderQuality::High).renderScale, 1.0f);
    EXPECT_EQ(QualityFromName("ultra"), std::nullopt);
    EXPECT_EQ(QualityFromName("High"), std::nullopt);
    EXPECT_EQ(QualityFromName(""), std::nullopt);
}

// Feeds a picker stretches of frames, each stretch as long as one measurement, and records
// every switch it asks for.
struct PickerRun {
    std::vector<RenderQuality> switches;
    RenderQuality final;
    bool settled;
};
PickerRun FeedStretches(RenderQuality start, const std::vector<double>& stretchMs) {
    // The target is 1/60 s, about 16.7 ms, the limit against which the frame times in the cases
    // are meant.
    QualityPicker picker(start, 1.0 / 60.0);
    PickerRun run{};
    // Skipped and measured frames together make one stretch, so a switch falls at its end and the
    // next stretch is measured wholly at the new level.
    const int perStretch = QualityPicker::kSkippedFrames + QualityPicker::kMeasuredFrames;
    for (double ms : stretchMs)
        for (int i = 0; i < perStretch; ++i)
            if (auto next = picker.AddFrame(ms / 1000.0)) run.switches.push_back(*next);
    run.final = picker.Current();
    run.settled = picker.Settled();
    return run;
}

TEST(RenderQualityTest, ThePickerStepsDownWhileSlowAndUpOnceWhenFarUnder) {
    using Q = RenderQuality;
    struct Case {
        const char* what;
        Q start;
        std::vector<double> stretchMs;  // the typical frame at each level in turn
        std::vector<Q> switches;
        Q final;
        bool settled;
    };
    // With {40, 25} from medium, 40 ms forces low; 25 ms is still over 16.7, but nothing lies
    // below, so it settles after one switch. With {6, 30, 6}, high is tried and given up, and the
    // last 6 ms must not bring it back.
    const std::vector<Case> cases{
        {"fits at once", Q::Medium, {14.0}, {}, Q::Medium, true},
        {"too slow twice: down to the lowest", Q::Medium, {40.0, 25.0}, {Q::Low}, Q::Low, true},
        {"far under: tries high and keeps it", Q::Medium, {6.0, 15.0}, {Q::High}, Q::High, true},
        {"high is too slow: back to medium for good", Q::Medium, {6.0, 30.0, 6.0}, {Q::High, Q::Medium}, Q::Medium,
         true},
        {"from high, too slow then fitting", Q::High, {30.0, 12.0}, {Q::Medium}, Q::Medium, true},
        {"not measured long enough yet", Q::Medium, {}, {}, Q::Medium, false},
    };
    for (const Case& c : cases) {
        PickerRun run = FeedStretches(c.start, c.stretchMs);
        EXPECT_EQ(run.switches, c.switches) << c.what;
        EXPECT_EQ(run.final, c.final) << c.what;
        EXPECT_EQ(run.settled, c.settled) << c.what;
    }
}

// Every tenth measured frame takes 200 ms and the others 12, a mean of about 30.8 ms. That is over
// the target, so a picker judging by the average would step down here.
TEST(RenderQualityTest, ThePickerIgnoresTheFirstFramesAndAFewSlowOnes) {
    QualityPicker picker(RenderQuality::Medium, 1.0 / 60.0);
    // Loading: very slow frames that are skipped.
    for (int i = 0; i < QualityPicker::kSkippedFrames; ++i) EXPECT_EQ(picker.AddFrame(0.5), std::nullopt);
    // Then fitting frames with a few stalls among them (a tile being laid).
    for (int i = 0; i < QualityPicker::kMeasuredFrames; ++i)
        EXPECT_EQ(picker.AddFrame(i % 10 == 0 ? 0.2 : 0.012), std::nullopt);
    EXPECT_TRUE(picker.Settled());
    EXPECT_EQ(picker.Current(), RenderQuality::Medium);
    EXPECT_EQ(picker.AddFrame(1.0), std::nullopt) << "a settled picker never switches again";
}

}  // namespace
}  // namespace brv
