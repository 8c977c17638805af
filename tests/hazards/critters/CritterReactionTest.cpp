/*
 * Checks what happens when the knight and a critter meet: who is smashed, which power is spent,
 * what is paid and what remains are left. Most tests spawn a critter and call Collided or
 * FireballResponse on it directly, then read the counters on the knight; the last one lets him run
 * through a laid corridor instead. The knight keeps his powers and counters between the rows of a
 * table, so ResetCounters has to come before a row sets its own.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "hazards/critters/CritterFixture.h"
#include "rig/Biped.h"

#include <cmath>

namespace brv::testing {
namespace {

class CritterReactionTest : public CritterFixture {};

// What one run-in does to a jelly cube and the knight, by the powers the knight carries.
TEST_F(CritterReactionTest, EachPowerSmashesACritterAndPaysAsItShould) {
    struct Case {
        const char* what;
        bool rampage, lightning;
        int swords, shields;
        bool smashed;
        int swordsAfter, shieldsAfter, multiplierAfter, lootAfter;
    };
    // The rows pin the order in which powers are tried: rampage leaves both swords unspent, and a
    // sword goes before a shield, which stays at 1. A smash lifts the multiplier from 1 to 2, but
    // charged lightning lifts it to 3.
    const Case cases[] = {
        {"rampage with a sword", true, false, 2, 0, true, 2, 0, 2, 0},  // no swing used up
        {"sword", false, false, 2, 0, true, 1, 0, 2, 10},               // the store's level-0 loot
        {"shield", false, false, 0, 2, true, 0, 1, 2, 0},
        {"sword beats shield", false, false, 1, 1, true, 0, 1, 2, 10},
        {"charged lightning", false, true, 0, 0, true, 0, 0, 3, 0},
        {"nothing", false, false, 0, 0, false, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCounters();
        Character& k = Knight();
        k.Rampaging = c.rampage;
        k.LightningCharged = c.lightning;
        k.SwordBlocks = c.swords;
        k.ShieldBlocks = c.shields;
        // Each row needs a new cube, because a smashed one is dead and inactive.
        JellyCube* cube = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", KnightAt() + 3.0f * KnightForward());
        ASSERT_NE(cube, nullptr);
        cube->Collided(&cube->Object());
        EXPECT_EQ(Handled(), c.smashed);
        EXPECT_EQ(cube->isDead, c.smashed);
        EXPECT_EQ(cube->Object().ActiveSelf(), !c.smashed);
        EXPECT_EQ(k.CrittersKilled, c.smashed ? 1 : 0);
        EXPECT_EQ(k.SwordBlocks, c.swordsAfter);
        EXPECT_EQ(k.ShieldBlocks, c.shieldsAfter);
        EXPECT_EQ(k.ScoreMultiplier, c.multiplierAfter);
        EXPECT_EQ(k.lootCollected, c.lootAfter);
        // This holds for every row: the lightning row has spent its charge, and the others started
        // without one.
        EXPECT_FALSE(k.LightningCharged);
    }
}

TEST_F(CritterReactionTest, AFireballSmashesWithAMultiplierIncrementOfOne) {
    ResetCounters();
    JellyCube* cube = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", KnightAt() + 3.0f * KnightForward());
    ASSERT_NE(cube, nullptr);
    cube->FireballResponse();
    EXPECT_TRUE(cube->isDead);
    EXPECT_FALSE(cube->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 1);
    // ResetCounters left the multiplier at 1, so an increment of one makes 2.
    EXPECT_EQ(Knight().ScoreMultiplier, 2);
}

TEST_F(CritterReactionTest, EachCritterBurstsIntoDebrisThatFliesOnWithTheKnightAndGoes) {
    struct Case {
        const char* effect;
        float lifetime;
    };
    const glm::vec3 ahead = KnightAt() + 4.0f * KnightForward();
    AbstractCritter* critters[] = {SpawnGork(ahead, 3),
                                   SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", ahead),
                                   SpawnCritter<Mimic>("Prefabs/Treasure/Mimic", ahead)};
    // The entries pair up by index with `critters` above, so both lists must keep the same order.
    const Case cases[] = {{"GorkSmash", 4.0f}, {"JellyCubeBurst", 4.0f}, {"MimicSmash", 10.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].effect);
        ASSERT_NE(critters[i], nullptr);
        critters[i]->FireballResponse();
        GameObject* fx = GetScene().Find(cases[i].effect);
        ASSERT_NE(fx, nullptr);
        std::vector<Rigidbody*> bodies = fx->GetComponentsInChildren<Rigidbody>();
        ASSERT_GE(bodies.size(), 5u);
        for (Rigidbody* rb : bodies) EXPECT_GT(glm::dot(rb->Velocity(), KnightForward()), 10.0f);
        // The two looks fall half a second either side of the lifetime: for 4 seconds, still there
        // at 3.5 and gone at 4.5.
        Seconds(cases[i].lifetime - 0.5);
        EXPECT_NE(GetScene().Find(cases[i].effect), nullptr);
        Seconds(1.0);
        EXPECT_EQ(GetScene().Find(cases[i].effect), nullptr);
    }
}

// The gork's remains are its own skeleton gone limp: set up from its bone names, jointed, and
// holding together while it flies on with the knight.
TEST_F(CritterReactionTest, ASmashedGorkGoesLimpInOnePiece) {
    Gork* gork = SpawnGork(KnightAt() + 4.0f * KnightForward(), 3);
    ASSERT_NE(gork, nullptr);
    gork->FireballResponse();
    GameObject* fx = GetScene().Find("GorkSmash");
    ASSERT_NE(fx, nullptr);
    Biped* rig = fx->GetComponentInChildren<Biped>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->isRagdoll());
    EXPECT_EQ(rig->head->parentPart.Get(), rig->spine.back().Get());  // the gork has no neck
    std::vector<BodyPart*> jointed;
    for (BodyPart* p : rig->AllParts())
        if (p->joint) jointed.push_back(p);
    // Head, two spine parts, and per side upper arm, forearm, hand, thigh, shin and foot.
    EXPECT_EQ(jointed.size(), 15u);
    PhysicsWorld& world = GetScene().Physics().World();
    float worstStretch = 0.0f;
    // `jointed` holds raw pointers into the remains, which go after about four seconds, so the
    // loop has to finish within their lifetime.
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        for (BodyPart* p : jointed) {
            const glm::vec3 at = p->Bone()->transform.Position();
            // This has to be checked separately: std::max keeps its first argument when the second
            // is NaN, so a broken stretch value would not show in `worstStretch`.
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << p->Name();
            worstStretch = std::max(worstStretch, world.JointStretch(p->joint));
        }
    }
    EXPECT_LT(worstStretch, 0.15f);
}

TEST_F(CritterReactionTest, OnlyHitsOnTheCritterOrTwoLevelsDownCount) {
    ResetCounters();
    // With a power in hand, a hit that counts must smash the gork. Without one it would stay
    // standing either way, and an ignored hit would look the same as a counted one.
    Knight().Rampaging = true;
    Gork* gork = SpawnGork({500, 0, 500}, -1);
    ASSERT_NE(gork, nullptr);
    GameObject* model = gork->Object().FindChild("Gork");
    GameObject* hips = model->FindChild("Hips");
    GameObject* spine = hips->FindChild("Spine");
    ASSERT_NE(spine, nullptr);
    gork->Collided(spine);  // a great-grandchild
    EXPECT_FALSE(Handled());
    EXPECT_TRUE(gork->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 0);
    // Hips is two levels down, through the inner model that is also named Gork. This hit comes
    // second because it deactivates the gork.
    gork->Collided(hips);
    EXPECT_TRUE(Handled());
    EXPECT_FALSE(gork->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 1);
}

TEST_F(CritterReactionTest, WithNoPowerTheGorkStrikesAndStandsAndTheKnightDies) {
    ResetCounters();
    Gork* gork = SpawnGork({500, 0, 500}, 3);
    ASSERT_NE(gork, nullptr);
    gork->Collided(&gork->Object());
    EXPECT_FALSE(Handled());  // the knight's sweep kills it
    EXPECT_EQ(gork->CurrentState, CritterState::None);
    EXPECT_TRUE(gork->charAnimation->IsPlaying("attack"));
}

// The real corridors: the knight runs in the middle lane into what stands there.
TEST_F(CritterReactionTest, RunsThroughTheCritterCorridors) {
    struct Case {
        const char* what;
        const char* corridor;
        bool rampage;
        int swords;
        bool slide;  // five units before the mimic
        bool survives;
        int swordsAfter, killed;
    };
    const Case cases[] = {
        {"rampage with a sword through a mimic", "dungeon_critter_mimic_prefab", true, 2, false, true, 2, 1},
        {"sliding beneath the open mimic", "dungeon_critter_mimic_prefab", false, 0, true, true, 0, 0},
        {"into the mimic", "dungeon_critter_mimic_prefab", false, 0, false, false, 0, 0},
        {"a sword against the charging gork", "dungeon_critter_gork_prefab", false, 1, false, true, 0, 1},
        {"into the gork", "dungeon_critter_gork_prefab", false, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* viz = LayCorridor(c.corridor);
        AbstractCritter* critter = viz->GetComponentInChildren<AbstractCritter>();
        ASSERT_NE(critter, nullptr);
        Knight().StartClicked();
        // ResetCounters clears Rampaging and the sword count, so the row's powers are given after
        // it.
        ResetCounters();
        if (c.rampage) Knight().StartRampage();
        Knight().SwordBlocks = c.swords;
        const float critterZ = critter->GetTransform().Position().z;
        if (c.slide) {
            // An assertion, since a slide begun anywhere else would prove nothing about passing
            // beneath the mimic.
            ASSERT_TRUE(RunUntil([&] { return KnightAt().z > critterZ - 5.0f; }, 15.0));
            // The cast is unchecked, so `slide` may only be set on rows whose corridor holds a
            // mimic.
            EXPECT_TRUE(static_cast<Mimic*>(critter)->hasChomped);
            Knight().Slide();
        }
        // The run ends at his death or at z = 80, beyond the critter tile centred on z = 60; the
        // checks below tell which.
        RunUntil([&] { return Knight().IsDead() || KnightAt().z > 80.0f; }, 15.0);
        EXPECT_EQ(Knight().IsDead(), !c.survives);
        EXPECT_EQ(Knight().SwordBlocks, c.swordsAfter);
        EXPECT_EQ(Knight().CrittersKilled, c.killed);
        EXPECT_EQ(critter->isDead, c.killed == 1);
        if (!c.survives) {
            // The cast gives null for the gork, whose victims get the Default death.
            EXPECT_EQ(Knight().deathType, dynamic_cast<Mimic*>(critter) ? DeathType::Mimic : DeathType::Default);
        }
    }
}

}  // namespace
}  // namespace brv::testing
