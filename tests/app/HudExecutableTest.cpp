// The run display as the game's tools see it: during an autopilot run the figures on screen
// are the ones --status reports.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Plays autopilot runs and checks that the text in the display's widgets agrees with the figures
// in the status. RunHudGame asks for both in a single run, so they describe the same moment, and
// sorts the JSON lines of stdout into the status and a map of widgets. The test formats the status
// figures with HudGrouped and compares them with the widget texts.
struct HudRunOutput {
    nlohmann::json status;
    std::map<std::string, nlohmann::json> widgets;  // by path
};

HudRunOutput RunHudGame(const std::string& args) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brv-hud-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::string command = std::string(BRV_GAME_EXE) + " --headless --data-dir " + dir.string() + " " + args +
                                " --status --ui-dump 2>/dev/null";
    std::string out;
    // If the pipe cannot be opened, the output stays empty and the status stays null, which the
    // caller's is_object check turns into a failure.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    std::filesystem::remove_all(dir);
    HudRunOutput r;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which is no object
        // and so is skipped below.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        // A line with a path is a widget; of the others, the one with a score is the status.
        if (j.contains("path")) r.widgets[j["path"].get<std::string>()] = j;
        else if (j.contains("score")) r.status = j;
    }
    return r;
}

std::string HudGrouped(long long v) {
    std::string digits = std::to_string(v), out;
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 12345 gets one at i = 2, giving "12,345". The test for i > 0 keeps 123456 from starting with
    // a comma.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

TEST(HudExecutable, TheFiguresOnScreenAreTheRunsOwn) {
    // Frame counts that are multiples of five: the multiplier is polled on those.
    for (const char* run : {"--autopilot --seed 4 --frames 900", "--autopilot --seed 7 --frames 1500"}) {
        const HudRunOutput r = RunHudGame(run);
        ASSERT_TRUE(r.status.is_object()) << run;
        ASSERT_EQ(r.status["knight_mode"], "Run") << run;
        const int score = r.status["score"], loot = r.status["loot"], multiplier = r.status["multiplier"];
        ASSERT_GT(score, 0) << run;
        ASSERT_TRUE(r.widgets.count("Game/HUD/Run/Score")) << run;
        // The display is expected to show the last eight digits of the score: 123456789 would read
        // "23,456,789".
        EXPECT_EQ(r.widgets.at("Game/HUD/Run/Score")["text"], HudGrouped(score % 100000000)) << run;
        ASSERT_TRUE(r.widgets.count("Game/HUD/Run/Loot/Value")) << run;
        EXPECT_EQ(r.widgets.at("Game/HUD/Run/Loot/Value")["text"], HudGrouped(loot)) << run;
        if (multiplier > 1) {
            ASSERT_TRUE(r.widgets.count("Game/HUD/Run/Multiplier/Text")) << run;
            EXPECT_EQ(r.widgets.at("Game/HUD/Run/Multiplier/Text")["text"], "x" + HudGrouped(multiplier)) << run;
        } else {
            // At a multiplier of 1 the widget must be missing from the dump, not present with
            // "x1".
            EXPECT_FALSE(r.widgets.count("Game/HUD/Run/Multiplier/Text")) << run;
        }
        EXPECT_TRUE(r.widgets.count("Game/HUD/Run/PauseHolder/Button")) << run;
    }
}

}  // namespace
