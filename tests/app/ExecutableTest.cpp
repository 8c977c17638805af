// The brevarion executable as a user runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

Result RunGame(const std::string& args) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "brv-exe-test").string();
    const std::string command = std::string(BRV_GAME_EXE) + " --data-dir " + dataDir + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Executable, VersionAndHelp) {
    Result v = RunGame("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, "1.5.42\n");
    Result h = RunGame("--help");
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("--headless"), std::string::npos);
}

TEST(Executable, BadArgumentsExitWithTwo) {
    for (const char* bad : {"--bogus", "--seed", "--seed x", "--frames 0", "--seconds -1", "--script",
                            "--headless --screenshot x.png", "--script /nonexistent/script.txt --headless"}) {
        EXPECT_EQ(RunGame(bad).code, 2) << bad;
    }
}

TEST(Executable, HeadlessStatusIsOneJsonLineWithEveryKey) {
    Result r = RunGame("--headless --frames 30 --seed 7 --status");
    ASSERT_EQ(r.code, 0);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    const nlohmann::json status = nlohmann::json::parse(r.out);
    for (const char* key : {"game_mode", "knight_mode", "lane", "distance", "speed", "height", "score", "loot",
                            "multiplier", "tiles_entered", "death_type", "game_time", "frames", "seed"})
        EXPECT_TRUE(status.contains(key)) << key;
    EXPECT_EQ(status["frames"], 30);
    EXPECT_EQ(status["seed"], 7);
}

}  // namespace
