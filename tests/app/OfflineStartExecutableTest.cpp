// A start with the news and promotion files out of reach, as with no network: the game plays,
// the player is told nothing, and each failure is logged once.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <string>

namespace brv {
namespace {

class OfflineStartExecutableTest : public test::GameProcessTest {
protected:
    static int Occurrences(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(OfflineStartExecutableTest, UnreachableFilesAreLoggedOnceAndShownNowhere) {
    const std::string game = std::string(BRV_GAME_EXE) + " --headless --data-dir " + dir.string() + " --seconds 3 ";
    // The build's hosts do not resolve in the test machine, or there is no network at all.
    const test::ProcessOutput quiet = test::RunShellCommand(game + "--status 2>&1 >/dev/null");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(Occurrences(quiet.out, "NEWS"), 0) << quiet.out;
    EXPECT_EQ(Occurrences(quiet.out, "PROMO"), 0) << quiet.out;
    const test::ProcessOutput verbose = test::RunShellCommand(game + "--verbose 2>&1 >/dev/null");
    EXPECT_EQ(verbose.code, 0);
    // A headless session may end before a slow name look-up fails; then nothing more is said.
    EXPECT_LE(Occurrences(verbose.out, "NEWS: "), 1) << verbose.out;
    EXPECT_EQ(Occurrences(verbose.out, "PROMO: Downloading promo file file: "), 1) << verbose.out;
    EXPECT_LE(Occurrences(verbose.out, "PROMO: "), 2) << verbose.out;
    const nlohmann::json status = RunForStatus("--seconds 1");
    EXPECT_EQ(status.value("game_mode", ""), "Staging");
}

}  // namespace
}  // namespace brv
