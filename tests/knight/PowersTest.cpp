/*
 * Checks the gear and short-lived effects a knight gains and loses: sword and shield models, a
 * charged strike, the warning before a power ends, the swing trail, the coin burst, and what
 * death, a reset or the tutorial's end clears away. Where two powers follow the same rules, a
 * table of member pointers runs one body of checks over both, with Reset between rounds so that
 * nothing carries over. Handles are used to see that an object has gone, since they read as empty
 * once it is destroyed.
 */
#include "engine/render/RenderComponents.h"
#include "knight/PowerFixture.h"

namespace brv::testing {
namespace {

class PowersTest : public PowerFixture {};

// A sword or shield is held from the first pick-up until its last use.
TEST_F(PowersTest, TheModelShowsFromThePickUpUntilTheLastUse) {
    // Member pointers let the same steps drive either item. A new item with uses, a model and a
    // bone needs only another row, and its name tells the failures apart.
    struct Kind {
        const char* name;
        void (Character::*get)(int);
        void (Character::*hit)();
        int Character::*count;
        ObjectHandle Character::*held;
        ObjectHandle Character::*bone;
    };
    const Kind kinds[] = {
        {"sword", &Character::GetSword, &Character::HitSword, &Character::SwordBlocks, &Character::MySword,
         &Character::SwordBone},
        {"shield", &Character::GetShield, &Character::HitShield, &Character::ShieldBlocks, &Character::MyShield,
         &Character::ShieldBone},
    };
    for (const Kind& kind : kinds) {
        Character& k = Knight();
        k.Reset();
        Run();
        (k.*kind.get)(2);
        ASSERT_TRUE(k.*kind.held) << kind.name;
        GameObject* model = (k.*kind.held).Get();
        EXPECT_EQ(model->Parent(), (k.*kind.bone).Get()) << kind.name;
        (k.*kind.get)(1);  // a second pick-up keeps the same model
        EXPECT_EQ((k.*kind.held).Get(), model) << kind.name;
        // The pick-ups add up, 2 + 1 = 3, so the three hits below go 3, 2, 1, 0 and the model must
        // go only with the last.
        EXPECT_EQ(k.*kind.count, 3) << kind.name;
        (k.*kind.hit)();
        (k.*kind.hit)();
        EXPECT_EQ(k.*kind.count, 1) << kind.name;
        EXPECT_TRUE(k.*kind.held) << kind.name;
        (k.*kind.hit)();
        EXPECT_EQ(k.*kind.count, 0) << kind.name;
        EXPECT_FALSE(k.*kind.held) << kind.name;
        EXPECT_TRUE(model->IsDestroyed()) << kind.name;
    }
}

TEST_F(PowersTest, TheSwordsAndShieldsLookFollowsItsUpgrade) {
    Character& k = Knight();
    SetUpgrade(UpgradeType::Weapon, 6);
    SetUpgrade(UpgradeType::Shield, 2);
    // The upgrade levels are set before the pick-ups, as these create the models. The number in a
    // model's name is not the level: 6 shows Sword_4 and 2 shows Shield_1.
    k.GetSword(1);
    k.GetShield(1);
    ASSERT_TRUE(k.MySword && k.MyShield);
    EXPECT_EQ(k.MySword->Name(), "Sword_4");
    EXPECT_EQ(k.MyShield->Name(), "Shield_1");
}

TEST_F(PowersTest, AChargedThunderclapStrikesInsteadAndKeepsTheSwingOrBlock) {
    const struct {
        const char* name;
        void (Character::*hit)();
        int Character::*count;
    } blows[] = {{"sword", &Character::HitSword, &Character::SwordBlocks},
                 {"shield", &Character::HitShield, &Character::ShieldBlocks}};
    for (const auto& blow : blows) {
        Character& k = Knight();
        k.Reset();
        Run();
        k.GetSword(2);
        k.GetShield(2);
        // Both items hold two uses, so a strike that wrongly spent one would show as 1 in the
        // count.
        k.LightningCharged = true;
        (k.*blow.hit)();
        EXPECT_FALSE(k.LightningCharged) << blow.name;
        EXPECT_EQ(k.*blow.count, 2) << blow.name;
        EXPECT_EQ(k.SwordSwinging, 0.0f) << blow.name;  // no swing trail for a strike
        (k.*blow.hit)();  // discharged: the next blow is a real one
        EXPECT_EQ(k.*blow.count, 1) << blow.name;
    }
}

TEST_F(PowersTest, TheLastSecondsOfAPowerWarnWithItsEndingParticles) {
    // Each row brackets the moment of the warning. Madness lasts 8 s without upgrades, so a start
    // between 4.5 and 5.5 s leaves roughly 2.5 to 3.5 s of warning.
    const struct {
        const char* name;
        void (Character::*start)();
        ObjectHandle Character::*visual;
        double quiet, warned;  // seconds after the start: the warning starts between them
    } powers[] = {{"rampage", &Character::StartRampage, &Character::RampageViz, 7.5, 8.5},
                  {"madness", &Character::StartManaMadness, &Character::ManaViz, 4.5, 5.5}};
    for (const auto& power : powers) {
        Character& k = Knight();
        k.Reset();
        Run();
        (k.*power.start)();
        ASSERT_TRUE(k.*power.visual) << power.name;
        GameObject* ending = (k.*power.visual)->FindDescendant("EndingVisualization");
        ASSERT_TRUE(ending) << power.name;
        ParticleEmitter* particles = ending->GetComponent<ParticleEmitter>();
        const double t0 = GetScene().Time().PreciseTime();
        // The time limit of RunUntil checks the upper bound, and the clock difference below checks
        // the lower one.
        ASSERT_TRUE(RunUntil([&] { return particles->IsPlaying(); }, power.warned)) << power.name;
        EXPECT_GT(GetScene().Time().PreciseTime() - t0, power.quiet) << power.name;
        k.StopEffects(true);
        EXPECT_FALSE(k.*power.visual) << power.name;
    }
}

TEST_F(PowersTest, ASwingShowsTheTrailForItsTime) {
    Character& k = Knight();
    Run();
    k.GetSword(1);
    // This hit spends the only use and so removes the sword, yet the trail must still play: it
    // does not depend on a held model.
    k.HitSword();
    Frames(2);
    ASSERT_TRUE(k.MySwing);
    EXPECT_TRUE(k.MySwing->ActiveSelf());
    // The extra tenth of a second covers the frames by which the timer may overrun.
    Seconds(k.SwordSwingEffectTimer + 0.1);
    EXPECT_FALSE(k.MySwing->ActiveSelf());
    EXPECT_EQ(k.SwordSwinging, 0.0f);
}

TEST_F(PowersTest, TheCoinBurstAppearsAheadOfTheKnightAndGoes) {
    Character& k = Knight();
    Run();
    Seconds(1.0);
    k.PlayCoinBurst();
    GameObject* burst = GetScene().Find("SwordCoinBurst");
    ASSERT_TRUE(burst);
    // No frame may run between the burst and this reading, or the knight would have moved on. The
    // offset can be given in world axes because the path runs straight along z.
    const glm::vec3 viz = k.CharacterVisualization->transform.Position();
    EXPECT_NEAR(glm::distance(burst->transform.Position(), viz + glm::vec3(0, 0.1f, 2.0f)), 0.0f, 1e-3f);
    ObjectHandle handle(burst);
    Seconds(1.1);
    EXPECT_FALSE(handle);
}

TEST_F(PowersTest, DeathDropsTheSwordAndResetRemovesEverythingHeld) {
    Character& k = Knight();
    Run();
    k.GetSword(2);
    k.GetShield(2);
    k.Die(nullptr);
    EXPECT_FALSE(k.MySword);
    EXPECT_TRUE(k.droppedsword);
    EXPECT_TRUE(k.droppedshield);
    k.Reset();
    EXPECT_EQ(k.SwordBlocks, 0);
    EXPECT_EQ(k.ShieldBlocks, 0);
    EXPECT_FALSE(k.MySword || k.MyShield);
}

TEST_F(PowersTest, TheTutorialsEndClearsTheRunAndItsGear) {
    Character& k = Knight();
    TutorialManager::SharedInstance->TutorialMode = true;
    Run();
    Seconds(1.0);
    k.GetSword(2);
    k.GetShield(1);
    // Each figure is moved off its resting value first, so that the zeros and ones below prove a
    // clearing. Run has likewise set TutorialJumpAhead, which must end up false.
    k.AddLoot(10);
    k.AddScoreMultiplier(2);
    k.CollectMana();
    k.ResetForTutorialEnd();
    EXPECT_EQ(k.Score, 0);
    EXPECT_EQ(k.ScoreFloat, 0.0f);
    EXPECT_EQ(k.lootCollected, 0);
    EXPECT_EQ(k.distanceTraveled, 0.0f);
    EXPECT_EQ(k.ScoreMultiplier, 1);
    EXPECT_EQ(k.MaximumScoreMultiplier, 1);
    EXPECT_EQ(k.ManaCount, 0);
    EXPECT_FALSE(k.MySword || k.MyShield);
    EXPECT_EQ(k.SwordBlocks + k.ShieldBlocks, 0);
    EXPECT_FALSE(TutorialManager::SharedInstance->TutorialMode);
    EXPECT_FALSE(TutorialManager::SharedInstance->TutorialJumpAhead);
}

}  // namespace
}  // namespace brv::testing
