// The autopilot's and the fairness tool's command line, as a user runs them.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the game executable through the shell and judges it by its exit code and stdout alone.
// RunGame builds the command line around a data folder of its own, drops stderr and hands both
// back in a Result. The tests then check the code for bad settings, or parse stdout as JSON.
// LastLine picks the closing JSON tally out of a fairness report, whose earlier lines are plain
// text.
struct Result {
    int code = -1;
    std::string out;
};

// Each run gets a fresh data folder of its own, so no record carries over from one to the next.
Result RunGame(const std::string& args) {
    // The process id keeps test processes running at once apart, the counter keeps the runs within
    // one process apart.
    static int runs = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("brv-autopilot-cli-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    // A folder left by an earlier process with the same id would bring its records in, so it goes
    // first.
    std::filesystem::remove_all(dir);
    const std::string command = std::string(BRV_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    const brv::test::ProcessOutput run = brv::test::RunShellCommand(command);
    Result r;
    r.code = run.code;
    r.out = run.out;
    std::filesystem::remove_all(dir);
    return r;
}

// Skips the newlines at the end, then cuts after the newline before them: "a\nb\n" gives "b". Text
// that is empty or nothing but newlines gives an empty string.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(AutopilotCommandLine, BadSettingsExitWithTwo) {
    for (const char* bad : {"--autopilot-skill", "--autopilot-skill great", "--autopilot-reaction -1",
                            "--autopilot-reaction 9", "--autopilot-error 1.5", "--autopilot-error x", "--fairness 0",
                            "--fairness"})
        EXPECT_EQ(RunGame(bad).code, 2) << bad;
}

TEST(AutopilotCommandLine, TheSameSeedGivesTheSameStatus) {
    const std::string args = "--headless --autopilot-skill good --seed 3 --seconds 40 --status --no-tutorial";
    const Result a = RunGame(args), b = RunGame(args);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(a.out, b.out);
    const nlohmann::json status = nlohmann::json::parse(a.out);
    ASSERT_TRUE(status.contains("autopilot"));
    EXPECT_GT(status["autopilot"]["gestures"].get<int>(), 0);
    EXPECT_EQ(status["knight_mode"], "Run");
    EXPECT_GT(status["tiles_entered"].get<int>(), 10);
}

TEST(AutopilotCommandLine, FairnessReportsEverySeedItPlayed) {
    const Result r = RunGame("--fairness 3 --seconds 20 --status");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("per 1000 tiles"), std::string::npos);
    const nlohmann::json tally = nlohmann::json::parse(LastLine(r.out));
    EXPECT_EQ(tally["seeds"], 3);
    EXPECT_GT(tally["tiles"].get<int>(), 0);
    // Three seeds of 20 seconds each make 60 seconds played.
    EXPECT_NEAR(tally["seconds"].get<double>(), 60.0, 0.1);
}

}  // namespace
