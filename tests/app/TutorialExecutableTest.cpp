// The tutorial as the executable plays it: a fresh record starts in it, the autopilot takes it
// to its end and runs on, a death restarts it at the next lesson, and sessions without a record
// play ordinary runs unless asked.
#include "support/GameProcess.h"

namespace brv::test {
namespace {

class TutorialExecutableTest : public GameProcessTest {};

TEST_F(TutorialExecutableTest, TheAutopilotFinishesTheTutorialOfAFreshRecordAndRunsOn) {
    // The lessons take some 93 s of this seed; the rest is ordinary running.
    const nlohmann::json s = RunForStatus("--autopilot --seed 2 --seconds 110");
    ASSERT_TRUE(s.contains("tutorial")) << s.dump();
    EXPECT_EQ(s["tutorial"]["active"], false);
    EXPECT_EQ(s["tutorial"]["last_id"], 999);
    EXPECT_EQ(s["tutorial"]["checkpoint"], 8);
    EXPECT_EQ(s["tutorial_complete"], true);
    EXPECT_EQ(s["runs_ended"], 0);  // one run: the tutorial, then on as an ordinary run
    EXPECT_EQ(s["game_mode"], "Running");
    EXPECT_EQ(s["knight_mode"], "Run");
    EXPECT_GT(s["distance"].get<double>(), 200.0);  // counted from the tutorial's end
    // The record keeps it: the next session is ordinary from the start.
    const nlohmann::json next = RunForStatus("--frames 5");
    EXPECT_EQ(next["tutorial_complete"], true);
    EXPECT_EQ(next["tutorial"]["active"], false);
}

// A knight that never steers runs into the rubble of the first lane lesson, again and again:
// each time the tutorial starts over at once with that lesson, the one after the checkpoint.
TEST_F(TutorialExecutableTest, ADeathInALessonRestartsAtTheNextCheckpoint) {
    const nlohmann::json s = RunForStatus(std::string("--seed 1 --seconds 60 --script ") + BRV_TEST_DIR +
                                          "/scripts/tap.txt");
    ASSERT_TRUE(s.contains("tutorial")) << s.dump();
    EXPECT_EQ(s["tutorial"]["active"], true);
    EXPECT_EQ(s["tutorial"]["checkpoint"], 0);
    EXPECT_GE(s["runs_ended"].get<int>(), 2);
    EXPECT_EQ(s["tutorial_complete"], false);
    ASSERT_TRUE(s.contains("last_death")) << s.dump();
    EXPECT_EQ(s["last_death"]["tile"], "Obstacle");
    EXPECT_NE(s["game_mode"], "Menu");  // no menu in between: straight into the next try
}

TEST_F(TutorialExecutableTest, SessionsWithoutARecordPlayOrdinaryRunsUnlessAsked) {
    auto status = [](const std::string& args) {
        const ProcessOutput r =
            RunShellCommand(std::string(BRV_GAME_EXE) + " --headless --status --frames 5 " + args + " 2>/dev/null");
        EXPECT_EQ(r.code, 0) << args;
        return nlohmann::json::parse(r.out, nullptr, false);
    };
    EXPECT_EQ(status("--no-save")["tutorial"]["active"], false);
    EXPECT_EQ(status("--no-save --tutorial")["tutorial"]["active"], true);
    // On a fresh record --no-tutorial plays an ordinary run but notes nothing as done.
    const nlohmann::json skipped = RunForStatus("--frames 5 --no-tutorial");
    EXPECT_EQ(skipped["tutorial"]["active"], false);
    EXPECT_EQ(skipped["tutorial_complete"], false);
    EXPECT_EQ(RunForStatus("--frames 5")["tutorial"]["active"], true);
    int code = 0;
    RunForStatus("--tutorial --no-tutorial", &code);
    EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace brv::test
