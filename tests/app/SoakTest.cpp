// Long headless runs, run after run: the knight dies, the game-over screen's run-again (Return)
// and a tap start the next run; between the taps random swipes steer it through the dungeon. Nothing may
// crash, fly off to infinity or pile up in the pools.
#include "core/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string RunGame(const std::string& args, const fs::path& dataDir) {
    const std::string command =
        std::string(BRV_GAME_EXE) + " --headless --data-dir " + dataDir.string() + " " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
    return out;
}

// A tap every few seconds (it starts a run from staging) and swipes in between.
fs::path WriteSoakScript(const fs::path& dir, uint64_t seed, double seconds) {
    brv::RandomGenerator rng(seed);
    const char* swipes[] = {"left", "right", "up", "down"};
    fs::path path = dir / "soak.txt";
    std::ofstream out(path);
    for (double t = 0.5; t < seconds; t += 0.6 + 0.8 * rng.Range(0.0f, 1.0f)) {
        // The tap starts a run from staging; Return clicks the game-over screen's run-again.
        if (rng.Range(0, 4) == 0) out << t << " tap 640 360\n" << t + 0.1 << " key Return\n";
        else out << t << " swipe " << swipes[rng.Range(0, 4)] << "\n";
    }
    return path;
}

class Soak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Soak, ThirtyMinutesRunAfterRunStayFiniteAndBounded) {
    const uint64_t seed = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("brv-soak-" + std::to_string(seed) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = WriteSoakScript(dir, seed, 1800.0);
    const std::string common = "--seed " + std::to_string(seed) + " --script " + script.string() + " --status";

    const std::string shortOut = RunGame(common + " --seconds 300", dir / "short");
    const std::string longOut = RunGame(common + " --seconds 1800", dir / "long");
    ASSERT_FALSE(shortOut.empty());
    ASSERT_EQ(longOut.rfind("exit", 0), std::string::npos) << longOut;
    const nlohmann::json early = nlohmann::json::parse(shortOut);
    const nlohmann::json late = nlohmann::json::parse(longOut);

    EXPECT_EQ(late["invalid_positions"], 0);
    EXPECT_EQ(early["invalid_positions"], 0);
    EXPECT_GE(late["runs_ended"].get<int>(), 10) << late.dump();
    // Pools hold what the path ahead needs, never everything a long session ever spawned.
    for (const auto& [pool, spawned] : late["pools_spawned"].items()) EXPECT_LE(spawned.get<int>(), 400) << pool;
    EXPECT_LE(late["pools_spawned"].value("TileVisualizations", 0), 40);
    // The scene after 30 minutes is about the size it was after 5.
    EXPECT_LE(late["objects"].get<double>(), early["objects"].get<double>() * 1.3 + 300.0)
        << early["objects"] << " then " << late["objects"];
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 7u, 23u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
