// A seed played with the keys and the same seed played with a pad's script lines end alike.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

namespace brv::test {
namespace {

class PadExecutableTest : public GameProcessTest {};

TEST_F(PadExecutableTest, TheSameSeedWithKeysAndWithThePadGivesTheSameStatus) {
    // The two scripts match move by move. The stick is pushed and then let go where a key is a
    // single press: -1 0 stands for Left at 3.0 and 0 -1 for Down at 5.4. At 5.6 it comes back
    // only to 0.1, not quite to the centre.
    const std::string keys = "0.5 key Space\n3.0 key Left\n3.8 key Up\n4.6 key Right\n5.4 key Down\n6.2 key Right\n"
                             "7.0 key P\n7.5 key P\n";
    const std::string pad = "0.5 pad a\n3.0 pad stick -1 0\n3.2 pad stick 0 0\n3.8 pad a\n"
                            "4.6 pad dpad_right\n5.4 pad stick 0 -1\n5.6 pad stick 0.1 0\n6.2 pad stick 1 0\n"
                            "7.0 pad start\n7.5 pad start\n";
    nlohmann::json status[2];
    int i = 0;
    for (const std::string* script : {&keys, &pad}) {
        // Each session has its own folder, so the second does not start from records the first one
        // saved.
        const std::filesystem::path folder = dir / (i ? "pad" : "keys");
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "input.txt") << *script;
        status[i] = RunShellCommandStatus("--seed 7 --no-tutorial --seconds 12 --script " + (folder / "input.txt").string(),
                                          folder);
        ASSERT_TRUE(status[i].is_object()) << *script;
        ++i;
    }
    // The run really went somewhere, and the pad's went the same way.
    EXPECT_EQ(status[0]["game_mode"], "Running");
    // Two sessions in which nothing happened would also end alike; this rules that out.
    EXPECT_GT(status[0]["game_time"].get<double>(), 5.0);
    // The folders differ by design, so their names are left out of the comparison. The indented
    // dump puts each field on its own line, which makes a mismatch easy to find.
    status[0].erase("data_dir");
    status[1].erase("data_dir");
    EXPECT_EQ(status[0].dump(1), status[1].dump(1));
}

// A replay records the pad as it records keys, and plays the same run again.
TEST_F(PadExecutableTest, AReplayOfAPadSessionPlaysTheSameRun) {
    const std::filesystem::path script = dir / "pad.txt", replay = dir / "pad.replay";
    std::ofstream(script) << "0.5 pad a\n2.8 pad stick 1 0\n3.0 pad stick 0 0\n3.6 pad b\n4.2 pad dpad_left\n";
    nlohmann::json played = RunShellCommandStatus("--seed 4 --no-tutorial --seconds 6 --script " + script.string() +
                                                      " --record " + replay.string(),
                                                  dir / "played");
    std::ifstream in(replay);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The recording keeps the pad's own names: the stick pushed right is a key press called
    // PadStickRight, not the keyboard's Right.
    EXPECT_NE(recorded.find("keydown PadStickRight"), std::string::npos);
    EXPECT_NE(recorded.find("keydown PadB"), std::string::npos);
    // Neither seed, length nor script is given: they have to come from the replay.
    nlohmann::json again = RunShellCommandStatus("--replay " + replay.string(), dir / "again");
    // Checked before the erasing below, which throws on a status that is not an object.
    ASSERT_TRUE(played.is_object() && again.is_object());
    played.erase("data_dir");
    again.erase("data_dir");
    EXPECT_EQ(played.dump(1), again.dump(1));
}

}  // namespace
}  // namespace brv::test
