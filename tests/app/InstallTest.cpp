// The game as installed: `cmake --install` into a prefix, and the Debian package unpacked into
// a root of its own. Either plays headless from its own share/brevarion, wherever it lies.
#include "support/GameProcess.h"

#include <filesystem>
#include <string>

namespace brv::test {
namespace {

namespace fs = std::filesystem;

// With its error output, which says why a step failed.
ProcessOutput RunShell(const std::string& command) { return RunShellCommand(command + " 2>&1"); }

// `command -v` looks the name up without running the tool, and exits non-zero when the shell
// cannot find it.
bool HasTool(const std::string& name) { return RunShell("command -v " + name).code == 0; }

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's, so the pattern has to be a writable
        // string, and it names the created folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "brv-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The installed game plays a short headless session and says where its data came from.
    void ExpectPlaysFrom(const fs::path& prefix) const {
        // A game that hangs is killed after 120 s, and timeout then exits with 124, so the code
        // check below fails instead of the test waiting for ever. The player's data goes beside
        // the installation under `dir`, where TearDown removes it too.
        const ProcessOutput r = RunShell("timeout 120 " + (prefix / "bin" / "brevarion").string() +
                                      " --headless --frames 30 --status --verbose --data-dir " + (dir / "data").string());
        ASSERT_EQ(r.code, 0) << r.out;
        // The newline closes the match: a data folder that merely begins with this path, such as
        // one further down, does not pass.
        EXPECT_NE(r.out.find("Scene data: " + (prefix / "share" / "brevarion").string() + "\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("\"frames\":30"), std::string::npos) << r.out;
    }

    fs::path dir;
};

TEST_F(Installed, CmakeInstallPutsTheGameWhereLinuxGamesGo) {
    const fs::path prefix = dir / "prefix";
    const ProcessOutput install = RunShell(std::string("\"") + BRV_CMAKE + "\" --install \"" + BRV_BUILD_DIR +
                                        "\" --prefix \"" + prefix.string() + "\"");
    ASSERT_EQ(install.code, 0) << install.out;
    // These are expectations, not assertions, so one run names each missing entry. Folders and
    // plain files both count as existing.
    for (const char* file : {"bin/brevarion", "share/brevarion/templates", "share/brevarion/sounds",
                             "share/brevarion/animations", "share/applications/brevarion.desktop",
                             "share/icons/hicolor/scalable/apps/brevarion.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    ExpectPlaysFrom(prefix);
}

TEST_F(Installed, TheDebianPackageUnpacksAndPlays) {
#ifdef BRV_SANITIZED_TESTS
    GTEST_SKIP() << "the release build checks the package";
#endif
    // A machine without the packaging tools skips the test at the first one it lacks; nothing has
    // been built by then.
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        if (!HasTool(tool)) GTEST_SKIP() << tool << " is not installed";
    // cpack runs from inside `dir`, and -B sends its output to `dir`/out, so the build folder
    // supplies only the configuration. The && keeps cpack from starting if the folder cannot be
    // entered.
    const ProcessOutput pack = RunShell("cd \"" + dir.string() + "\" && cpack --config \"" + BRV_BUILD_DIR +
                                     "/CPackConfig.cmake\" -B \"" + (dir / "out").string() + "\"");
    ASSERT_EQ(pack.code, 0) << pack.out;
    fs::path deb;
    // Only the top level of the output folder is searched. `deb` stays empty when no package is
    // found there, which the assertion after the loop reports along with cpack's output.
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.out;

    // apt resolves these on the player's machine.
    const ProcessOutput depends = RunShell("dpkg-deb -f \"" + deb.string() + "\" Depends");
    ASSERT_EQ(depends.code, 0) << depends.out;
    // Parts of names are enough here, because Debian puts library versions into package names:
    // "libsdl2" is found in "libsdl2-2.0-0".
    for (const char* package : {"libsdl2", "libopenal1", "libbullet", "libepoxy0", "fonts-dejavu-core"})
        EXPECT_NE(depends.out.find(package), std::string::npos) << package << " in: " << depends.out;

    const fs::path root = dir / "root";
    // -x only extracts the files: no root rights are needed, no package scripts run and the
    // system's package database is not touched.
    const ProcessOutput unpack = RunShell("dpkg-deb -x \"" + deb.string() + "\" \"" + root.string() + "\"");
    ASSERT_EQ(unpack.code, 0) << unpack.out;
    EXPECT_TRUE(fs::exists(root / "usr/share/applications/brevarion.desktop"));
    ExpectPlaysFrom(root / "usr");
}

}  // namespace
}  // namespace brv::test
