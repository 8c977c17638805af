// The brevarion executable as a user runs it.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the executable with many kinds of arguments and checks its exit code, console output, JSON
// status, path dump and saved records. RunGame is the way in for the tests: it adds the data
// folder, chooses which stream to capture and returns a Result. That folder is shared by the runs
// of this process, so records pile up from one run to the next. Tests that compare runs must leave
// the records out or pass a folder of their own.
struct Result {
    int code = -1;
    std::string out;
};

// The data folder of this test process's runs, removed when the process ends.
struct ExeTestDataFolder {
    std::string path = (std::filesystem::temp_directory_path() / ("brv-exe-test-" + std::to_string(getpid()))).string();
    ~ExeTestDataFolder() {
        // The overload with an error code does not throw on a file system error; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// `out` is stdout, or with `stderrOnly` what went to stderr.
Result RunGame(const std::string& args, bool stderrOnly = false) {
    // Made on the first call and destroyed at process exit, so later runs find the progress that
    // earlier ones saved.
    static const ExeTestDataFolder folder;
    const std::string& dataDir = folder.path;
    // The order of the redirections matters for stderr: it is first pointed at the captured
    // stdout, and then stdout alone is sent to /dev/null. The other way round, both would be lost.
    const std::string command = std::string(BRV_GAME_EXE) + " --data-dir " + dataDir + " " + args +
                                (stderrOnly ? " 2>&1 >/dev/null" : " 2>/dev/null");
    const brv::test::ProcessOutput run = brv::test::RunShellCommand(command);
    Result r;
    r.code = run.code;
    r.out = run.out;
    return r;
}

TEST(Executable, VersionAndHelp) {
    Result v = RunGame("--version");
    EXPECT_EQ(v.code, 0);
    // The newline is joined to BRV_VERSION by the preprocessor's literal concatenation, so the
    // macro has to be a string literal. The comparison is exact and allows no further output.
    EXPECT_EQ(v.out, BRV_VERSION "\n");
    Result h = RunGame("--help");
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("--headless"), std::string::npos);
}

TEST(Executable, TheConsoleShowsWarningsAndErrorsOnlyUnlessVerbose) {
    // Two runs with their ends, the returns to the menu and the progress saves.
    const std::string session = "--headless --seconds 40 --random-swipes --seed 3";
    // With stderrOnly set, out holds what the console shows as warnings and errors, and the quiet
    // run must leave it empty.
    Result quiet = RunGame(session, true);
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out, "");
    Result verbose = RunGame(session + " --verbose", true);
    EXPECT_EQ(verbose.code, 0);
    for (const char* line : {"STARTUP device type: Headless, device name: null, device model: null, device id: (none)\n",
                             "Setting Timescale1\n", "Stream Length: "})
        EXPECT_NE(verbose.out.find(line), std::string::npos) << line << " in:\n" << verbose.out;
    EXPECT_EQ(verbose.out.find("\nnull\n"), std::string::npos) << "every field of the start-up report is named";
}

TEST(Executable, BadArgumentsExitWithTwo) {
    for (const char* bad : {"--bogus", "--seed", "--seed x", "--frames 0", "--seconds -1", "--script",
                            "--headless --screenshot x.png", "--script /nonexistent/script.txt --headless",
                            "--screen-size", "--screen-size 720", "--screen-size 720x", "--screen-size 10x10"}) {
        EXPECT_EQ(RunGame(bad).code, 2) << bad;
    }
}

TEST(Executable, HeadlessStatusIsOneJsonLineWithEveryKey) {
    Result r = RunGame("--headless --frames 30 --seed 7 --status");
    ASSERT_EQ(r.code, 0);
    ASSERT_FALSE(r.out.empty());
    // The first newline is also the last character, so the output is one line and it is ended. The
    // ASSERT above keeps size() - 1 from wrapping on empty output.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    const nlohmann::json status = nlohmann::json::parse(r.out);
    for (const char* key : {"game_mode", "knight_mode", "lane", "distance", "speed", "height", "score", "loot",
                            "multiplier", "tiles_entered", "death_type", "screen", "game_time", "frames", "seed"})
        EXPECT_TRUE(status.contains(key)) << key;
    EXPECT_EQ(status["frames"], 30);
    EXPECT_EQ(status["seed"], 7);
}

}  // namespace

namespace {

TEST(Executable, ATappedRunRampsUpInTheMiddleLane) {
    Result r = RunGame(std::string("--headless --seconds 12 --script ") + BRV_TEST_DIR + "/scripts/tap.txt --status");
    ASSERT_EQ(r.code, 0);
    const nlohmann::json s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["game_mode"], "Running");
    EXPECT_EQ(s["knight_mode"], "Run");
    EXPECT_EQ(s["lane"], 1);
    // The tap lands at 0.5 s and lifts at 0.55 s: the ramp of 1 unit/s² runs for about 11.45 s.
    const double t = 12.0 - 0.55;
    // With t = 11.45 the speed should be about 11.45 and the distance 11.45 * 11.45 / 2, about
    // 65.55. The distance tolerance of 0.6 matches the speed's 0.05: at that speed 0.05 s covers
    // about 0.57 units.
    EXPECT_NEAR(s["speed"].get<double>(), t, 0.05);
    EXPECT_NEAR(s["distance"].get<double>(), t * t / 2.0, 0.6);
    // The product is -0.0144, so the height is expected slightly below zero, not at it.
    EXPECT_NEAR(s["height"].get<double>(), -36.0 * 0.02 * 0.02, 1e-3);
}

}  // namespace

namespace {

TEST(Executable, DumpPathIsTheSameForTheSameSeed) {
    Result a = RunGame("--headless --seed 11 --dump-path 300");
    Result b = RunGame("--headless --seed 11 --dump-path 300");
    // A different seed must give a different path; without this run, a dump that ignored the seed
    // would pass.
    Result c = RunGame("--headless --seed 12 --dump-path 300");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    std::istringstream lines(a.out);
    std::string line;
    int count = 0;
    // Tiles read so far, by id. Since it is filled in output order, a lookup finds a tile that
    // came earlier, or the current one.
    std::map<int, nlohmann::json> byId;
    while (std::getline(lines, line)) {
        const nlohmann::json t = nlohmann::json::parse(line);
        ++count;
        byId[t["id"].get<int>()] = t;
        const std::string altitude = t["altitude"];
        EXPECT_TRUE(altitude == "High" || altitude == "Middle" || altitude == "Low") << line;
        // A tile attached to nothing starts the count at 1 and has no parent to look up.
        if (t["attached_to"] == -1) {
            EXPECT_EQ(t["total_tiles"], 1);
            continue;
        }
        // Numbered one past the tile it hangs from, which came before it.
        ASSERT_TRUE(byId.count(t["attached_to"].get<int>())) << line;
        // A parent with total_tiles 4 needs a child with 5. This also rules out a tile attached to
        // itself, which the lookup above would let through.
        EXPECT_EQ(t["total_tiles"].get<int>(), byId[t["attached_to"].get<int>()]["total_tiles"].get<int>() + 1);
    }
    EXPECT_EQ(count, 300);
}

TEST(Executable, TheSameSeedAndScriptEnterTheSameTiles) {
    const std::string args = std::string("--headless --seed 7 --seconds 60 --script ") + BRV_TEST_DIR +
                             "/scripts/weave.txt --status";
    Result a = RunGame(args);
    Result b = RunGame(args);
    ASSERT_EQ(a.code, 0);
    // The run is the same; only the saved records have grown by it.
    nlohmann::json first = nlohmann::json::parse(a.out), second = nlohmann::json::parse(b.out);
    for (const char* key : {"current_loot", "lifetime_distance", "high_score"}) {
        first.erase(key);
        second.erase(key);
    }
    // Compares whatever keys remain, so a key added to the status later must either repeat between
    // runs or join the list above.
    EXPECT_EQ(first, second);
    const nlohmann::json s = first;
    EXPECT_GT(s["tiles_entered"].get<int>(), 0);
}

}  // namespace

namespace {

TEST(Executable, ARunThatNeverSteersDiesAtTheFirstTurnAndSaysHow) {
    Result r = RunGame(std::string("--headless --no-tutorial --seed 1 --seconds 40 --script ") + BRV_TEST_DIR +
                       "/scripts/tap.txt --status");
    ASSERT_EQ(r.code, 0);
    const nlohmann::json s = nlohmann::json::parse(r.out);
    // The status is taken at 40 seconds, well after the run ended, so the death has to be kept
    // beyond the return to the menu.
    ASSERT_TRUE(s.contains("last_death")) << r.out;
    EXPECT_EQ(s["last_death"]["type"], "Wall");  // into the corner of the first turn
    const std::string tile = s["last_death"]["tile"];
    EXPECT_TRUE(tile == "LTurn" || tile == "RTurn" || tile == "TJunction") << tile;
    // Long after the death the game has gone back to the menu, the knight standing at the start.
    EXPECT_EQ(s["game_mode"], "Menu");
    EXPECT_EQ(s["knight_mode"], "Hold");
}

}  // namespace

namespace {

TEST(Executable, RecordsOutliveTheGame) {
    // A folder of its own, emptied first, because the sums below hold only if the first run starts
    // without records.
    const std::string dir = (std::filesystem::temp_directory_path() / ("brv-exe-records-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    const std::string args = std::string("--headless --seed 1 --seconds 40 --script ") + BRV_TEST_DIR +
                             "/scripts/tap.txt --status --data-dir " + dir;
    // RunGame adds its own data folder first; the later --data-dir wins.
    const nlohmann::json one = nlohmann::json::parse(RunGame(args).out);
    const nlohmann::json two = nlohmann::json::parse(RunGame(args).out);
    ASSERT_TRUE(one.contains("lifetime_distance"));
    EXPECT_GT(one["lifetime_distance"].get<int>(), 100);
    // Both runs have the same seed and script and so cover the same distance: if the first ends
    // with 150, the second must end with 300. The high score stays put, as an equal run does not
    // beat it.
    EXPECT_EQ(two["lifetime_distance"].get<int>(), 2 * one["lifetime_distance"].get<int>());
    EXPECT_EQ(two["high_score"], one["high_score"]);
    EXPECT_TRUE(std::filesystem::exists(dir + "/newprogress.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/SpaceHolder.dat"));
    std::filesystem::remove_all(dir);
}

}  // namespace
