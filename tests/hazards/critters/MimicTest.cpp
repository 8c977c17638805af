/*
 * Checks when a mimic chest snaps open, whom its bite kills, and what becomes of it once smashed
 * or taken from its pool again. ChestInFront places a chest relative to the knight, and most tests
 * then set the knight's mode and call Step, ChompCharacter or Collided directly, so each stage is
 * judged apart from the others. One test lets frames run instead, to follow the whole path from
 * the look-ahead through the attack clip to the bite.
 */
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "hazards/critters/CritterFixture.h"
#include "treasure/Loot.h"

namespace brv::testing {
namespace {

class MimicTest : public CritterFixture {
protected:
    // A chest `ahead` units in front of the knight's model, `aside` to its right, facing it.
    Mimic* ChestInFront(float ahead, float aside = 0.0f, const char* pool = TestPool) {
        // Up cross forward gives the right-hand side here: with forward on +z it is +x.
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), KnightForward()));
        const glm::vec3 at = KnightAt() + ahead * KnightForward() + aside * right;
        // The treasure object looks along the knight's way; the chest on it turns round.
        GameObject* treasure = Spawn("Prefabs/Treasure/Mimic", at, LookRotation(KnightForward()), pool);
        return treasure ? treasure->GetComponentInChildren<Mimic>() : nullptr;
    }
};

TEST_F(MimicTest, ItSnapsOpenOnlyForARunningKnight) {
    for (CharacterMode mode : {CharacterMode::Hold, CharacterMode::Dead, CharacterMode::Run}) {
        SCOPED_TRACE(EnumName(mode));
        Mimic* mimic = ChestInFront(6.0f);
        ASSERT_NE(mimic, nullptr);
        const float boxY = mimic->bcollider->center.y;
        Knight().Mode = mode;
        mimic->Step();
        const bool runs = mode == CharacterMode::Run;
        EXPECT_EQ(mimic->hasChomped, runs);
        EXPECT_FLOAT_EQ(mimic->bcollider->center.y, boxY + (runs ? 1.0f : 0.0f));
        EXPECT_EQ(mimic->Animation()->IsPlaying("attack"), runs);
        // Each mode gets a fresh closed chest at the same spot, so the used one is switched off
        // first.
        mimic->parentprefab->SetActive(false);
    }
}

TEST_F(MimicTest, ItWaitsUntilTheKnightIsWithinHalfASecondAtFullSpeed) {
    Knight().Mode = CharacterMode::Run;
    // Half a second of running plus one unit: at a speed of 10 that would be 6, with the two
    // chests at 6.3 and 5.7. Each gets a single Step and no frame runs, so the knight does not
    // close the gap.
    const float reach = Knight().RunSpeed * 0.5f + 1.0f;
    Mimic* far = ChestInFront(reach + 0.3f);
    Mimic* near = ChestInFront(reach - 0.3f);
    Mimic* aside = ChestInFront(5.0f, 1.3f);  // the next lane's chest lets it pass
    for (Mimic* m : {far, near, aside}) m->Step();
    EXPECT_FALSE(far->hasChomped);
    EXPECT_TRUE(near->hasChomped);
    EXPECT_FALSE(aside->hasChomped);
}

struct BiteCase {
    const char* what;
    CharacterMode mode;
    bool sliding;
    float ahead, aside;
    bool dies;
};

// GoogleTest finds this overload through the namespace of BiteCase and prints the case's words
// instead of its raw bytes.
void PrintTo(const BiteCase& c, std::ostream* os) { *os << c.what; }

class MimicBiteTest : public MimicTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(MimicBiteTest, TheBiteKillsOnlyARunningKnightUprightInFrontOfTheJaws) {
    const BiteCase& c = GetParam();
    Mimic* mimic = ChestInFront(c.ahead, c.aside);
    ASSERT_NE(mimic, nullptr);
    Knight().Mode = c.mode;
    if (c.sliding) Knight().Slide();
    // Makes sure the slide really began; otherwise the sliding case would test an upright knight.
    ASSERT_EQ(Knight().isSliding(), c.sliding);
    mimic->ChompCharacter();
    // The mode was set directly and not through Die, so even the knight that is already dead
    // starts with None, and a bite that wrongly counted would show.
    EXPECT_EQ(Knight().deathType, c.dies ? DeathType::Mimic : DeathType::None);
}

INSTANTIATE_TEST_SUITE_P(
    Bites, MimicBiteTest,
    ::testing::Values(BiteCase{"running", CharacterMode::Run, false, 1.0f, 0.0f, true},
                      BiteCase{"sliding", CharacterMode::Run, true, 1.0f, 0.0f, false},
                      BiteCase{"standing", CharacterMode::Hold, false, 1.0f, 0.0f, false},
                      BiteCase{"already dead", CharacterMode::Dead, false, 1.0f, 0.0f, false},
                      BiteCase{"beyond the jaws", CharacterMode::Run, false, 2.5f, 0.0f, false},
                      BiteCase{"beside the jaws", CharacterMode::Run, false, 1.0f, 0.4f, false}),
    [](const ::testing::TestParamInfo<BiteCase>& info) {
        // GoogleTest does not accept spaces in the names of parameterized tests, so "already dead"
        // becomes "already_dead".
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// The attack clip closes the jaws by itself: a knight frozen in front of the chest is bitten
// about half a second after it snaps open.
TEST_F(MimicTest, TheAttackClipBitesWhenTheJawsClose) {
    Mimic* mimic = ChestInFront(1.0f);
    ASSERT_NE(mimic, nullptr);
    // The knight is held where it stands (no run, no sweep of its own), but counts as running.
    Knight().SetEnabled(false);
    Knight().MyCollision->SetEnabled(false);
    Knight().Mode = CharacterMode::Run;
    Knight().RunSpeed = 0.0f;
    mimic->Step();
    ASSERT_FALSE(mimic->hasChomped);  // no look-ahead at all without speed
    Knight().RunSpeed = 2.0f;  // the look-ahead now reaches it
    // Stays at -1 if no bite comes within the two seconds, which also fails the time check below.
    double bittenAt = -1.0;
    const double start = GetScene().Time().PreciseTime();
    RunUntil([&] { return Knight().IsDead(); }, 2.0);
    if (Knight().IsDead()) bittenAt = GetScene().Time().PreciseTime() - start;
    EXPECT_TRUE(mimic->hasChomped);
    EXPECT_EQ(Knight().deathType, DeathType::Mimic);
    EXPECT_NEAR(bittenAt, 0.52, 0.05);
}

TEST_F(MimicTest, ASmashedMimicGoesBackToTheLootPoolOnlyWhenItCameFromThere) {
    // A rampaging knight smashes the chest on contact, which is what sends it through Collided to
    // its end.
    Knight().Rampaging = true;
    for (const char* pool : {Loot::Pool, TestPool}) {
        SCOPED_TRACE(pool);
        Mimic* mimic = ChestInFront(3.0f, 0.0f, pool);
        ASSERT_NE(mimic, nullptr);
        GameObject* treasure = mimic->parentprefab.Get();
        ASSERT_EQ(treasure, mimic->Object().Parent());
        mimic->Collided(&mimic->Object());
        EXPECT_TRUE(mimic->isDead);
        EXPECT_FALSE(treasure->ActiveInHierarchy());
        SpawnPool* from = GetScene().Pools().Get(pool);
        // `pool` is a plain character pointer, so one side is made a std::string to compare the
        // text and not the addresses.
        if (pool == std::string(Loot::Pool)) {
            EXPECT_FALSE(from->IsSpawned(treasure));
            EXPECT_EQ(treasure->Parent(), from->Root());
        } else {
            EXPECT_TRUE(from->IsSpawned(treasure));  // only switched off
            EXPECT_FALSE(treasure->ActiveSelf());
        }
    }
    // One made outside any pool is switched off too.
    GameObject* loose = engine->Templates().Instantiate(GetScene(), "Prefabs/Treasure/Mimic", nullptr, KnightAt(),
                                                        glm::quat(1, 0, 0, 0), nullptr);
    Mimic* mimic = loose->GetComponentInChildren<Mimic>();
    // Called directly, without a collision, to show that the clean-up copes with an object that no
    // pool has handed out.
    mimic->DestroyObjects();
    EXPECT_FALSE(loose->ActiveSelf());
    EXPECT_FALSE(GetScene().Pools().Get(Loot::Pool)->IsSpawned(loose));
}

TEST_F(MimicTest, TakenAgainFromItsPoolItIsAClosedChest) {
    Knight().Mode = CharacterMode::Run;
    Mimic* mimic = ChestInFront(5.0f, 0.0f, Loot::Pool);
    const float boxY = mimic->bcollider->center.y;
    mimic->Step();
    ASSERT_TRUE(mimic->hasChomped);
    Knight().Rampaging = true;
    // By now the chest is open, its box raised and itself dead, so each of the fields checked
    // below has something to be reset from.
    mimic->Collided(&mimic->Object());
    GameObject* treasure = mimic->parentprefab.Get();
    // The pool must hand back the same object; `mimic` and `treasure` then still point at the
    // chest being checked.
    ASSERT_EQ(GetScene().Pools().Get(Loot::Pool)->Spawn("Prefabs/Treasure/Mimic", nullptr), treasure);
    EXPECT_TRUE(treasure->ActiveInHierarchy());
    EXPECT_TRUE(mimic->Object().ActiveInHierarchy());
    EXPECT_FALSE(mimic->hasChomped);
    EXPECT_FALSE(mimic->isDead);
    // Opening lifts the box by 1, so without a reset it would sit one unit higher after each
    // reuse.
    EXPECT_FLOAT_EQ(mimic->bcollider->center.y, boxY);
}

TEST_F(MimicTest, RunningIntoTheChestSwallowsTheKnight) {
    Mimic* mimic = ChestInFront(3.0f);
    ASSERT_NE(mimic, nullptr);
    Knight().Mode = CharacterMode::Run;
    // The object passed to Die decides the kind of death. No Step ran before, so the chest is
    // still closed and plays "fast_attack" rather than the "attack" clip of its own snap.
    Knight().Die(&mimic->Object());
    EXPECT_EQ(Knight().deathType, DeathType::Mimic);
    EXPECT_TRUE(mimic->Animation()->IsPlaying("fast_attack"));
}

}  // namespace
}  // namespace brv::testing
