// A run played by a headless script, as a player would: four mana crystals (the developer's
// keys) start mana madness, the knight dies, and the feats of the run show after it; their vault
// button opens the vault.
#include "support/GameProcess.h"

#include <fstream>
#include <sstream>

namespace brv::test {
namespace {

class PostRunFeatsScript : public GameProcessTest {
protected:
    // Plays one whole game with the given script and returns the lines of its output that are
    // JSON, in order. The record is written anew on each call, so a second run doesn't start with
    // the feats of the first.
    std::vector<nlohmann::json> Dump(const std::string& script, double seconds) {
        Progress record;
        record.CompletedTutorial = true;  // a run that counts
        KeepRecord(record);
        const std::filesystem::path file = dir / "feats.script";
        std::ofstream(file) << script;
        const ProcessOutput r = RunShellCommand(std::string(BRV_GAME_EXE) + " --headless --dev-keys --ui-dump --status" +
                                                " --data-dir " + dir.string() + " --seconds " + std::to_string(seconds) +
                                                " --script " + file.string() + " 2>/dev/null");
        EXPECT_EQ(r.code, 0);
        std::vector<nlohmann::json> lines;
        std::istringstream in(r.out);
        // Parsing is told not to throw, and a line that is not JSON is dropped, so other output
        // between the widgets does no harm.
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded()) lines.push_back(j);
        return lines;
    }
    static std::string Shown(const std::vector<nlohmann::json>& lines, const std::string& path) {
        for (const nlohmann::json& l : lines)
            if (l.value("path", "") == path) return l.value("text", "");
        // A marker and not an empty text, so a widget that is missing differs from one that shows
        // nothing.
        return "<not shown>";
    }
};

// The tap starts the run, and each of the four key presses gives one crystal, 0.2 s apart.
constexpr const char* kManaRun = "1.0 tap 640 360\n2.5 key 4\n2.7 key 4\n2.9 key 4\n3.1 key 4\n";

TEST_F(PostRunFeatsScript, TheRunsFeatsShowAfterItAndLeadToTheVault) {
    // Nobody steers the knight after the crystals, and the 25 s leave time for his death and the
    // return to the menu.
    const std::vector<nlohmann::json> after = Dump(kManaRun, 25.0);
    ASSERT_FALSE(after.empty());
    const nlohmann::json& status = after.back();
    EXPECT_EQ(status.value("screen", ""), "PostRunFeats");
    // The whole list is compared, so a second feat earned by accident would fail the test too.
    EXPECT_EQ(status["achievements_completed"], nlohmann::json::array({"A-21"}));
    const std::string line = "Game/Menus/Screens/PostRunFeatsGUI/Scroll/Contents/Achievements/Table/A-21/";
    EXPECT_EQ(Shown(after, line + "Name"), "Mana Mad");
    EXPECT_EQ(Shown(after, line + "Description"), "Went mana mad");
    // The run found no treasure, so that part of the screen must leave out its heading as well.
    EXPECT_EQ(Shown(after, "Game/Menus/Screens/PostRunFeatsGUI/Scroll/Contents/Treasures/Heading"), "<not shown>");

    // A second complete game with the same input. The vault button is pressed at 25.5 s, after the
    // moment at which the first game was seen to show the feats.
    const std::vector<nlohmann::json> vault =
        Dump(std::string(kManaRun) + "25.5 press Game/Menus/Screens/PostRunFeatsGUI/Vault\n", 26.5);
    ASSERT_FALSE(vault.empty());
    EXPECT_EQ(vault.back().value("screen", ""), "Vault");
    EXPECT_EQ(Shown(vault, "Game/Menus/Screens/VaultGUI/Info"), "You have found 0 of 12 treasures!");
}

}  // namespace
}  // namespace brv::test
