// The options screen driven by a headless script, as a player would: open it, move the sound
// slider, reset the progress through its confirmation; --status and --ui-dump show the result.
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

// Starts the real game as a child process on an empty data directory and returns what it wrote to
// standard output, line by line. If the process can't be started the result is empty, and the
// caller's own checks then fail.
std::vector<std::string> RunGame(const std::string& args) {
    static int runs = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for the runs within one process.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("brv-options-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    // A directory left behind by an earlier process with the same id would bring its saved record
    // into this run.
    std::filesystem::remove_all(dir);
    const std::string command = std::string(BRV_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // Waits for the game to end and gives its exit status. A failing exit is reported with the
    // whole command, but the lines are still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove_all(dir);
    return lines;
}

// The script file of this test process, removed when the process ends.
struct OptionsScriptFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("brv-options-" + std::to_string(getpid()) + ".txt");
    ~OptionsScriptFile() {
        // The error code form of remove doesn't throw, which matters in a destructor that runs
        // while the process is ending.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

// There is one file for the whole process and each call overwrites it, so a returned path holds
// its script only until the next call. The tests hand it to RunGame at once.
std::string Script(const std::string& text) {
    static const OptionsScriptFile file;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // game reads it.
    std::ofstream(file.path) << text;
    return file.path.string();
}

nlohmann::json Status(const std::vector<std::string>& lines) {
    // Searched from the end, so the last status printed is the one that counts.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->find("\"game_mode\"") != std::string::npos) return nlohmann::json::parse(*it);
    ADD_FAILURE() << "no status line";
    return {};
}

TEST(OptionsScript, TheSliderSetsTheVolumeAndTheResetRestoresTheRecord) {
    // Each line starts with its time in seconds. The press lands in the middle of the slider's
    // track, which sets the volume to about 0.5, and the run ends half a second later.
    const std::string opened = "0.5 press Game/Options/Opener\n1.0 press Game/Options/Screen/Panel/SoundSlider\n";
    const nlohmann::json moved = Status(RunGame("--headless --seconds 1.5 --status --script " + Script(opened)));
    EXPECT_NEAR(moved["sound_volume"].get<double>(), 0.5, 0.01);
    EXPECT_EQ(moved["screen"], "Options");

    // The same opening steps come first, so the volume is at 0.5 again before the reset. The 1.0
    // found afterwards can then only come from the reset.
    const std::string reset = opened + "1.5 press Game/Options/Screen/Panel/Reset\n"
                                       "2.0 press Game/Dialogs/DialogBox/Panel/Button2\n";
    const nlohmann::json after = Status(RunGame("--headless --seconds 2.5 --status --script " + Script(reset)));
    EXPECT_DOUBLE_EQ(after["sound_volume"].get<double>(), 1.0);  // a fresh record's
    EXPECT_DOUBLE_EQ(after["music_volume"].get<double>(), 0.5);
    EXPECT_EQ(after["tutorial_complete"], false);
    EXPECT_EQ(after["screen"], "Dialog");  // the notice that the reset is done
    EXPECT_EQ(after["game_mode"], "Staging");
}

TEST(OptionsScript, TheDumpListsTheScreensWidgetsWithTheirTexts) {
    const std::vector<std::string> lines =
        RunGame("--headless --seconds 1 --ui-dump --script " + Script("0.5 press Game/Options/Opener\n"));
    std::vector<std::pair<std::string, std::string>> seen;
    for (const std::string& line : lines) {
        if (line.find("\"path\"") == std::string::npos) continue;
        const nlohmann::json w = nlohmann::json::parse(line);
        seen.emplace_back(w["path"], w["text"]);
    }
    const std::pair<std::string, std::string> expected[] = {
        {"Game/Options/Screen/Panel/Title", "Options"},
        {"Game/Options/Screen/Panel/SoundLabel", "Sound"},
        {"Game/Options/Screen/Panel/MusicLabel", "Music"},
        {"Game/Options/Screen/Panel/TutorialLabel", "Tutorial"},
        {"Game/Options/Screen/Panel/Reset", "Reset Progress"},
        {"Game/Options/Screen/Panel/Back", "Back"},
        {"Game/Options/Screen/Panel/TutorialCheck", "on"},
    };
    // Path and text have to match as a pair. Widgets that are not listed here are allowed in the
    // dump.
    for (const auto& e : expected) EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e.first;
    // The user id stays hidden until its hidden button is pressed.
    for (const auto& [path, text] : seen) EXPECT_EQ(path.find("UserID"), std::string::npos) << path;
}

}  // namespace
