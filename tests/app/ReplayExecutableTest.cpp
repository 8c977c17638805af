// Replays through the brevarion executable: a recorded session played again ends the same,
// on a copy of the saved data it started from; damaged files are refused clearly.
#include "support/GameProcess.h"
#include "support/SanitizedScale.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code keeps -1 when the pipe could not be opened or the shell did not exit normally, so a
// test that expects 0, 2 or 3 fails then too.
struct Result {
    int code = -1;
    std::string out;
};

// stdout, or with `errors` stderr alone; `environment` goes before the command.
Result RunGame(const std::string& args, const fs::path& dataDir, bool errors = false,
               const std::string& environment = "") {
    const std::string command = environment + BRV_GAME_EXE + " --data-dir " + dataDir.string() + " " + args +
                                (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    const brv::test::ProcessOutput run = brv::test::RunShellCommand(command);
    Result r;
    r.code = run.code;
    r.out = run.out;
    return r;
}

// Reads the bytes as they are, zeros and line ends included. A file that cannot be opened reads as
// an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are there before the next game starts.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives each test a new folder and removes it with everything the games wrote into it. Tests use
// it as the data folder itself or put several data folders inside it.
class ExecutableReplay : public ::testing::Test {
protected:
    // A folder of its own, so that runs side by side never share one.
    void SetUp() override {
        // mkdtemp writes the chosen letters over the six X's in place, so it needs a writable
        // string, which afterwards holds the real name.
        std::string pattern = (fs::temp_directory_path() / "brv-replay-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Both rounds share one data folder: the first recording finds it missing, the second finds the
// records the first one saved.
TEST_F(ExecutableReplay, AReplayEndsWithTheSameStatusAndLeavesTheRecordsAlone) {
    const std::string weave = std::string(BRV_TEST_DIR) + "/scripts/weave.txt";
    const fs::path data = dir / "data";
    // The second session starts from the records the first one saved: those travel in the replay.
    for (const char* name : {"first.replay", "second.replay"}) {
        const fs::path replay = dir / name;
        const Result recorded = RunGame("--headless --seed 5 --seconds 120 --script " + weave + " --record " +
                                            replay.string() + " --status",
                                        data);
        ASSERT_EQ(recorded.code, 0);
        // Taken after the recording and before the replay, so a difference can only come from the
        // replay.
        const std::string progressBefore = ReadFile(data / "newprogress.txt");
        const Result replayed = RunGame("--headless --replay " + replay.string() + " --seconds 120 --status", data);
        ASSERT_EQ(replayed.code, 0) << name;
        // By now the data folder also holds what the recorded session earned. The lifetime figures
        // can match only if the replay starts from the records stored in its file, not from those
        // in the folder.
        EXPECT_EQ(replayed.out, recorded.out) << name;
        EXPECT_EQ(ReadFile(data / "newprogress.txt"), progressBefore) << "watching a replay credited the run again";
        const nlohmann::json status = nlohmann::json::parse(replayed.out);
        EXPECT_GE(status["runs_ended"].get<int>(), 1);
        EXPECT_GT(status["lifetime_distance"].get<int>(), 0);
    }
    const std::string second = ReadFile(dir / "second.replay");
    // The newline in front ties the match to the start of a line, and the space behind ends the
    // file's name.
    EXPECT_NE(second.find("\nfile newprogress.txt "), std::string::npos);
    EXPECT_NE(second.find("\nfile settings.json "), std::string::npos);
    EXPECT_EQ(second.find("\nfile SpaceHolder.dat"), std::string::npos) << "the placeholder holds nothing of the game";
}

TEST_F(ExecutableReplay, RandomSwipesOverSeveralSeedsReplayToTheSameEnd) {
    for (const int seed : {2, 11, 29}) {
        if (brv::testing::kSanitizedTests && seed != 11) continue;
        const fs::path replay = dir / ("swipes-" + std::to_string(seed) + ".replay");
        const fs::path data = dir / ("data-" + std::to_string(seed));
        const Result recorded = RunGame("--headless --seed " + std::to_string(seed) +
                                            " --seconds 150 --random-swipes --record " + replay.string() + " --status",
                                        data);
        ASSERT_EQ(recorded.code, 0) << seed;
        // No length given: the replay stops where the recording stopped.
        const Result replayed = RunGame("--headless --replay " + replay.string() + " --status", data);
        ASSERT_EQ(replayed.code, 0) << seed;
        EXPECT_EQ(replayed.out, recorded.out) << seed;
        const nlohmann::json status = nlohmann::json::parse(recorded.out);
        EXPECT_GE(status["runs_ended"].get<int>(), 2) << seed;
        EXPECT_EQ(status["frames"], 150 * 60);
    }
}

// The desktop game keeps its latest session in the data folder; its real clock is kept too,
// so the replay without a window ends where the windowed session ended.
TEST_F(ExecutableReplay, TheWindowKeepsTheLastRunAndItReplaysWithoutOne) {
    const std::string window = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ";
    const fs::path data = dir / "data";
    // The window's session runs on the real clock: its sounds are rendered beforehand, so that a
    // slow start (a busy machine, the sanitizer) cannot swallow the script's first tap.
    ASSERT_EQ(RunGame("--headless --frames 1", data).code, 0);
    const Result windowed = RunGame(
        "--seconds 3 --script " + std::string(BRV_TEST_DIR) + "/scripts/weave.txt --status", data, false, window);
    if (windowed.code == 1 && windowed.out.empty()) GTEST_SKIP() << "no window here";
    ASSERT_EQ(windowed.code, 0);
    const fs::path last = data / "last-run.replay";
    ASSERT_TRUE(fs::exists(last));
    EXPECT_NE(ReadFile(last).find("\nframe-time variable\n"), std::string::npos);
    const Result replayed = RunGame("--headless --status --replay " + last.string(), data);
    ASSERT_EQ(replayed.code, 0);
    EXPECT_EQ(replayed.out, windowed.out);
}

TEST_F(ExecutableReplay, AReplayThatGoesItsOwnWaySaysSoWithCodeThree) {
    const fs::path replay = dir / "session.replay";
    ASSERT_EQ(RunGame("--headless --seed 3 --seconds 60 --random-swipes --record " + replay.string(), dir).code, 0);
    std::string text = ReadFile(replay);
    const size_t run = text.find("\nrun ");
    ASSERT_NE(run, std::string::npos) << "the session had no run";
    // Its first run's generator words, one digit changed.
    const size_t word = text.find(' ', text.find(' ', run + 5) + 1) - 1;
    // word is the last character of the second field after "run". In a line starting "run 1 987 ",
    // run + 5 is the 1, the first search finds the space after it, the second the space after 987,
    // and one back is the 7. The swap picks 0 or 1 so that the character really changes.
    text[word] = text[word] == '0' ? '1' : '0';
    WriteFile(replay, text);
    // The message goes to stderr, so that is the stream to catch.
    const Result r = RunGame("--headless --replay " + replay.string(), dir, true);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("brevarion: the replay went its own way: run 1"), std::string::npos) << r.out;
}

TEST_F(ExecutableReplay, DamagedOrForeignFilesGiveOneLineAndCodeTwo) {
    const fs::path good = dir / "good.replay";
    ASSERT_EQ(RunGame("--headless --seed 4 --seconds 20 --random-swipes --record " + good.string(), dir).code, 0);
    const std::string text = ReadFile(good);
    // All but the first line, so that another format's header can go in front of otherwise good
    // contents.
    const std::string body = text.substr(text.find('\n') + 1);
    // Swaps the whole line that starts with the given word and leaves its newline. The word must
    // be in the file: npos + 1 wraps to 0, and the first line would be swapped instead.
    auto replaced = [&](const std::string& line, const std::string& by) {
        const size_t at = text.find("\n" + line + " ") + 1;
        return text.substr(0, at) + by + text.substr(text.find('\n', at));
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string says;  // after the file's name
    };
    // Where says is empty, only the program's name, the file's path and the colon are checked. The
    // binary row gives its length, 10, because a plain literal would end at the first zero byte,
    // and it splits the literal after \x7f because E would be read as another hex digit.
    const Case table[] = {
        {"empty", "", ""},
        {"a script", ReadFile(std::string(BRV_TEST_DIR) + "/scripts/tap.txt"), ""},
        {"cut short", text.substr(0, text.size() / 2), ""},
        {"a later format", "brevarion-replay 9\n" + body, ""},
        {"an older format", "brevarion-replay 1\n" + body,
         "line 1: the replay was recorded in replay format 1; this game plays format 2"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), ""},
        {"a bad event", text.substr(0, text.rfind("end ")) + "99 warp 1 2\n" + text.substr(text.rfind("end ")), ""},
        // 0.0001 s steps under 1 s frames: thousands of physics steps a frame.
        {"a tiny fixed step", replaced("fixed-step", "fixed-step 0.0001"), "line 5: the fixed step"},
        {"one-second frames", replaced("frame-time", "frame-time 1"), "line 4: the frame time"},
    };
    for (const Case& c : table) {
        const fs::path bad = dir / "bad.replay";
        WriteFile(bad, c.bytes);
        const Result r = RunGame("--headless --status --replay " + bad.string(), dir, true);
        EXPECT_EQ(r.code, 2) << c.what;
        // rfind from position 0 can match only at 0, so this asks whether the output starts with
        // the text.
        EXPECT_EQ(r.out.rfind("brevarion: replay " + bad.string() + ": " + c.says, 0), 0u) << c.what << ": " << r.out;
        // The first newline is also the last character, so there is exactly one line. Empty output
        // would pass here, as 0 - 1 equals npos, but it fails the check above.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << c.what << ": " << r.out;
    }
    const Result missing = RunGame("--headless --replay " + (dir / "none.replay").string(), dir, true);
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("cannot read the replay"), std::string::npos);
}

// However the path is spelt, a recording never lands on the replay it plays.
TEST_F(ExecutableReplay, RecordingOntoThePlayedReplayIsRefusedHoweverItIsSpelt) {
    const fs::path replay = dir / "r.replay";
    ASSERT_EQ(RunGame("--headless --seed 4 --frames 30 --record " + replay.string(), dir).code, 0);
    const std::string before = ReadFile(replay);
    fs::create_directory(dir / "sub");
    fs::create_symlink(replay, dir / "link.replay");
    // A hard link is a second name for the same file, with no link to resolve, so comparing tidied
    // paths cannot reveal it.
    fs::create_hard_link(replay, dir / "hard.replay");
    // A link back to the folder that holds it, so again/r.replay is the same file by a longer way.
    fs::create_directory_symlink(dir, dir / "again");
    const std::pair<std::string, std::string> table[] = {  // the replay, then the recording
        {replay.string(), replay.string()},
        {replay.string(), (dir / "." / "r.replay").string()},
        {replay.string(), (dir / "sub" / ".." / "r.replay").string()},
        {replay.string(), "r.replay"},  // relative to the folder the game runs in
        {"r.replay", replay.string()},
        {replay.string(), (dir / "link.replay").string()},
        {(dir / "link.replay").string(), replay.string()},
        {replay.string(), (dir / "hard.replay").string()},
        {replay.string(), (dir / "again" / "r.replay").string()},
    };
    for (const auto& [played, recorded] : table) {
        // The cd makes the bare name r.replay in the table mean the file in this folder; otherwise
        // it would be looked up where the tests were started.
        const Result r = RunGame("--headless --replay " + played + " --record " + recorded, dir, true,
                                 "cd " + dir.string() + " && ");
        EXPECT_EQ(r.code, 2) << played << " / " << recorded << ": " << r.out;
        EXPECT_NE(r.out.find("--record would overwrite the replay"), std::string::npos) << r.out;
        // Checked after each pair: a refusal that came after opening the file for writing would
        // already have emptied it.
        EXPECT_EQ(ReadFile(replay), before) << played << " / " << recorded;
    }
    // Another file beside it is fine.
    EXPECT_EQ(RunGame("--headless --replay " + replay.string() + " --record " + (dir / "copy.replay").string(), dir).code, 0);
}

// A replay writes nothing into the player's folder, not even rendered sounds, and leaves
// nothing in the temp folder; folders that killed replays left there are cleared at start-up.
TEST_F(ExecutableReplay, AReplayLeavesNoTraceAndClearsWhatKilledOnesLeft) {
    const fs::path data = dir / "data", temp = dir / "tmp";
    fs::create_directories(temp);
    // Points the game's temp folder at one this test owns, so whatever turns up in it can be
    // accounted for.
    const std::string env = "TMPDIR=" + temp.string() + " ";
    const fs::path replay = dir / "r.replay";
    ASSERT_EQ(RunGame("--headless --seed 6 --seconds 20 --random-swipes --record " + replay.string(), data, false, env).code, 0);
    // The recording may have filled the cache. With it gone, a replay that renders sounds has to
    // create it again and is noticed. This comes before the time is taken, since removing an entry
    // changes the folder's own time.
    fs::remove_all(data / "sound-cache");
    const auto before = fs::last_write_time(data);

    // A process that is gone, for the name of a folder it left.
    const pid_t gone = fork();
    // _exit skips the exit handlers and the flushing of output buffers that the child copied from
    // the test program.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child stays in the process table and its number still
    // counts as in use.
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
    // The target of the planted link. If the clean-up followed the link instead of leaving it,
    // keep.txt would be lost.
    fs::create_directories(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "keep.txt", "kept");
    const std::pair<std::string, bool> table[] = {  // a folder's name, and whether it goes
        {"brevarion-replay-" + dead + "-aB3dE9", true},
        {"brevarion-replay-" + alive + "-aB3dE9", false},  // its game still runs
        {"brevarion-replay-aB3dE9", false},                // not named by a game
        {"brevarion-replay-" + dead + "-aB3dE9x", false},
        {"brevarion-replays-" + dead + "-aB3dE9", false},
        {"brevarion-replay-" + dead + "-linked", false},    // a link to a folder, not ours
    };
    for (const auto& [name, goes] : table) {
        if (name.find("linked") != std::string::npos) {
            fs::create_directory_symlink(dir / "elsewhere", temp / name);
            continue;
        }
        fs::create_directories(temp / name);
        WriteFile(temp / name / "newprogress.txt", "left");
    }

    const Result replayed = RunGame("--headless --replay " + replay.string(), data, false, env);
    EXPECT_EQ(replayed.code, 0);
    EXPECT_FALSE(fs::exists(data / "sound-cache")) << "the replay rendered sounds into the player's folder";
    EXPECT_EQ(fs::last_write_time(data), before);
    // symlink_status looks at the link itself, not at the folder behind it. What should go must
    // not exist and what should stay must, hence the "not equal".
    for (const auto& [name, goes] : table) EXPECT_NE(fs::exists(fs::symlink_status(temp / name)), goes) << name;
    EXPECT_EQ(ReadFile(dir / "elsewhere" / "keep.txt"), "kept");
    // Whatever is here and was not planted above was left by the replay.
    for (const fs::directory_entry& e : fs::directory_iterator(temp)) {
        bool planted = false;
        for (const auto& [name, goes] : table) planted = planted || e.path().filename() == name;
        EXPECT_TRUE(planted) << "left behind: " << e.path();
    }
}

TEST_F(ExecutableReplay, ChoicesThatTheReplayMakesAreRefused) {
    const fs::path replay = dir / "r.replay";
    ASSERT_EQ(RunGame("--headless --seed 4 --frames 30 --record " + replay.string(), dir).code, 0);
    const std::string r = " --replay " + replay.string();
    for (const std::string& bad : std::vector<std::string>{"--headless" + r + " --seed 3", "--headless" + r + " --random-swipes", "--headless" + r + " --pick Crates",
          "--headless" + r + " --script x.txt", "--headless --from-run 1", "--headless --from-run 0" + r,
          "--headless --replay", "--headless --record", "--headless --quality ultra", "--headless --random-swipes --script x.txt",
          "--headless" + r + " --record " + replay.string()})
        EXPECT_EQ(RunGame(bad, dir).code, 2) << bad;
    EXPECT_EQ(RunGame("--headless --from-run 2" + r, dir).code, 2) << "a run the replay does not have";
}

}  // namespace
