// A scripted headless run that collects loot reports it, the same twice for the same seed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string RunInFreshFolder(const std::string& args) {
    // A folder of its own: the records of earlier runs must not change this one.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brv-loot-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // An ordinary run: a fresh record would otherwise start with the tutorial.
    const std::string command =
        std::string(BRV_GAME_EXE) + " --no-tutorial --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        EXPECT_EQ(pclose(pipe), 0);
    }
    std::filesystem::remove_all(dir);
    return out;
}

TEST(LootRun, AWeavingRunReportsItsLootAndScoreTheSameEveryTime) {
    // The weave steers through turns and sweeps the lanes, starting a new run after each death.
    const std::string args = std::string("--headless --seed 8 --seconds 58 --script ") + BRV_TEST_DIR +
                             "/scripts/weave.txt --status";
    const std::string first = RunInFreshFolder(args);
    const std::string second = RunInFreshFolder(args);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    const nlohmann::json s = nlohmann::json::parse(first);
    EXPECT_EQ(s["game_mode"], "Running");
    EXPECT_GT(s["loot"].get<int>(), 0);
    // Each loot is worth twice its value times the multiplier, on top of the distance.
    EXPECT_GT(s["score"].get<int>(), 2 * s["loot"].get<int>());
    // Earlier runs of the minute have credited their loot to the record.
    EXPECT_GT(s["current_loot"].get<int>(), 0);
}

}  // namespace
