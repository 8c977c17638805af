// The pattern search over deaths, and fairness reports on seeds drawn afresh, as a user runs them.
#include "support/GameProcess.h"
#include "support/SanitizedScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct KnownPass {
    std::string death, options, expected;
};

std::vector<KnownPass> ReadKnownPasses() {
    std::vector<KnownPass> out;
    std::ifstream in(std::string(BRV_TEST_DIR) + "/fairness/passing-patterns.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find(" | "), b = line.find(" | ", a + 3);
        if (a == std::string::npos || b == std::string::npos) continue;
        out.push_back({line.substr(0, a), line.substr(a + 3, b - a - 3), line.substr(b + 3)});
    }
    return out;
}

std::string RunProbeGame(const std::string& args, int* code = nullptr) {
    const brv::test::ProcessOutput run =
        brv::test::RunShellCommand(std::string(BRV_GAME_EXE) + " " + args + " 2>/dev/null");
    if (code) *code = run.code;
    return run.out;
}

// One death of each kind (a gork's charge, a pendulum, a ram), each passable from a moment before
// it, and the perfect autopilot's own: the search finds the same way through again.
TEST(DeathProbeCommandLine, FindsTheKnownPassForEachKeptDeath) {
    const std::vector<KnownPass> cases = ReadKnownPasses();
    ASSERT_GE(cases.size(), 3u);
    // The sanitized build probes the first three, one of each kind of hazard.
    const size_t probed = std::min(cases.size(), size_t(brv::testing::ScanCount(int(cases.size()), 3)));
    for (size_t i = 0; i < probed; ++i) {
        const KnownPass& c = cases[i];
        int code = -1;
        const std::string out = RunProbeGame("--probe-death " + c.death + " " + c.options, &code);
        EXPECT_EQ(code, 0) << c.death;
        EXPECT_NE(out.find("the autopilot's limit: " + c.expected + " passes"), std::string::npos)
            << c.death << ": " << out;
    }
}

// The seeds come from a base drawn afresh, printed so that the same report can be made again.
TEST(DeathProbeCommandLine, ARandomSeedBaseIsPrintedAndPlaysTheSameAgain) {
    int code = -1;
    const std::string first = RunProbeGame("--fairness 2 --seconds 15 --seed-base random --classify", &code);
    ASSERT_EQ(code, 0) << first;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m, std::regex("--seed-base ([0-9]+) plays them again"))) << first;
    const std::string base = m[1];
    EXPECT_NE(first.find("seeds " + base + ".."), std::string::npos) << first;
    const std::string again = RunProbeGame("--fairness 2 --seconds 15 --seed-base " + base + " --classify", &code);
    ASSERT_EQ(code, 0);
    // The same report, less the line that tells where the base came from.
    auto report = [](const std::string& text) { return text.substr(text.find("\nseeds ")); };
    EXPECT_EQ(report(first), report(again));
}

TEST(DeathProbeCommandLine, BadProbesExitWithTwo) {
    for (const char* bad : {"--probe-death 3", "--probe-death x:1", "--probe-death 3:-1", "--seed-base",
                            "--seed-base soon --fairness 1", "--seed-base random", "--classify",
                            "--fairness 1 --seed-base random --seed 4"}) {
        int code = -1;
        RunProbeGame(bad, &code);
        EXPECT_EQ(code, 2) << bad;
    }
}

}  // namespace
