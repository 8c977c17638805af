// The tile's grid of pick-up points, the points each kind accepts, the collectibles' chances and
// the rounding of the gaps.
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUp.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "treasure/pickups/PowerPickups.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace brv::testing {
namespace {

using P = PickUp::PickUpPosition;

// Checks the pick-ups' static rules as plain tables of input and expected result, with no scene,
// pool or knight. Grid points are turned into offsets, point numbers are put to each kind's own
// acceptance test, and the chance, rounding and god ray functions are called directly. Each table
// also holds values at or past its limits, because callers hand these functions bare numbers.
struct GridPoint {
    P position;
    glm::vec3 offset;
};

// The grid as the level designers use it, one row of the table per point.
const GridPoint kGrid[] = {
    {P::NearLeftFloor, {-3, 0.5f, -5}}, {P::NearMiddleFloor, {0, 0.5f, -5}}, {P::NearRightFloor, {3, 0.5f, -5}},
    {P::NearLeftMid, {-3, 2.5f, -5}},   {P::NearMiddleMid, {0, 2.5f, -5}},   {P::NearRightMid, {3, 2.5f, -5}},
    {P::NearLeftHigh, {-3, 4, -5}},     {P::NearMiddleHigh, {0, 4, -5}},     {P::NearRightHigh, {3, 4, -5}},
    {P::MidLeftFloor, {-3, 0.5f, 0}},   {P::MidMiddleFloor, {0, 0.5f, 0}},   {P::MidRightFloor, {3, 0.5f, 0}},
    {P::MidLeftMid, {-3, 2.5f, 0}},     {P::MidMiddleMid, {0, 2.5f, 0}},     {P::MidRightMid, {3, 2.5f, 0}},
    {P::MidLeftHigh, {-3, 4, 0}},       {P::MidMiddleHigh, {0, 4, 0}},       {P::MidRightHigh, {3, 4, 0}},
    {P::FarLeftFloor, {-3, 0.5f, 5}},   {P::FarMiddleFloor, {0, 0.5f, 5}},   {P::FarRightFloor, {3, 0.5f, 5}},
    {P::FarLeftMid, {-3, 2.5f, 5}},     {P::FarMiddleMid, {0, 2.5f, 5}},     {P::FarRightMid, {3, 2.5f, 5}},
    {P::FarLeftHigh, {-3, 4, 5}},       {P::FarMiddleHigh, {0, 4, 5}},       {P::FarRightHigh, {3, 4, 5}},
};

TEST(PickUpPosition, EveryGridPointHasItsOffset) {
    // Gathers the numeric values so that two names sharing one number, or a row entered twice,
    // would leave fewer than 27.
    std::set<int32_t> seen;
    for (const GridPoint& g : kGrid) {
        SCOPED_TRACE(EnumName(g.position));
        EXPECT_EQ(PickUp::VectorPositionForPickUpPosition(g.position), g.offset);
        seen.insert(int32_t(g.position));
    }
    EXPECT_EQ(seen.size(), 27u);
}

// 0 and 28 sit right beside the valid range 1 to 27. The zero vector can't be mistaken for a grid
// point, since the lowest of those has a height of 0.5.
TEST(PickUpPosition, OffTheGridIsTheZeroVector) {
    for (int32_t p : {-1, 0, 28, 29, 1000})
        EXPECT_EQ(PickUp::VectorPositionForPickUpPosition(p), glm::vec3(0.0f)) << p;
}

struct KindPoints {
    const char* kind;
    std::function<bool(int32_t)> okay;
    std::set<int32_t> accepted;  // of 1..27
    // Kept apart from the grid because the kinds differ here: Rampage's test does not bound its
    // input and says yes to all four numbers, while the others refuse them. A caller must
    // therefore keep to 1..27 itself.
    std::set<int32_t> offGridAccepted;  // of -2, 0, 28, 40
};

// Floor points are 1 to 3, 10 to 12 and 19 to 21, high points 7 to 9, 16 to 18 and 25 to 27.
// Collectibles take only the last floor row, 19 to 21.
TEST(PickUpPosition, EachKindAcceptsItsPoints) {
    const std::set<int32_t> high{7, 8, 9, 16, 17, 18, 25, 26, 27};
    const std::set<int32_t> floor{1, 2, 3, 10, 11, 12, 19, 20, 21};
    const KindPoints kinds[] = {
        {"Rampage", Rampage::OkayForPosition, high, {-2, 0, 28, 40}},
        {"Shield", Shield::OkayForPosition, floor, {}},
        {"Sword", Sword::OkayForPosition, floor, {}},
        {"ManaCrystal", ManaCrystal::OkayForPosition, floor, {}},
        {"Collectible", Collectible::OkayForPosition, {19, 20, 21}, {}},
    };
    for (const KindPoints& k : kinds) {
        SCOPED_TRACE(k.kind);
        std::set<int32_t> accepted, offGrid;
        for (int32_t p = 1; p <= 27; ++p)
            if (k.okay(p)) accepted.insert(p);
        for (int32_t p : {-2, 0, 28, 40})
            if (k.okay(p)) offGrid.insert(p);
        EXPECT_EQ(accepted, k.accepted);
        EXPECT_EQ(offGrid, k.offGridAccepted);
    }
}

// Ten kinds at 0.00025 and two at 0.00125 add up to 0.005 for all twelve. A number outside the
// types has no chance at all.
TEST(CollectibleChance, TheIdolAndTheRuvaverorComeFiveTimesAsOften) {
    for (int32_t t = 0; t <= 9; ++t) EXPECT_FLOAT_EQ(Collectible::GetChanceForType(t), 0.00025f) << t;
    EXPECT_FLOAT_EQ(Collectible::GetChanceForType(CollectibleType::TempleIdol), 0.00125f);
    EXPECT_FLOAT_EQ(Collectible::GetChanceForType(CollectibleType::Ruvaveror), 0.00125f);
    for (int32_t t : {-1, 12, 13}) EXPECT_EQ(Collectible::GetChanceForType(t), 0.0f) << t;
}

TEST(PickUpGaps, HalvesRoundToTheEvenNeighbour) {
    const std::pair<double, int32_t> cases[] = {{2.5, 2},  {3.5, 4},  {0.5, 0}, {1.5, 2}, {4.5, 4}, {2.49, 2},
                                                {2.51, 3}, {3.75, 4}, {0.0, 0}, {7.0, 7}, {-0.5, 0}, {-1.5, -2}};
    for (auto [value, rounded] : cases) EXPECT_EQ(PickUpRuleManager::RoundHalfToEven(value), rounded) << value;
}

// The rows follow distance / 40 held between 0.1 and 0.4: 8 gives 0.2, 2 would give 0.05 and is
// raised to 0.1, and 30 would give 0.75 and is cut to 0.4.
TEST(CollectibleGodRay, FaintNearTheKnightAndAtMostFourTenthsFarAway) {
    const std::pair<float, float> cases[] = {{0.0f, 0.1f}, {2.0f, 0.1f}, {4.0f, 0.1f}, {8.0f, 0.2f},
                                             {12.0f, 0.3f}, {16.0f, 0.4f}, {30.0f, 0.4f}, {500.0f, 0.4f}};
    for (auto [distance, alpha] : cases) EXPECT_FLOAT_EQ(Collectible::GodRayAlpha(distance), alpha) << distance;
}

}  // namespace
}  // namespace brv::testing
