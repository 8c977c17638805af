// The store: buying upgrade steps for loot, what a refusal leaves, the affordable count, and the
// values the run reads from the levels bought.
#include "FeatsFixture.h"
#include "progression/Loadout.h"

namespace brv::test {
namespace {

using Store = FeatsFixture;

// Runs the store against a real progress record: each test gives the player loot, buys steps
// through PurchaseUpgrade, and compares the loot, the levels and the values derived from them.
// Loot comes either through AddLoot or by writing the record directly when the amount only has to
// be large. A step's cost must be read before buying, since the purchase moves the chain on to its
// next step. Restart begins again from the saved record, which shows what a purchase or visit
// kept.
int Level(ProgressManager& pm, UpgradeType type) { return pm.GetUpgradeLevelForChainType(type); }

TEST_F(Store, BuyingWithLootEqualToTheCostLeavesNoneAndRaisesTheLevel) {
    const int cost = store.GetNextUpgradeStep(UpgradeType::Loot)->Cost;
    progress->AddLoot(cost, false, false);
    std::string why;
    EXPECT_TRUE(store.PurchaseUpgrade(UpgradeType::Loot, &why)) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), 0);
    EXPECT_EQ(Level(*progress, UpgradeType::Loot), 1);
    // The test saves nothing itself, so the level survives only if the purchase stored it.
    Restart();
    EXPECT_EQ(Level(*progress, UpgradeType::Loot), 1);
}

TEST_F(Store, ARefusedPurchaseChangesNothingAndSaysWhy) {
    const int cost = store.GetNextUpgradeStep(UpgradeType::Weapon)->Cost;
    // One short of the cost, the largest amount that must still be refused.
    progress->AddLoot(cost - 1, false, false);
    const Progress before = progress->ProgressStore;
    std::string why;
    EXPECT_FALSE(store.PurchaseUpgrade(UpgradeType::Weapon, &why));
    EXPECT_NE(why.find("not enough loot"), std::string::npos) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), cost - 1);
    EXPECT_EQ(Level(*progress, UpgradeType::Weapon), 0);

    progress->ProgressStore.CurrentLoot = 1000000;
    // Puts the chain at its last step directly, so plentiful loot leaves completeness as the only
    // ground for refusal.
    for (UpgradeProgress& u : progress->ProgressStore.UpgradeLevels)
        if (u.upgradeType == UpgradeType::Weapon) u.UpgradeLevel = UpgradeChain::stepsPerChain;
    // A null step is how the store reports a finished chain; callers must test for it before
    // reading a cost.
    EXPECT_EQ(store.GetNextUpgradeStep(UpgradeType::Weapon), nullptr);
    EXPECT_FALSE(store.PurchaseUpgrade(UpgradeType::Weapon, &why));
    // The same string held "not enough loot" before, so this also shows that a refusal replaces
    // the old reason.
    EXPECT_NE(why.find("complete"), std::string::npos) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), 1000000);
    EXPECT_EQ(Level(*progress, UpgradeType::Weapon), UpgradeChain::stepsPerChain);
    (void)before;
}

TEST_F(Store, TheRunReadsTheBoughtValues) {
    progress->ProgressStore.CurrentLoot = 1000000;
    EXPECT_EQ(Loadout::Current().ShieldBlocks(), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.PurchaseUpgrade(UpgradeType::Shield));
    EXPECT_EQ(Loadout::Current().ShieldBlocks(), 2);  // what a shield pick-up hands the knight
    EXPECT_EQ(StoreManager::GetShieldBlocks(), 2);
    // The cached values follow a purchase at once.
    EXPECT_EQ(store.GetChestLoot(), 25);
    EXPECT_EQ(store.GetLootTier(), 0);
    ASSERT_TRUE(store.PurchaseUpgrade(UpgradeType::Loot));
    // The old amount was read just above, so a cached 25 that outlived the purchase would show
    // here. The tier moves only with the second step.
    EXPECT_EQ(store.GetChestLoot(), 50);
    ASSERT_TRUE(store.PurchaseUpgrade(UpgradeType::Loot));
    EXPECT_EQ(store.GetLootTier(), 1);  // green gems join the trails
    EXPECT_EQ(Loadout::Current().LootTier(), 1);
}

TEST_F(Store, AProgressResetForgetsTheCachedValuesOfTheOldLevels) {
    progress->ProgressStore.CurrentLoot = 1000000;
    ASSERT_TRUE(store.PurchaseUpgrade(UpgradeType::Loot));
    EXPECT_EQ(store.GetChestLoot(), 50);
    // The reset goes through the progress record, not the store, which must still drop the 50 it
    // has just worked out.
    progress->ResetProgress();
    EXPECT_EQ(store.GetChestLoot(), 25);
}

TEST_F(Store, TheLastStepOfTheLastChainCompletesTheFullyUpgradedAchievement) {
    progress->ProgressStore.CurrentLoot = 100000000;
    for (int t = 1; t <= 5; ++t) {
        const auto type = UpgradeType(t);
        while (store.GetNextUpgradeStep(type)) {
            // Checked before every purchase, including the last, so the achievement may appear
            // only once no step remains in any chain.
            EXPECT_FALSE(progress->AchievementIsComplete("A-19"));
            ASSERT_TRUE(store.PurchaseUpgrade(type));
        }
    }
    EXPECT_TRUE(store.IsFullyUpgraded());
    EXPECT_TRUE(progress->AchievementIsComplete("A-19"));
}

TEST_F(Store, TheBadgeCountsTheChainsWhoseNextStepTheLootCovers) {
    EXPECT_EQ(store.NumberOfBuyables(), 0);
    // Each chain is measured against the full loot on its own: the price of one step makes all
    // five count, though only one can be bought.
    progress->AddLoot(store.GetNextUpgradeStep(UpgradeType::Mana)->Cost, false, false);
    EXPECT_EQ(store.NumberOfBuyables(), 5);  // every chain starts at the same price
    ASSERT_TRUE(store.PurchaseUpgrade(UpgradeType::Mana));
    EXPECT_EQ(store.NumberOfBuyables(), 0);
}

TEST_F(Store, TheNudgeMarksTheStoreVisitedAndSaysWhatItIsFor) {
    std::string title, text;
    store.OnStoreNag = [&](const StoreManager& s) { title = s.NagTitle, text = s.NagText; };
    // The handler has to be set first, as the texts are read while the nudge is being announced.
    store.StoreNag();
    EXPECT_TRUE(progress->StoreVisited());
    EXPECT_EQ(title, "Did you know?");
    EXPECT_EQ(text, "You can spend all that hard-earned loot to make yourself more epic!");
    Restart();
    EXPECT_TRUE(progress->StoreVisited());
}

}  // namespace
}  // namespace brv::test
