#pragma once
// The game executable run as its own process, as a player's shell runs it: each test gets a data
// folder of its own, and reads the status the session prints at its end.
#include "engine/io/DataFolder.h"
#include "progression/ProgressFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace brv::test {

struct ProcessOutput {
    int code = -1;    // the exit code; -1 when the process did not exit normally
    std::string out;  // what it wrote to its standard output
};

// Runs `command` through the shell.
inline ProcessOutput RunShellCommand(const std::string& command) {
    ProcessOutput r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The progress file the next session on this folder loads. A session that ended during a
    // run left its snapshot, which belongs to the record it replaces: it goes too.
    void KeepRecord(const Progress& record) const {
        DataFolder folder(dir.string());
        ASSERT_TRUE(folder.Write("newprogress.txt", progressfile::Encode(record).bytes));
        ASSERT_TRUE(folder.Delete("savegame.txt"));
    }

    // A headless session on this folder; the status it printed (null when none). Without `code`
    // a session that does not exit with 0 fails the test.
    nlohmann::json RunForStatus(const std::string& args, int* code = nullptr) const {
        const ProcessOutput r = RunShellCommand(std::string(BRV_GAME_EXE) + " --headless --status --data-dir " +
                                                dir.string() + " " + args + " 2>/dev/null");
        if (code) *code = r.code;
        else EXPECT_EQ(r.code, 0) << args;
        return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out, nullptr, false);
    }

    // The same in another folder.
    static nlohmann::json RunShellCommandStatus(const std::string& args, const std::filesystem::path& folder) {
        const ProcessOutput r = RunShellCommand(std::string(BRV_GAME_EXE) + " --headless --status --data-dir " +
                                                folder.string() + " " + args + " 2>/dev/null");
        EXPECT_EQ(r.code, 0) << args;
        return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out, nullptr, false);
    }

    std::filesystem::path dir;
};

}  // namespace brv::test
