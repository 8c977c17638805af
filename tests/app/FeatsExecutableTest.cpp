// The game executable keeps the feats a session earns, and --buy buys through the store.
#include "support/GameProcess.h"

namespace brv::test {
namespace {

class FeatsExecutable : public GameProcessTest {};

TEST_F(FeatsExecutable, AnAutopilotSessionEarnsFeatsThatTheNextStartKeeps) {
    const nlohmann::json first = RunForStatus("--no-tutorial --autopilot --seed 4 --seconds 75");
    ASSERT_TRUE(first.contains("achievements_completed"));
    const auto earned = first["achievements_completed"];
    EXPECT_FALSE(earned.empty());
    EXPECT_TRUE(first["objectives"].is_array());
    const nlohmann::json second = RunForStatus("--seconds 1");
    EXPECT_EQ(second["achievements_completed"], earned);
    EXPECT_EQ(second["current_loot"], first["current_loot"]);
}

TEST_F(FeatsExecutable, BuyRaisesTheChainByOneAndTakesTheStepsCost) {
    Progress record;
    record.CurrentLoot = 5000;
    KeepRecord(record);
    const nlohmann::json before = RunForStatus("--seconds 0.1");
    EXPECT_EQ(before["upgrade_levels"]["Loot"], 0);
    const nlohmann::json after = RunForStatus("--seconds 0.1 --buy Loot");
    EXPECT_EQ(after["upgrade_levels"]["Loot"], 1);
    const int cost = before["current_loot"].get<int>() - after["current_loot"].get<int>();
    EXPECT_EQ(cost, 800);  // the first step's authored price
    // Not enough loot for the rest: the start-up refuses rather than run on other levels.
    int code = 0;
    RunForStatus("--seconds 0.1 --buy Weapon --buy Weapon --buy Weapon", &code);
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace brv::test
