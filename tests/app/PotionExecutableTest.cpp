// The executable's potion options: a potion bought and equipped at start-up is drunk when the
// autopilot's first run starts and its effect shows in the status, and equipping one not in
// stock is refused.
#include "support/GameProcess.h"

namespace brv::test {
namespace {

class PotionExecutable : public GameProcessTest {
protected:
    void SetUp() override {
        GameProcessTest::SetUp();
        Progress record;
        record.CurrentLoot = 5000;
        record.CompletedTutorial = true;
        KeepRecord(record);
    }


};

TEST_F(PotionExecutable, ABoughtAndEquippedPotionIsDrunkWhenTheRunStarts) {
    const nlohmann::json before = RunForStatus("--seconds 0.1");
    EXPECT_EQ(before["potions"]["stock"]["Valor"], 0);
    EXPECT_EQ(before["potions"]["equipped"], nlohmann::json::array());

    // Bought and equipped, not yet drunk.
    const nlohmann::json staged = RunForStatus("--seconds 0.1 --buy-potion Valor --equip-potion Valor");
    EXPECT_EQ(staged["potions"]["stock"]["Valor"], 1);
    EXPECT_EQ(staged["potions"]["equipped"], nlohmann::json::array({"Valor"}));
    EXPECT_EQ(before["current_loot"].get<int>() - staged["current_loot"].get<int>(), 1000);

    // Equipping is not kept between sessions; this time the run starts and drinks it.
    const nlohmann::json run =
        RunForStatus("--equip-potion Valor --buy-potion Fireball --equip-potion Fireball --autopilot --seed 4 --seconds 20");
    EXPECT_EQ(run["potions"]["stock"]["Valor"], 0);
    EXPECT_EQ(run["potions"]["stock"]["Fireball"], 0);
    ASSERT_EQ(run["game_mode"], "Running") << run.dump();
    EXPECT_EQ(run["potions"]["equipped"], nlohmann::json::array({"Valor", "Fireball"}));
}

TEST_F(PotionExecutable, APotionDrunkAtTheStartShowsItsEffectInTheRun) {
    RunForStatus("--seconds 0.1");  // the first session's store tip is out of the way
    // Without a potion: no mana madness at the start, no fireballs.
    const nlohmann::json plain = RunForStatus("--autopilot --seed 4 --seconds 4");
    ASSERT_EQ(plain["game_mode"], "Running") << plain.dump();
    EXPECT_EQ(plain["mana_madness"], false);
    EXPECT_FALSE(plain.contains("fireball_charges"));

    // Insane speed: the run opens in 25 s of mana madness.
    const nlohmann::json insane =
        RunForStatus("--buy-potion InsaneSpeed --equip-potion InsaneSpeed --autopilot --seed 4 --seconds 4");
    ASSERT_EQ(insane["game_mode"], "Running") << insane.dump();
    EXPECT_EQ(insane["potions"]["stock"]["InsaneSpeed"], 0);
    EXPECT_EQ(insane["mana_madness"], true);
    EXPECT_GT(insane["mana_timer"].get<float>(), 15.0f);
    EXPECT_LE(insane["mana_timer"].get<float>(), 25.0f);

    // Fireball: the ring of three comes with the run.
    const nlohmann::json fire = RunForStatus("--buy-potion Fireball --equip-potion Fireball --autopilot --seed 4 --seconds 4");
    ASSERT_EQ(fire["game_mode"], "Running") << fire.dump();
    ASSERT_TRUE(fire.contains("fireball_charges")) << fire.dump();
    EXPECT_GE(fire["fireball_charges"].get<int>(), 0);
    EXPECT_LE(fire["fireball_charges"].get<int>(), 3);
}

TEST_F(PotionExecutable, EquippingAPotionNotInStockIsRefused) {
    int code = 0;
    RunForStatus("--seconds 0.1 --equip-potion Thunderclap", &code);
    EXPECT_EQ(code, 1);
    RunForStatus("--seconds 0.1 --buy-potion Frogs", &code);
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace brv::test
