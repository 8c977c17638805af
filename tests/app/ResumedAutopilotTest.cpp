// A run left by an autopiloted session and resumed by the next one, in a process of its own:
// the autopilot takes up what it had in mind with the run, and plays on as if never stopped.
#include "support/GameProcess.h"

#include <fstream>

namespace brv::test {
namespace {

class ResumedAutopilot : public GameProcessTest {
protected:
    static constexpr const char* kPlay = "--no-tutorial --seed 5 --autopilot-skill perfect ";
    std::string ResumeScript() const {
        const std::filesystem::path script = dir / "resume.txt";
        std::ofstream(script) << "0.5 press Game/HUD/Pause/Panel/Resume\n";
        return script.string();
    }
    bool StateKept() const { return std::filesystem::exists(dir / "autopilot-state.json"); }
};

TEST_F(ResumedAutopilot, TakesUpItsPlanWithTheRunAndPlaysOnAsTheSessionThatNeverLeft) {
    RunForStatus(std::string(kPlay) + "--suspend-at 30");
    ASSERT_TRUE(std::filesystem::exists(dir / "savegame.txt"));
    ASSERT_TRUE(StateKept());
    // Half a second of play after the pause screen's count-down.
    const nlohmann::json resumed = RunForStatus(std::string(kPlay) + "--script " + ResumeScript() + " --seconds 4.0");
    EXPECT_FALSE(StateKept());
    ASSERT_TRUE(resumed.contains("game_time"));
    const double gameTime = resumed["game_time"].get<double>();
    ASSERT_GT(gameTime, 30.5);

    // The same game time, never left: the frame clock runs with the game's when nothing pauses.
    const std::filesystem::path never = dir / "never";
    std::filesystem::create_directories(never);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", gameTime - 0.004);  // the frame that ends at it
    const nlohmann::json uninterrupted = RunShellCommandStatus(std::string(kPlay) + "--seconds " + seconds, never);
    for (const char* key : {"game_time", "distance", "score", "loot", "lane", "tiles_entered", "knight_mode", "runs_ended"})
        EXPECT_EQ(resumed[key], uninterrupted[key]) << key;
    EXPECT_EQ(resumed["autopilot"], uninterrupted["autopilot"]);
}

TEST_F(ResumedAutopilot, AStateThatDoesNotReadIsDroppedAndTheAutopilotStartsAfresh) {
    RunForStatus(std::string(kPlay) + "--suspend-at 30");
    ASSERT_TRUE(StateKept());
    std::ofstream(dir / "autopilot-state.json") << R"({"random": [1, 2]})";
    const ProcessOutput run = RunShellCommand(std::string(BRV_GAME_EXE) + " --headless --status --data-dir " +
                                              dir.string() + " " + kPlay + "--script " + ResumeScript() +
                                              " --seconds 4.5 2>&1 >/dev/null");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("the autopilot's state cannot be read"), std::string::npos) << run.out;
    EXPECT_FALSE(StateKept());
}

}  // namespace
}  // namespace brv::test
