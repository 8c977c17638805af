// What a session would fail on only at its end, or never notice, is refused before it starts
// with exit code 2 and a line saying why: paths it cannot write, a data folder that keeps
// nothing, and a window with no display to show it on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RefusalRun {
    int code = -1;
    std::string err;
};

class StartupRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brv-refusal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "file") << "not a folder\n";
        std::ofstream(dir / "script.txt") << "0.1 tap 640 360\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // `{dir}` in the arguments stands for the test's folder. stderr only; a run that hangs is
    // ended after a minute (code 124).
    RefusalRun Run(std::string args, const std::string& env = "") const {
        for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
        const std::string command = "cd " + dir.string() + " && " + env + " timeout 60 " + BRV_GAME_EXE + " " + args +
                                    " 2>&1 >/dev/null";
        RefusalRun r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.err.append(buffer.data(), n);
        const int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    fs::path dir;
};

TEST_F(StartupRefusal, UnusablePathsAreRefusedBeforeTheRun) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case table[] = {
        {"--headless --frames 5 --data-dir {dir}/file", "--data-dir"},
        {"--headless --frames 5 --data-dir {dir}/file/below", "--data-dir"},
        {"--headless --frames 5 --data-dir /proc/brevarion", "--data-dir"},
        {"--frames 5 --screenshot {dir} --data-dir {dir}/d", "--screenshot"},
        {"--frames 5 --screenshot {dir}/missing/shot.png --data-dir {dir}/d", "no folder"},
        {"--headless --frames 5 --record {dir}/missing/run.replay --data-dir {dir}/d", "no folder"},
        {"--headless --frames 5 --record {dir} --data-dir {dir}/d", "--record"},
        {"--headless --frames 5 --script {dir} --data-dir {dir}/d", "--script"},
        {"--headless --frames 5 --seconds 1 --data-dir {dir}/d", "--frames and --seconds"},
        {"--headless --frames 5 --no-save --data-dir {dir}/d", "--no-save"},
    };
    for (const Case& c : table) {
        const RefusalRun r = Run(c.args, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "d" / "newprogress.txt")) << "a refused session played";
}

// The player's default folder cannot be made (here its home is a file): the message offers
// another folder or a session without saving, which then plays and keeps nothing.
TEST_F(StartupRefusal, ADefaultFolderThatCannotBeMadeOffersToPlayWithoutSaving) {
    const std::string home = "env -u XDG_DATA_HOME HOME=" + (dir / "file").string();
    const RefusalRun refused = Run("--headless --frames 5", home);
    EXPECT_EQ(refused.code, 2) << refused.err;
    EXPECT_NE(refused.err.find("--no-save"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find((dir / "file").string()), std::string::npos) << "names the folder:\n" << refused.err;

    const RefusalRun unsaved = Run("--headless --seed 1 --seconds 3 --script script.txt --no-save", home);
    EXPECT_EQ(unsaved.code, 0) << unsaved.err;
    EXPECT_EQ(unsaved.err.find("error"), std::string::npos) << unsaved.err;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2u) << "only the test's own two files are there";
}

// No display and no --headless: SDL would open an invisible window and play on for ever.
TEST_F(StartupRefusal, NoDisplayEndsAtOnceSayingWhatToDo) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null";
    const RefusalRun r = Run("--data-dir {dir}/d", noDisplay);
    EXPECT_EQ(r.code, 2) << (r.code == 124 ? "it played on with no display" : r.err);
    EXPECT_NE(r.err.find("no display found: use --headless, or --screenshot FILE, or run under a display"),
              std::string::npos)
        << r.err;
}

// A screenshot needs no display: it opens an invisible window of its own (a window test, so the
// sanitized build runs it without the leak check that the GL driver's start-up trips).
TEST_F(StartupRefusal, AScreenshotOpensItsOwnWindowWithoutADisplay) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null";
    const RefusalRun shot = Run("--frames 3 --screenshot {dir}/shot.png --data-dir {dir}/d", noDisplay);
    EXPECT_EQ(shot.code, 0) << shot.err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

}  // namespace
