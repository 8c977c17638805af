// The command line of headless runs as a user types it: how long a run lasts, and values that
// are not what they should be.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
};

class HeadlessCommandLine : public ::testing::Test {
protected:
    // A folder of its own, which is also where the game runs: stray files would land here.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brv-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // stdout, or with `errors` stderr alone. A run that hangs is ended after two minutes.
    Result RunGame(const std::string& args, bool errors = false) const {
        const std::string command = "cd " + dir.string() + " && timeout 120 " + BRV_GAME_EXE + " --data-dir " +
                                    (dir / "data").string() + " " + args +
                                    (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
        const brv::test::ProcessOutput run = brv::test::RunShellCommand(command);
        Result r;
        r.code = run.code;
        r.out = run.out;
        return r;
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    fs::path dir;
};

// Escape pauses the run and game time stands still; the run still stops on the frame clock.
TEST_F(HeadlessCommandLine, APausedGameStillStopsOnTheFrameClock) {
    Write("pause.txt", "0.5 tap 640 360\n1.0 key Escape\n");
    const std::pair<std::string, int> table[] = {{"--seconds 3", 180}, {"--seconds 2.5", 150}, {"--frames 200", 200}};
    for (const auto& [length, frames] : table) {
        const Result r = RunGame("--headless --seed 2 --script pause.txt --status " + length);
        ASSERT_EQ(r.code, 0) << length << (r.code == 124 ? ": it never stopped" : "");
        const nlohmann::json s = nlohmann::json::parse(r.out);
        EXPECT_EQ(s["frames"], frames) << length;
        EXPECT_NEAR(s["game_time"].get<double>(), 1.0, 0.05) << length << ": the game did not pause";
        EXPECT_EQ(s["game_mode"], "Running") << length;
    }
}

// "--data-dir --frames 1" forgot the folder: the next option is never taken for a value.
TEST_F(HeadlessCommandLine, AnOptionsValueIsNeverAnotherOption) {
    const std::pair<std::string, std::string> table[] = {
        {"--data-dir --frames 1", "--frames"},
        {"--headless --frames 1 --data-dir --status", "--status"},
        {"--headless --frames 1 --record --status", "--status"},
        {"--headless --frames 1 --script --status", "--status"},
        {"--headless --frames 1 --pick --status", "--status"},
        {"--headless --frames 1 --replay --status", "--status"},
        {"--headless --seed --frames 1", "--frames"},
        {"--headless --frames --seconds 2", "--seconds"},
        {"--headless --frames 1 --autopilot-skill --status", "--status"},
    };
    for (const auto& [args, option] : table) {
        const Result r = RunGame(args, true);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("(not the option '" + option + "')"), std::string::npos) << args << ": " << r.out;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().rfind("--", 0), std::string::npos) << args << " made " << e.path();
    }
    // A file whose name starts so is still reachable.
    Write("--status", "0.5 tap 640 360\n");
    EXPECT_EQ(RunGame("--headless --frames 1 --script ./--status").code, 0);
}

TEST_F(HeadlessCommandLine, AScriptsErrorNamesTheFileAndTheLine) {
    Write("typo.txt", "0.5 tap 640 360\n1.0 key Spcae\n");
    const Result r = RunGame("--headless --frames 1 --script typo.txt", true);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out.rfind("brevarion: input script typo.txt line 2: unknown key 'Spcae'", 0), 0u) << r.out;
}

}  // namespace
