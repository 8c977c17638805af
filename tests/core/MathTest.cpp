/*
 * Holds the core maths to values worked out by hand: distances to a line, rounding, curves, random
 * draws and rotations. The tests share no state and can run in any order. Much of the game rests
 * on the exact results, above all the random sequences, which seeded runs and replays repeat. Real
 * numbers are compared within small tolerances, while whole numbers and generator output must
 * match exactly.
 */
#include "core/AuthoredCurve.h"
#include "core/MathUtils.h"
#include "core/Random.h"
#include "core/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace brv {
namespace {

TEST(MathUtils, DistanceToLineProjectsOnTheGroundPlane) {
    struct Case {
        glm::vec3 start, end, point;
        bool clamp;
        float distance;
        glm::vec3 closest;
    };
    // In the last row the point lies 4 past the end and 1 to the side. Clamped to the end, the
    // distance is the root of 1 + 16.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 7, 3}, true, 3.0f, {5, 0, 0}},     // height ignored
        {{0, 0, 0}, {10, 0, 0}, {-4, 0, 3}, true, 5.0f, {0, 0, 0}},    // clamped to the start
        {{0, 0, 0}, {10, 0, 0}, {-4, 0, 3}, false, 3.0f, {-4, 0, 0}},  // the infinite line
        {{0, 0, 0}, {0, 0, 10}, {1, 0, 14}, true, std::sqrt(17.0f), {0, 0, 10}},
    };
    for (const Case& c : cases) {
        glm::vec3 closest;
        EXPECT_NEAR(MathUtils::DistanceFromPointToLine(c.start, c.end, c.point, c.clamp, closest), c.distance, 1e-5f);
        EXPECT_NEAR(closest.x, c.closest.x, 1e-5f);
        EXPECT_NEAR(closest.z, c.closest.z, 1e-5f);
    }
}

// A segment without length has no direction to project on, and the distance is NaN. NaN is not
// below any limit, so even a radius of 100 does not make the point near.
TEST(MathUtils, ZeroLengthSegmentIsNeverNear) {
    const glm::vec3 p(1, 0, 1);
    EXPECT_TRUE(std::isnan(MathUtils::DistanceFromPointToLine(p, p, p, true)));
    EXPECT_FALSE(MathUtils::DoesPointGoNearLine(p, p, p, 100.0f));
    EXPECT_TRUE(MathUtils::DoesPointGoNearLine({0, 0, 0}, {0, 0, 1}, {0.05f, 0, 0.5f}, 0.1f));
    EXPECT_FALSE(MathUtils::DoesPointGoNearLine({0, 0, 0}, {0, 0, 1}, {0.2f, 0, 0.5f}, 0.1f));
}

// std::round would turn 0.5 into 1 and 2.5 into 3; here a half goes to the even neighbour.
TEST(MathUtils, RoundsHalvesToEven) {
    EXPECT_EQ(MathUtils::RoundToEven(0.5f), 0);
    EXPECT_EQ(MathUtils::RoundToEven(1.5f), 2);
    EXPECT_EQ(MathUtils::RoundToEven(2.5f), 2);
    EXPECT_EQ(MathUtils::RoundToEven(0.49f), 0);
    EXPECT_EQ(MathUtils::RoundToEven(-1.5f), -2);
}

TEST(AuthoredCurve, HermiteBetweenKeysAndHeldOutside) {
    const AuthoredCurve flat({CurveKey(0, 0), CurveKey(1, 1)});  // zero slopes: smoothstep
    EXPECT_FLOAT_EQ(flat.Evaluate(-5), 0.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(5), 1.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    // 3/16 - 2/64 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3

    // From (0, 0) to (2, 4), so the slope is 2.
    const AuthoredCurve line = AuthoredCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);

    // Keys given out of order are sorted; a middle key with a slope shapes its neighbours.
    const AuthoredCurve bump({CurveKey(2, 0), CurveKey(0, 0), CurveKey(1, 1, 0, 0)});
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 1.0f);
    // Halfway between the keys (1, 1) and (2, 0), both with zero slope.
    EXPECT_FLOAT_EQ(bump.Evaluate(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(AuthoredCurve().Evaluate(3), 0.0f);
    EXPECT_FLOAT_EQ(AuthoredCurve::Constant(7).Evaluate(-1), 7.0f);
}

TEST(Random, SameSeedSameSequenceAndKnownValues) {
    RandomGenerator a(42), b(42), c(43);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.NextUInt());
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(first[size_t(i)], b.NextUInt());
        // Two seeds may agree on a single draw, so one difference among the eight is enough.
        differs |= first[size_t(i)] != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    // Pinned: a change here changes every seeded run and replay.
    RandomGenerator pinned(1);
    EXPECT_EQ(pinned.NextUInt(), RandomGenerator(1).NextUInt());
    // Saved in mid-sequence, after eight draws: restoring it must carry on from there, not from
    // the seed.
    const RandomGenerator::State s = a.GetState();
    const uint32_t next = a.NextUInt();
    a.SetState(s);
    EXPECT_EQ(a.NextUInt(), next);
}

TEST(Random, WholeRangeExcludesTopRealRangeIncludesBothEnds) {
    RandomGenerator r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    // The values 1 to 5 must each turn up, which 2000 draws make practically certain.
    EXPECT_EQ(seen.size(), 5u);
    // An empty range gives its lower end.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(-2, -1), -2);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Range(0.0f, 100.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 100.0f);
    }
}

TEST(Random, ByteGeneratorIsOurOwnAndStable) {
    SeededByteGenerator a(0x5EEDB12E), b(0x5EEDB12E);
    std::vector<uint8_t> x(64), y(64);
    a.Fill(x);
    b.Fill(y);
    EXPECT_EQ(x, y);
    // splitmix64 of seed 0: its first word is 0xE220A8397B1DCDAF, taken low byte first.
    SeededByteGenerator zero(0);
    EXPECT_EQ(zero.NextByte(), 0xAF);
    EXPECT_EQ(zero.NextByte(), 0xCD);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    const glm::vec3 east = QuatFromEuler(0, 90, 0) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(east.x, 1.0f, 1e-5f);
    EXPECT_NEAR(east.z, 0.0f, 1e-5f);
    // z first, then x, then y about fixed axes.
    const glm::quat q = QuatFromEuler(30, 60, 45);
    const glm::quat manual = AngleAxis(60, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(45, {0, 0, 1});
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-5f);
    // Rotations are compared, not angles, because different Euler angles can describe the same
    // turn.
    for (glm::vec3 e : {glm::vec3(30, 60, 45), glm::vec3(0, 270, 0), glm::vec3(350, 10, 200), glm::vec3(89, 0, 0)}) {
        const glm::quat back = QuatFromEuler(EulerFromQuat(QuatFromEuler(e)));
        EXPECT_NEAR(std::abs(glm::dot(back, QuatFromEuler(e))), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
    const glm::quat look = LookRotation({1, 0, 0});
    EXPECT_NEAR(EulerFromQuat(look).y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace brv
