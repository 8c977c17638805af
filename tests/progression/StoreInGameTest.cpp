// The store in the game scene: a purchase reaches the pick-ups laid afterwards.
#include "progression/ProgressManager.h"
#include "progression/StoreManager.h"
#include "support/GameFixture.h"
#include "treasure/pickups/PickUpRuleManager.h"

namespace brv::testing {
namespace {

using StoreInGame = GameFixture;

TEST_F(StoreInGame, BoughtShieldStepsRebuildThePickUpsWithTheirLook) {
    StoreManager* store = StoreManager::SharedInstance;
    PickUpRuleManager* rules = PickUpRuleManager::SharedInstance;
    ASSERT_NE(store, nullptr);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->ShieldPrefabIndex, 0);
    ProgressManager::SharedInstance->AddLoot(1000000, false, false);
    ASSERT_TRUE(store->PurchaseUpgrade(UpgradeType::Shield));
    ASSERT_TRUE(store->PurchaseUpgrade(UpgradeType::Shield));  // level 2: the second look
    Frames(2);
    EXPECT_EQ(rules->ShieldPrefabIndex, 1);
    EXPECT_EQ(StoreManager::GetShieldBlocks(), 1);
    ASSERT_TRUE(store->PurchaseUpgrade(UpgradeType::Shield));
    EXPECT_EQ(StoreManager::GetShieldBlocks(), 2);  // what the next shield pick-up hands the knight
}

}  // namespace
}  // namespace brv::testing
