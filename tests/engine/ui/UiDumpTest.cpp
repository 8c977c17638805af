// The game's own tools see the interface: --ui-dump lists the shown widgets, --status names
// the topmost screen, and scripts press buttons headless.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one run of the game left: its exit code, or -1 if it didn't start or didn't exit normally,
// and its standard output split into lines.
struct Result {
    int code = -1;
    std::vector<std::string> lines;
};

// Runs the game through the shell and waits for it to end. `environment` holds NAME=value pairs
// put before the command, so they apply to that run alone. Error output is discarded, which keeps
// log text out of the lines the tests parse as JSON.
Result RunGame(const std::string& args, const std::string& environment = "") {
    // The process id and the counter together give each run a data directory of its own, so no
    // saved data passes from one run to the next, nor between test processes running side by side.
    static int runs = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("brv-ui-dump-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    // Process ids come round again, so a directory of the same name may be left from an earlier
    // process.
    std::filesystem::remove_all(dir);
    const std::string command = environment + " " + std::string(BRV_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // Called only once the output has been read to its end: a game still writing into a full pipe
    // would never exit, and pclose would wait for it forever.
    const int status = pclose(pipe);
    // The exit status has a meaning only if the process exited by itself.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    // The newline that ends the output adds no empty line, so lines.back() is the last line
    // printed.
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    std::filesystem::remove_all(dir);
    return r;
}

// Writes a script for the --script option and returns its path; the caller removes the file. The
// process id keeps test processes apart.
std::string Script(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game opens it.
    std::ofstream(path) << text;
    return path.string();
}

TEST(UiDump, ListsEveryShownWidgetWithItsScreenRectangle) {
    const Result r = RunGame("--headless --test-scene --ui-demo --frames 3 --ui-dump");
    ASSERT_EQ(r.code, 0);
    std::map<std::string, nlohmann::json> byPath;
    for (const std::string& line : r.lines) {
        const nlohmann::json w = nlohmann::json::parse(line);
        for (const char* key : {"path", "kind", "text", "rect", "enabled"}) EXPECT_TRUE(w.contains(key)) << line;
        byPath[w["path"]] = w;
    }
    // Asserted first because operator[] on the map would quietly insert a null value for a missing
    // path.
    ASSERT_TRUE(byPath.count("UiDemo/Panel/Continue"));
    const nlohmann::json& button = byPath["UiDemo/Panel/Continue"];
    EXPECT_EQ(button["kind"], "button");
    EXPECT_EQ(button["text"], "Continuer");
    EXPECT_EQ(button["enabled"], true);
    // The panel is 640 high on a screen of 720, so its foot is at 40, and 40 + 28 = 68. Across,
    // 500 + 280 / 2 = 640, the middle of 1280.
    EXPECT_EQ(button["rect"], nlohmann::json::parse("[500, 68, 280, 68]"));  // centred, 28 above the panel's foot
    EXPECT_EQ(byPath["UiDemo/Panel/Title"]["text"], "Réglages du chevalier");
    EXPECT_EQ(byPath["UiDemo/Panel/Music"]["kind"], "checkbox");
    EXPECT_EQ(byPath["UiDemo/Panel/Volume"]["kind"], "slider");
    EXPECT_EQ(byPath["UiDemo/Panel/Timer"]["kind"], "filledSprite");
    // In portrait the same panel keeps its size (the shorter side is the same) and its centre.
    const Result portrait = RunGame("--headless --test-scene --ui-demo --frames 3 --ui-dump --screen-size 720x1280");
    ASSERT_EQ(portrait.code, 0);
    bool found = false;
    for (const std::string& line : portrait.lines) {
        const nlohmann::json w = nlohmann::json::parse(line);
        if (w["path"] != "UiDemo/Panel") continue;
        found = true;
        // Centring gives (720 - 640) / 2 = 40 and (1280 - 640) / 2 = 320.
        EXPECT_EQ(w["rect"], nlohmann::json::parse("[40, 320, 640, 640]"));
    }
    EXPECT_TRUE(found);
}

// The layout asks nothing of the renderer: a window lays the screen out as the null backend does.
TEST(UiDump, AWindowAndTheHeadlessGameLayTheScreenOutAlike) {
    const std::string args = "--test-scene --ui-demo --frames 3 --ui-dump --screen-size 1024x768";
    const Result window = RunGame(args, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null");
    if (window.code != 0) GTEST_SKIP() << "no window here";
    const Result headless = RunGame("--headless " + args);
    ASSERT_EQ(headless.code, 0);
    // Two empty dumps would be equal as well, so the comparison below counts only if widgets were
    // listed.
    EXPECT_GT(headless.lines.size(), 20u);
    EXPECT_EQ(window.lines, headless.lines);
}

TEST(UiDump, StatusNamesTheTopmostScreen) {
    const Result shown = RunGame("--headless --test-scene --ui-demo --frames 3 --status");
    ASSERT_EQ(shown.code, 0);
    EXPECT_EQ(nlohmann::json::parse(shown.lines.back())["screen"], "UiDemo");
    const Result none = RunGame("--headless --test-scene --frames 3 --status");
    ASSERT_EQ(none.code, 0);
    EXPECT_EQ(nlohmann::json::parse(none.lines.back())["screen"], "None");
}

// The demonstration panel covers the middle of the screen over a waiting knight: a press on
// its button must not be the tap that starts the run, while a tap beside it is.
TEST(UiDump, APressOnAButtonIsNotTheRunsTap) {
    // The first line names the widget, the second clicks at a point inside its rectangle, x 500 to
    // 780 and y 68 to 136, so both ways of pressing are tried.
    const std::string press = Script("brv-ui-press", "2.0 press UiDemo/Panel/Continue\n2.5 click 640 100\n");
    const Result pressed = RunGame("--headless --ui-demo --seconds 4 --status --script " + press);
    ASSERT_EQ(pressed.code, 0);
    EXPECT_EQ(nlohmann::json::parse(pressed.lines.back())["knight_mode"], "Hold");
    // The panel spans x 320 to 960, so a tap at x 100 falls beside it.
    const std::string tap = Script("brv-ui-tap", "2.0 tap 100 360\n");
    const Result tapped = RunGame("--headless --ui-demo --seconds 4 --status --script " + tap);
    ASSERT_EQ(tapped.code, 0);
    EXPECT_EQ(nlohmann::json::parse(tapped.lines.back())["knight_mode"], "Run");
    const std::string missing = Script("brv-ui-missing", "1.0 press UiDemo/Panel/Nothing\n");
    // A script that presses a widget which isn't there ends the game with exit code 2, so a
    // misspelt path can't go unnoticed.
    EXPECT_EQ(RunGame("--headless --ui-demo --seconds 4 --script " + missing).code, 2);
    for (const std::string& path : {press, tap, missing}) std::filesystem::remove(path);
}

}  // namespace
