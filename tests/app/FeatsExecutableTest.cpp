// The game executable keeps the feats a session earns, and --buy buys through the store.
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

class FeatsExecutable : public ::testing::Test {
protected:
    // The folder is emptied once per test, not once per run, so successive Run calls in a test
    // share their saved progress.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brv-feats-" + std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Without `code` a nonzero exit fails the test. With it the caller gets the raw pclose status,
    // which is good for comparing with zero but isn't the exit code itself.
    nlohmann::json Run(const std::string& args, int* code = nullptr) {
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
        // A start that is refused may print nothing, and parsing an empty string would throw, so
        // that case gives a null value.
        return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
    }

    fs::path dir;
};

TEST_F(FeatsExecutable, AnAutopilotSessionEarnsFeatsThatTheNextStartKeeps) {
    const nlohmann::json first = Run("--autopilot --seed 4 --seconds 300");
    ASSERT_TRUE(first.contains("achievements_completed"));
    const auto earned = first["achievements_completed"];
    EXPECT_FALSE(earned.empty());
    EXPECT_TRUE(first["objectives"].is_array());
    // One second without the autopilot leaves no time to earn these again, so matching values must
    // have come from the saved progress.
    const nlohmann::json second = Run("--seconds 1");
    EXPECT_EQ(second["achievements_completed"], earned);
    EXPECT_EQ(second["current_loot"], first["current_loot"]);
}

TEST_F(FeatsExecutable, BuyRaisesTheChainByOneAndTakesTheStepsCost) {
    Progress record;
    record.CurrentLoot = 5000;
    fs::create_directories(dir);
    // The record goes in through the game's own encoder before the first start, so the game loads
    // it as a normal save.
    ASSERT_TRUE(DataFolder(dir.string()).Write("newprogress.txt", progressfile::Encode(record).bytes));
    const nlohmann::json before = Run("--seconds 0.1");
    EXPECT_EQ(before["upgrade_levels"]["Loot"], 0);
    const nlohmann::json after = Run("--seconds 0.1 --buy Loot");
    EXPECT_EQ(after["upgrade_levels"]["Loot"], 1);
    // The cost is taken as a difference between two statuses: 5000 loot less a price of 800 leaves
    // 4200.
    const int cost = before["current_loot"].get<int>() - after["current_loot"].get<int>();
    EXPECT_EQ(cost, 800);  // the first step's authored price
    // Not enough loot for the rest: the start-up refuses rather than run on other levels.
    int code = 0;
    // Passing `code` keeps Run from reporting the expected refusal as a failure.
    Run("--seconds 0.1 --buy Weapon --buy Weapon --buy Weapon", &code);
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace brv::test
