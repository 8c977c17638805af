/*
 * Follows a rampage through its score multiplier, its timer, its speed and the turkey leg that
 * stands in for the sword. Starting it doubles the multiplier and puts the leg in the sword's
 * hand; stopping it halves the multiplier and takes the leg away, whether time runs out, a test
 * stops it or the knight dies. The tests either set the timer and multiplier by hand to reach a
 * case quickly, or step frames and let the update do it.
 */
#include "knight/PowerFixture.h"
#include "engine/animation/AnimationComponent.h"
#include "knight/TurkeySword.h"

namespace brv::testing {
namespace {

class RampageTest : public PowerFixture {
protected:
    // The upgrade is set after the base set-up, which builds the game that it applies to.
    void SetUp() override {
        PowerFixture::SetUp();
        SetUpgrade(UpgradeType::Rampage, 1);  // x2 for 10 s
    }
    // Gives null while no leg is held, so callers polling frame by frame must check it.
    TurkeySword* Leg() {
        GameObject* leg = Knight().turkey.Get();
        return leg ? leg->GetComponent<TurkeySword>() : nullptr;
    }
};

TEST_F(RampageTest, ASecondPickUpRefillsTheTimeButMultipliesOnce) {
    Character& k = Knight();
    Run();
    // The multiplier goes 1 + 2 = 3, doubled to 6, and stays 6 at the second start. A gain of 1
    // then adds 2 to make 8, and the end halves that to 4, the same as 3 + 1 without a rampage.
    k.AddScoreMultiplier(2);  // x3
    k.StartRampage();
    EXPECT_TRUE(k.IsRampaging());
    EXPECT_EQ(k.ScoreMultiplier, 6);
    Seconds(3.0);
    k.StartRampage();
    EXPECT_EQ(k.ScoreMultiplier, 6);
    EXPECT_FLOAT_EQ(k.RampageTimer, 10.0f);
    k.AddScoreMultiplier(1);  // gains count double while it lasts
    EXPECT_EQ(k.ScoreMultiplier, 8);
    EXPECT_EQ(k.MaximumScoreMultiplier, 8);
    ASSERT_TRUE(RunUntil([&] { return !k.IsRampaging(); }, 11.0));
    EXPECT_EQ(k.ScoreMultiplier, 4);
}

TEST_F(RampageTest, TheEndDividesInWholeNumbersAndNeverBelowOne) {
    // The last row starts at 4, doubles to 8 and decays to 7, and 7 / 2 gives 3 in whole numbers.
    // In the third row 1 / 2 would give 0, so the result is held at 1.
    const struct {
        int before;
        int decayedTo;  // what decay left during the rampage; 0 = none
        int after;
    } cases[] = {{3, 0, 3}, {1, 0, 1}, {1, 1, 1}, {4, 7, 3}};
    for (const auto& c : cases) {
        Character& k = Knight();
        k.Reset();
        Run();
        k.ScoreMultiplier = c.before;
        k.StartRampage();
        EXPECT_EQ(k.ScoreMultiplier, 2 * c.before);
        if (c.decayedTo) k.ScoreMultiplier = c.decayedTo;
        k.StopRampage();
        EXPECT_EQ(k.ScoreMultiplier, c.after) << c.before << " " << c.decayedTo;
    }
}

TEST_F(RampageTest, TheLegIsBittenAtMostFourTimes) {
    TemplateLibrary& library = engine->Templates();
    // A leg made on its own, with no rampage running, is bitten only by the calls below.
    GameObject* leg = library.Instantiate(GetScene(), Knight().TurkeyLegPrefab, nullptr, nullptr);
    ASSERT_TRUE(leg);
    TurkeySword* sword = leg->GetComponent<TurkeySword>();
    ASSERT_TRUE(sword && sword->ShownModel());
    EXPECT_EQ(sword->ShownModel()->Name(), "TurkeyLeg_Whole");
    // Each bitten model must take the exact place of the one before it, or the leg would jump in
    // the hand.
    const glm::vec3 place = sword->ShownModel()->transform.LocalPosition();
    const char* shown[] = {"TurkeyLeg_Bitten1", "TurkeyLeg_Bitten2", "TurkeyLeg_Bitten3", "TurkeyLeg_Bitten4",
                           "TurkeyLeg_Bitten4", "TurkeyLeg_Bitten4"};
    for (int i = 0; i < 6; ++i) {
        sword->Bite();
        EXPECT_EQ(sword->Bites, std::min(i + 1, 4));
        ASSERT_TRUE(sword->ShownModel());
        EXPECT_EQ(sword->ShownModel()->Name(), shown[i]);
        EXPECT_EQ(sword->ShownModel()->transform.LocalPosition(), place);
    }
    EXPECT_EQ(leg->Children().size(), 1u);  // one model shown at a time
}

TEST_F(RampageTest, ALongRampageChompsButNoMoreThanFourBites) {
    SetUpgrade(UpgradeType::Rampage, 5);  // 15 s
    Character& k = Knight();
    Run();
    k.StartRampage();
    k.RampageTimer = 25.0f;  // stretched, as smashes with the bone amulet would: eight chomps' time
    int most = 0, chomps = 0;
    // Stopping just short of the end keeps the leg in hand for the last check, as it is destroyed
    // when the rampage ends.
    while (k.IsRampaging() && k.RampageTimer > 0.1f) {
        // A chomp plays over several frames, so only the frame where it goes from not playing to
        // playing is counted.
        const bool wasChomping = k.Animation()->IsPlaying("chomp");
        Frames(1);
        if (!wasChomping && k.Animation()->IsPlaying("chomp")) ++chomps;
        if (TurkeySword* leg = Leg()) most = std::max(most, leg->Bites);
    }
    EXPECT_EQ(chomps, 4);  // a gnawed-off leg is chomped no more
    EXPECT_EQ(most, TurkeySword::MaxBites);
    EXPECT_EQ(Leg()->ShownModel()->Name(), "TurkeyLeg_Bitten4");
}

TEST_F(RampageTest, TheLegTakesTheSwordsPlaceUntilItIsThrownAway) {
    Character& k = Knight();
    Run();
    k.GetSword(2);
    ObjectHandle sword = k.MySword;
    k.StartRampage();
    ASSERT_TRUE(k.turkey);
    EXPECT_EQ(k.MySword.Get(), k.turkey.Get());
    EXPECT_EQ(k.turkey->Parent(), k.SwordBone.Get());
    EXPECT_FALSE(sword);
    ASSERT_TRUE(k.RampageViz);
    EXPECT_EQ(k.RampageViz->Parent(), k.CharacterVisualization.Get());
    ObjectHandle leg = k.turkey;
    ASSERT_TRUE(RunUntil([&] { return !k.IsRampaging(); }, 11.0));
    EXPECT_FALSE(leg);
    EXPECT_TRUE(GetScene().Find("TurkeyDebris"));
    // The two sword uses were never spent, so a sword comes back, as a new object.
    ASSERT_TRUE(k.MySword);
    EXPECT_EQ(k.MySword->Name(), "Sword_0");
    EXPECT_FALSE(k.RampageViz);
}

TEST_F(RampageTest, ARampageSmashExtendsNothingWithoutTheBoneAmuletAndSwings) {
    Character& k = Knight();
    Run();
    k.StartRampage();
    Seconds(1.0);
    // Read with no frame before the hit, so that a change could come only from the hit and not
    // from the clock.
    const float left = k.RampageTimer;
    k.HitRampage();
    EXPECT_FLOAT_EQ(k.RampageTimer, left);
    EXPECT_GT(k.SwordSwinging, 0.0f);
}

TEST_F(RampageTest, DeathEndsItAndTheLegFallsWithTheKnight) {
    Character& k = Knight();
    Run();
    k.AddScoreMultiplier(2);
    k.StartRampage();
    ObjectHandle leg = k.turkey;
    k.Die(nullptr);
    EXPECT_FALSE(k.IsRampaging());
    EXPECT_EQ(k.ScoreMultiplier, 3);
    // At death the leg itself is dropped, still the same object, and so no debris is made from it.
    EXPECT_EQ(k.droppedsword.Get(), leg.Get());
    EXPECT_FALSE(GetScene().Find("TurkeyDebris"));
}

TEST_F(RampageTest, TheKnightRunsFasterWhileItLasts) {
    Character& k = Knight();
    Run();
    Seconds(1.0);
    auto unitsPerSecond = [&] {
        const float d0 = k.distanceTraveled;
        Seconds(1.0);
        return k.distanceTraveled - d0;
    };
    // Both speeds are taken over one second of the same straight, the plain one first, so their
    // ratio is the rampage's factor alone.
    const float plain = unitsPerSecond();
    k.StartRampage();
    EXPECT_NEAR(unitsPerSecond(), plain * k.RampageSpeedFactor, 0.05f);
}

}  // namespace
}  // namespace brv::testing
