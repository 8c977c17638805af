/*
 * Pins the easing functions to known values: a table gives each named ease its value at half time,
 * and one loop checks start, middle, end, clamping and the name round trip for each row. Further
 * tests cover the mirror symmetry of the in-out eases and the ease that is read from an authored
 * curve.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

struct EaseCase {
    Ease ease;
    float middle;  // value at t = 0.5
};

// Middle values worked out by hand from the usual easing formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},     {Ease::InSine, 0.2928932f},   {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},      {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},  {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Easing, StartMiddleAndEndOfEveryNamedEase) {
    // A newly added ease without a row in the table makes the counts differ: 19 rows plus Curve
    // must equal the enum's count.
    EXPECT_EQ(std::size(kCases) + 1, size_t(EnumCount<Ease>()));  // every ease but Curve is here
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(ApplyEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.middle, 1e-5f);
        EXPECT_NEAR(ApplyEase(c.ease, 1.0f), 1.0f, 1e-6f);
        // Outside 0..1 the ends hold.
        EXPECT_NEAR(ApplyEase(c.ease, -0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(c.ease, 1.5f), 1.0f, 1e-6f);
        EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
    }
}

TEST(Easing, InOutEasesAreSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutElastic,
                   Ease::InOutBounce})
        for (float t : {0.1f, 0.23f, 0.4f}) {
            SCOPED_TRACE(std::string(EaseName(e)) + " at " + std::to_string(t));
            EXPECT_NEAR(ApplyEase(e, t) + ApplyEase(e, 1.0f - t), 1.0f, 1e-5f);
        }
}

TEST(Easing, AuthoredCurveShapesTheTween) {
    const AuthoredCurve quickThenSlow({CurveKey(0.0f, 0.0f), CurveKey(0.25f, 0.8f), CurveKey(1.0f, 1.0f)});
    // Sampled right on a key, so the expected 0.8 does not depend on how the curve runs between
    // keys.
    EXPECT_NEAR(ApplyEase(Ease::Curve, 0.25f, &quickThenSlow), 0.8f, 1e-6f);
    EXPECT_NEAR(ApplyEase(Ease::Curve, 1.0f, &quickThenSlow), 1.0f, 1e-6f);
    EXPECT_NEAR(ApplyEase(Ease::Curve, 2.0f, &quickThenSlow), 1.0f, 1e-6f);
    // No curve, or an empty one: linear.
    EXPECT_NEAR(ApplyEase(Ease::Curve, 0.3f), 0.3f, 1e-6f);
    EXPECT_NEAR(EaseByCurve(AuthoredCurve(), 0.3f), 0.3f, 1e-6f);
    EXPECT_EQ(EaseFromName("wobbly"), std::nullopt);
}

}  // namespace
}  // namespace brv
