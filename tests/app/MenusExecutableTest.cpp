// The screens between runs, driven headless as a player would: a death brings the game-over
// screen with the run's figures, its run-again button leads to the next run, and the main
// menu reaches the options screen and back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one session left on stdout. Both members stay empty if the process could not be started.
struct MenusSession {
    nlohmann::json status;
    std::map<std::string, std::string> shown;  // widget path -> text
};

// Plays the script in a new data folder and sorts the JSON lines of stdout into the status and the
// widgets. The folder is gone by the time it returns, so no session sees the records of another.
MenusSession RunMenusSession(const std::string& script, double seconds) {
    static int runs = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // calls within one program apart: the second call gets a name ending in "-2".
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("brv-menus-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path scriptPath = dir / "script.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game opens it.
    std::ofstream(scriptPath) << script;
    // The screens around ordinary runs: a fresh record would otherwise start with the tutorial.
    const std::string command = std::string(BRV_GAME_EXE) + " --headless --no-tutorial --status --ui-dump --data-dir " +
                                (dir / "data").string() + " --seconds " + std::to_string(seconds) + " --script " +
                                scriptPath.string() + " 2>/dev/null";
    MenusSession session;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return session;
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The pipe has been read to its end before this waits for the game. Zero means a normal exit
    // with code 0; a crash gives another value.
    EXPECT_EQ(pclose(pipe), 0) << command;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        // With exceptions turned off, a line that only looks like JSON comes back as discarded and
        // is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        // A widget without text is stored with an empty one, so its presence can still be counted.
        // If a path or a status comes more than once, the last one stays.
        if (j.contains("path")) session.shown[j["path"].get<std::string>()] = j.value("text", "");
        else if (j.contains("game_mode")) session.status = j;
    }
    std::filesystem::remove_all(dir);
    return session;
}

// Writes a figure with commas, as the screens show it. A comma goes in where the digits still to
// come are a multiple of three: 1234567 has six left at i = 1 and three at i = 4, giving
// "1,234,567". The i > 0 test keeps "123" from starting with a comma. Expects zero or more, since
// a minus sign would count as a digit.
std::string Grouped(long long v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

constexpr const char* kGameOver = "Game/Menus/Screens/GameOverGUI/";
// The first run of seed 1 ends against a wall well before 22 s; its return to the menu comes
// by itself a few seconds later.
constexpr const char* kRunToItsEnd = "0.5 tap 640 360\n";

TEST(MenusExecutable, TheGameOverScreenShowsTheRunsFigures) {
    const MenusSession s = RunMenusSession(kRunToItsEnd, 26.0);
    ASSERT_EQ(s.status["game_mode"], "Menu");
    EXPECT_EQ(s.status["screen"], "GameOver");
    const nlohmann::json& run = s.status["last_run"];
    ASSERT_GT(run["distance"].get<int>(), 0);
    // The expected texts come from the same session's status, so the test holds no scores of its
    // own; it checks that the screen and the status agree.
    const std::pair<const char*, std::string> figures[] = {
        {"Score/Value", Grouped(run["score"].get<long long>())},
        {"Distance/Value", Grouped(run["distance"].get<long long>()) + "m"},
        {"Loot/Value", Grouped(run["loot"].get<long long>())},
        {"Booster/Value", "+" + Grouped(run["booster"].get<long long>())},
    };
    for (const auto& [path, text] : figures) {
        const auto it = s.shown.find(std::string(kGameOver) + path);
        ASSERT_NE(it, s.shown.end()) << path;
        EXPECT_EQ(it->second, text) << path;
    }
    EXPECT_EQ(s.shown.count(std::string(kGameOver) + "RunAgain"), 1u);
    EXPECT_EQ(s.shown.count(std::string(kGameOver) + "Menu"), 1u);
    // The store and the feats are both in the game.
    EXPECT_EQ(s.shown.count(std::string(kGameOver) + "Store"), 1u);
    EXPECT_EQ(s.shown.count(std::string(kGameOver) + "Feats"), 1u);
}

// The first run's script is continued: the button is pressed at 26 s, and a tap at 28.5 s starts
// the next run as the one at 0.5 s started the first. The session stops a second later, while that
// run is still going, hence one ended run.
TEST(MenusExecutable, RunAgainLeadsToTheNextRun) {
    const std::string script = std::string(kRunToItsEnd) + "26 press Game/Menus/Screens/GameOverGUI/RunAgain\n"
                                                           "28.5 tap 640 360\n";
    const MenusSession s = RunMenusSession(script, 29.5);
    EXPECT_EQ(s.status["game_mode"], "Running");
    EXPECT_EQ(s.status["knight_mode"], "Run");
    EXPECT_EQ(s.status["runs_ended"], 1);
    EXPECT_EQ(s.shown.count(std::string(kGameOver) + "RunAgain"), 0u);
}

TEST(MenusExecutable, TheMainMenuReachesTheOptionsAndBackThenRuns) {
    const std::string menu = "Game/Menus/Screens/MainMenuGUI/";
    const std::string opened = "0.5 press Game/Menus/Opener\n2.0 press " + menu + "Options\n";
    // A session hands back a single status, so seeing the options screen takes a session that
    // stops there. The second one repeats the same opening lines and carries on from that moment
    // with Back.
    const MenusSession inOptions = RunMenusSession(opened, 2.5);
    EXPECT_EQ(inOptions.status["game_mode"], "Menu");
    EXPECT_EQ(inOptions.status["screen"], "Options");

    const std::string script = opened + "2.5 press Game/Options/Screen/Panel/Back\n3.0 press " + menu + "Play\n"
                                        "5.0 tap 640 360\n";
    const MenusSession s = RunMenusSession(script, 6.0);
    EXPECT_EQ(s.status["game_mode"], "Running");
    EXPECT_EQ(s.status["knight_mode"], "Run");
    // The button's absence from the dump shows that the menu has closed.
    EXPECT_EQ(s.shown.count(menu + "Play"), 0u);
}

}  // namespace
