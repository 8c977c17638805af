// Every option the game's --help lists is explained in the README a newcomer reads first.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(ReadmeOptions, EveryOptionOfTheHelpIsInTheReadme) {
    std::string help;
    FILE* pipe = popen((std::string(BRV_GAME_EXE) + " --help").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) help.append(buffer.data(), n);
    ASSERT_EQ(pclose(pipe), 0);

    std::ifstream in(std::string(BRV_TEST_DIR) + "/../README.md");
    ASSERT_TRUE(in) << "no README.md beside tests/";
    std::stringstream readme;
    readme << in.rdbuf();

    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    EXPECT_GT(options.size(), 20u) << help;
    for (const std::string& name : options) {
        // Named as an option: not as the start of a longer one (--autopilot in --autopilot-touch).
        const std::regex mention(name + "(?![a-z-])");
        EXPECT_TRUE(std::regex_search(readme.str(), mention)) << name << " is not in the README";
    }
}

}  // namespace
