// The executable's potion options: a potion bought and equipped at start-up is drunk when the
// autopilot's first run starts and its effect shows in the status, and equipping one not in
// stock is refused.
#include "engine/io/DataFolder.h"
#include "progression/ProgressFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace brv::test {
namespace {

namespace fs = std::filesystem;

class PotionExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brv-potions-" + std::to_string(getpid()));
        fs::remove_all(dir);
        Progress record;
        record.CurrentLoot = 5000;
        record.CompletedTutorial = true;
        fs::create_directories(dir);
        ASSERT_TRUE(DataFolder(dir.string()).Write("newprogress.txt", progressfile::Encode(record).bytes));
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json RunPotionGame(const std::string& args, int* code = nullptr) {
        const std::string command = std::string(BRV_GAME_EXE) + " --headless --status --data-dir " + dir.string() +
                                    " " + args + " 2>/dev/null";
        std::string out;
        int rc = -1;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer{};
            while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
            rc = pclose(pipe);
        }
        if (code) *code = rc;
        else EXPECT_EQ(rc, 0) << args;
        return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
    }

    fs::path dir;
};

TEST_F(PotionExecutable, ABoughtAndEquippedPotionIsDrunkWhenTheRunStarts) {
    const nlohmann::json before = RunPotionGame("--seconds 0.1");
    EXPECT_EQ(before["potions"]["stock"]["Valor"], 0);
    EXPECT_EQ(before["potions"]["equipped"], nlohmann::json::array());

    // Bought and equipped, not yet drunk.
    const nlohmann::json staged = RunPotionGame("--seconds 0.1 --buy-potion Valor --equip-potion Valor");
    EXPECT_EQ(staged["potions"]["stock"]["Valor"], 1);
    EXPECT_EQ(staged["potions"]["equipped"], nlohmann::json::array({"Valor"}));
    EXPECT_EQ(before["current_loot"].get<int>() - staged["current_loot"].get<int>(), 1000);

    // Equipping is not kept between sessions; this time the run starts and drinks it.
    const nlohmann::json run =
        RunPotionGame("--equip-potion Valor --buy-potion Fireball --equip-potion Fireball --autopilot --seed 4 --seconds 20");
    EXPECT_EQ(run["potions"]["stock"]["Valor"], 0);
    EXPECT_EQ(run["potions"]["stock"]["Fireball"], 0);
    ASSERT_EQ(run["game_mode"], "Running") << run.dump();
    EXPECT_EQ(run["potions"]["equipped"], nlohmann::json::array({"Valor", "Fireball"}));
}

TEST_F(PotionExecutable, APotionDrunkAtTheStartShowsItsEffectInTheRun) {
    RunPotionGame("--seconds 0.1");  // the first session's store tip is out of the way
    // Without a potion: no mana madness at the start, no fireballs.
    const nlohmann::json plain = RunPotionGame("--autopilot --seed 4 --seconds 4");
    ASSERT_EQ(plain["game_mode"], "Running") << plain.dump();
    EXPECT_EQ(plain["mana_madness"], false);
    EXPECT_FALSE(plain.contains("fireball_charges"));

    // Insane speed: the run opens in 25 s of mana madness.
    const nlohmann::json insane =
        RunPotionGame("--buy-potion InsaneSpeed --equip-potion InsaneSpeed --autopilot --seed 4 --seconds 4");
    ASSERT_EQ(insane["game_mode"], "Running") << insane.dump();
    EXPECT_EQ(insane["potions"]["stock"]["InsaneSpeed"], 0);
    EXPECT_EQ(insane["mana_madness"], true);
    EXPECT_GT(insane["mana_timer"].get<float>(), 15.0f);
    EXPECT_LE(insane["mana_timer"].get<float>(), 25.0f);

    // Fireball: the ring of three comes with the run.
    const nlohmann::json fire = RunPotionGame("--buy-potion Fireball --equip-potion Fireball --autopilot --seed 4 --seconds 4");
    ASSERT_EQ(fire["game_mode"], "Running") << fire.dump();
    ASSERT_TRUE(fire.contains("fireball_charges")) << fire.dump();
    EXPECT_GE(fire["fireball_charges"].get<int>(), 0);
    EXPECT_LE(fire["fireball_charges"].get<int>(), 3);
}

TEST_F(PotionExecutable, EquippingAPotionNotInStockIsRefused) {
    int code = 0;
    RunPotionGame("--seconds 0.1 --equip-potion Thunderclap", &code);
    EXPECT_NE(code, 0);
    RunPotionGame("--seconds 0.1 --buy-potion Frogs", &code);
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace brv::test
