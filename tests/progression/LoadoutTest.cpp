// The loadout the run reads: the store's values by the record's upgrade levels, and the stand-in
// answers for the potions, trinkets and outfit while their managers are absent.
#include "progression/Loadout.h"

#include "core/Log.h"
#include "progression/ProgressManager.h"
#include "support/TestLoadout.h"

#include <gtest/gtest.h>
#include <vector>

namespace brv::testing {
namespace {

// Every store value in one row, to compare whole ladders' steps at once.
struct StoreValues {
    // Read() and the expected rows fill these fields by position, so a field that is added or
    // moved here must change in all of them.
    int swordSwings, swordVis, swordLoot, swordMultiplier;
    int shieldBlocks, shieldVis, shieldMultiplier;
    float rampageDuration;
    int rampageMultiplier, rampageLoot;
    float manaFactor, manaDuration;
    int lootTier, chestLoot;
    // Compares the floats exactly, so an expected value must be the very number the ladder holds,
    // with no tolerance.
    bool operator==(const StoreValues&) const = default;
};

StoreValues Read(const Loadout& l) {
    return {l.SwordSwings(),      l.SwordVisLevel(),     l.SwordLoot(),       l.SwordMultiplier(),
            l.ShieldBlocks(),     l.ShieldVisLevel(),    l.ShieldMultiplier(), l.RampageDuration(),
            l.RampageMultiplier(), l.RampageLoot(),      l.ManaFactor(),      l.ManaDuration(),
            l.LootTier(),         l.ChestLoot()};
}

// What the run gets with no upgrade: one sword swing, one shield block, a rampage duration of 10,
// a mana duration of 8 and 25 loot from a chest. The level cases below differ from this row just
// in the chains they raise.
constexpr StoreValues kNothingBought{1, 0, 10, 1, 1, 0, 1, 10.0f, 1, 0, 0.0f, 8.0f, 0, 25};

TEST(LoadoutTest, WithoutARecordTheRunGetsTheFirstStepsAndNothingWorn) {
    // A manager left behind by an earlier test would supply a record, and the values below would
    // no longer show the case without one.
    ASSERT_EQ(ProgressManager::SharedInstance, nullptr);
    const Loadout& l = Loadout::Current();
    EXPECT_EQ(Read(l), kNothingBought);
    for (int k = 0; k < int(PotionTypes::MAX); ++k) EXPECT_FALSE(l.PotionEquipped(PotionTypes(k))) << k;
    for (int k = 0; k < int(TrinketType::Max); ++k) EXPECT_FALSE(l.IsTrinketEquipped(TrinketType(k))) << k;
    // The feature is on, so the trinkets above read as not equipped because none is worn, not
    // because the switch hides them.
    EXPECT_TRUE(l.TrinketFeatureEnabled());
    EXPECT_EQ(l.ValorMultiplier(), 1);
    EXPECT_EQ(l.ManaMadMetabolismModifier(), 0);
    // This factor and the two values after it are not neutral, although no potion is equipped,
    // unlike the multipliers of 1 and the additions of 0 around them.
    EXPECT_EQ(l.PowerPotionFactor(), 0.25f);
    EXPECT_EQ(l.ExtortionMultiplier(), 3);
    EXPECT_EQ(l.InsaneSpeedMaxTime(), 25.0f);
    EXPECT_EQ(l.MoonMultiplier(), 1.0f);
    EXPECT_EQ(l.BoneAmuletExtendRampage(), 0.0f);
    EXPECT_FALSE(l.MonkeyPawOffersResurrection());
    EXPECT_TRUE(l.ThunderclapEffectPrefab().empty());
    EXPECT_EQ(l.CurrentSkin(), SkinTypes::Brevarion);
}

struct LevelCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold just letters,
    // digits and underscores.
    const char* name;
    std::vector<std::pair<UpgradeType, int>> levels;
    StoreValues expected;
};

class LoadoutLevelTest : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }  // a fresh record says it found none
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Must come before the manager, which is built with a pointer to it and is destroyed first.
    MemoryProgressFiles files;
    ProgressManager progress{&files, nullptr};
};

TEST_P(LoadoutLevelTest, EachChainsValuesFollowItsLevelInTheRecord) {
    // Loads the record first; levels set before this could be replaced by what the load brings.
    progress.StartUp();
    for (auto [type, level] : GetParam().levels) SetUpgradeLevel(progress, type, level);
    // Taken after the levels are set and before the read. The Empty case matters most here,
    // because a lookup that inserts a default for a chain without a level would make the record
    // grow.
    const size_t entries = progress.ProgressStore.UpgradeLevels.size();
    EXPECT_EQ(Read(Loadout::Current()), GetParam().expected);
    EXPECT_EQ(progress.ProgressStore.UpgradeLevels.size(), entries);  // reading adds no entry
}

// Weapon at level 6 changes the four sword values from 1, 0, 10, 1 to 3, 4, 30, 3 and leaves the
// other ten alone. Mana at 5 with Loot at 2 turns a mana factor of 0 into 0.3, its duration of 8
// into 12, the loot tier into 1 and the chest loot into 50. Chains have six steps, so 7 is the
// first level past the top.
INSTANTIATE_TEST_SUITE_P(
    Chains, LoadoutLevelTest,
    ::testing::Values(
        LevelCase{"Empty", {}, kNothingBought},
        LevelCase{"TopWeapon", {{UpgradeType::Weapon, 6}}, {3, 4, 30, 3, 1, 0, 1, 10.0f, 1, 0, 0.0f, 8.0f, 0, 25}},
        LevelCase{"Shield3Rampage4", {{UpgradeType::Shield, 3}, {UpgradeType::Rampage, 4}},
                  {1, 0, 10, 1, 2, 1, 3, 12.0f, 3, 10, 0.0f, 8.0f, 0, 25}},
        LevelCase{"Mana5Loot2", {{UpgradeType::Mana, 5}, {UpgradeType::Loot, 2}},
                  {1, 0, 10, 1, 1, 0, 1, 10.0f, 1, 0, 0.3f, 12.0f, 1, 50}},
        // Past the ladders' top: swords swing once and rampages multiply by 1, the rest give nothing.
        LevelCase{"BeyondTheTop",
                  {{UpgradeType::Weapon, 7}, {UpgradeType::Shield, 7}, {UpgradeType::Rampage, 7},
                   {UpgradeType::Mana, 7}, {UpgradeType::Loot, 7}},
                  {1, 0, 0, 0, 0, 0, 0, 0.0f, 1, 0, 0.0f, 0.0f, 0, 0}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(LoadoutTest, TheLoadoutInForceIsTheTestsUntilItGoes) {
    {
        // Constructing a TestLoadout is enough to put it in force, and the inner block is there to
        // end its life before the last check.
        TestLoadout loadout;
        EXPECT_EQ(&Loadout::Current(), &loadout);
        loadout.SetPotion(PotionTypes::Valor, true);
        loadout.SetPotion(PotionTypes::ManaMetabolism, true);
        // Read through Current() to show that the potion set on the local object reaches callers:
        // the multiplier goes from 1 to 2 and the modifier from 0 to 1.
        EXPECT_EQ(Loadout::Current().ValorMultiplier(), 2);
        EXPECT_EQ(Loadout::Current().ManaMadMetabolismModifier(), 1);
    }
    EXPECT_FALSE(Loadout::Current().PotionEquipped(PotionTypes::Valor));
}

TEST(LoadoutTest, UnequippingTakesOffOneOrAllPotions) {
    TestLoadout loadout;
    for (PotionTypes kind : {PotionTypes::NotDying, PotionTypes::Power, PotionTypes::Fireball})
        loadout.SetPotion(kind, true);
    loadout.UnequipPotion(PotionTypes::Power);
    loadout.UnequipPotion(PotionTypes::MAX);  // not a potion: nothing
    EXPECT_TRUE(loadout.PotionEquipped(PotionTypes::NotDying));
    EXPECT_FALSE(loadout.PotionEquipped(PotionTypes::Power));
    // The end marker must read as not equipped too, even after it was passed to UnequipPotion().
    EXPECT_FALSE(loadout.PotionEquipped(PotionTypes::MAX));
    loadout.UnequipAllPotions();
    // These two were still equipped after Power came off, so both must be gone for the combined
    // condition to be false.
    EXPECT_FALSE(loadout.PotionEquipped(PotionTypes::NotDying) || loadout.PotionEquipped(PotionTypes::Fireball));
}

TEST(LoadoutTest, WornTrinketsCountOnlyWhileTrinketsAreEnabled) {
    TestLoadout loadout;
    loadout.SetTrinket(TrinketType::ArmoryKey, true);
    EXPECT_TRUE(loadout.IsTrinketEquipped(TrinketType::ArmoryKey));
    EXPECT_FALSE(loadout.IsTrinketEquipped(TrinketType::CrystalBaller));
    EXPECT_FALSE(loadout.IsTrinketEquipped(TrinketType::Max));
    // Turning the feature off hides the key without taking it off: nothing unequips it between the
    // two checks, yet the answer changes from true to false.
    loadout.trinketFeatureEnabled = false;
    EXPECT_FALSE(loadout.IsTrinketEquipped(TrinketType::ArmoryKey));
}

}  // namespace
}  // namespace brv::testing
