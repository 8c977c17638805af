// A translation is the text table alone: the game played on a copy of its data whose table
// marks every text, and every word shown on the screens around a run (staging, the menu, the
// options, the credits, the run display, the pause, the game-over screen, the dialogs and the
// store screens) comes out marked. A text written anywhere else than the table shows up here unmarked.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TranslatedWidget {
    std::string path, kind, text;
};

class TranslationExecutable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("brv-translation-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(BRV_DATA_DIR, root / "data", fs::copy_options::recursive);
        const fs::path table = root / "data" / "templates" / "text.json";
        nlohmann::json doc;
        std::ifstream(table) >> doc;
        nlohmann::json& texts = doc["templates"]["UI/GameText"]["components"][0]["Texts"];
        ASSERT_TRUE(texts.is_object());
        for (auto& [key, value] : texts.items()) value = "[" + value.get<std::string>() + "]";
        std::ofstream(table) << doc.dump();
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    // The widgets shown when the script's session ends.
    static std::vector<TranslatedWidget> ShownAfter(const std::string& script, double seconds) {
        static int session = 0;
        const fs::path dir = root / ("session-" + std::to_string(++session));
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << script;
        // Ordinary runs' screens: a fresh record would otherwise start with the tutorial.
        const std::string command = std::string(BRV_GAME_EXE) + " --headless --no-tutorial --ui-dump --scene-data " +
                                    (root / "data").string() + " --data-dir " + (dir / "save").string() +
                                    " --seconds " + std::to_string(seconds) + " --script " +
                                    (dir / "script.txt").string() + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer{};
            while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
            EXPECT_EQ(pclose(pipe), 0) << command;
        }
        std::vector<TranslatedWidget> shown;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("path")) shown.push_back({j["path"], j.value("kind", ""), j.value("text", "")});
        }
        return shown;
    }

    // Every shown label with a letter in it came from the table (a checkbox's "on" is the dump's
    // word for its state, not the player's); mustShow names texts that must be on screen, so the
    // session reached the screens it was meant to.
    static void ExpectAllTranslated(const std::vector<TranslatedWidget>& shown,
                                    const std::vector<std::string>& mustShow) {
        ASSERT_FALSE(shown.empty());
        for (const TranslatedWidget& w : shown) {
            if (w.kind != "label" && w.kind != "button") continue;
            const bool words = std::any_of(w.text.begin(), w.text.end(), [](unsigned char c) { return std::isalpha(c); });
            if (words) {
                EXPECT_NE(w.text.find('['), std::string::npos) << w.path << ": \"" << w.text << "\"";
            }
        }
        for (const std::string& text : mustShow)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const TranslatedWidget& w) { return w.text == text; }))
                << text;
    }

    static inline fs::path root;
};

TEST_F(TranslationExecutable, StagingAndItsExitDialog) {
    ExpectAllTranslated(ShownAfter("0.5 key Escape\n", 1.0), {"[Brevarion]", "[Menu]", "[Options]", "[Exiting]",
                                                             "[Are you sure you want to exit Brevarion?]", "[Yes]"});
}

TEST_F(TranslationExecutable, TheMainMenuAndTheCredits) {
    const std::string menu = "0.5 press Game/Menus/Opener\n";
    ExpectAllTranslated(ShownAfter(menu, 2.0), {"[Run]", "[Credits]"});
    ExpectAllTranslated(ShownAfter(menu + "2.0 press Game/Menus/Screens/MainMenuGUI/CreditsButton\n", 2.5),
                        {"[Director]", "[Ada Wren]", "[Back]"});
}

TEST_F(TranslationExecutable, TheOptionsAndTheResetQuestion) {
    ExpectAllTranslated(ShownAfter("0.5 press Game/Options/Opener\n1.0 press Game/Options/Screen/Panel/Reset\n", 1.5),
                        {"[Sound]", "[Reset Progress]", "[Are you sure you want to reset all game progress?]",
                         "[RESET!]", "[Cancel]"});
}

TEST_F(TranslationExecutable, TheRunDisplayThePauseAndTheQuitQuestion) {
    ExpectAllTranslated(ShownAfter("0.5 tap 640 360\n2.0 key Escape\n2.5 key Escape\n", 3.0),
                        {"[Paused]", "[Resume]", "[Are you sure you want to quit running?]", "[No]"});
}

TEST_F(TranslationExecutable, TheStoreItsWaresAndTheGetLootScreen) {
    const std::string store = "0.5 press Game/Menus/Opener\n2.0 press Game/Menus/Screens/MainMenuGUI/Store\n";
    ExpectAllTranslated(ShownAfter(store, 2.5), {"[Store]", "[Upgrades]", "[Weapon Upgrade]", "[Buy]", "[Get Loot]"});
    ExpectAllTranslated(ShownAfter(store + "2.5 wheel 640 360 -20\n", 3.0), {"[Trinkets]", "[Armory Key]"});
    ExpectAllTranslated(ShownAfter(store + "2.5 press Game/Menus/Screens/StoreGUI/GetLoot\n", 3.0),
                        {"[Free Loot]", "[Follow Brevarion]", "1,000[ Loot]", "[Free!]"});
}

TEST_F(TranslationExecutable, TheGameOverScreen) {
    // The first run of seed 1 ends against a wall; the menu comes by itself a few seconds later.
    const std::vector<TranslatedWidget> shown = ShownAfter("0.5 tap 640 360\n", 26.0);
    ExpectAllTranslated(shown, {"[Game Over]", "[Score]", "[Loot Booster]", "[Run Again]"});
    const auto distance = std::find_if(shown.begin(), shown.end(), [](const TranslatedWidget& w) {
        return w.path == "Game/Menus/Screens/GameOverGUI/Distance/Value";
    });
    ASSERT_NE(distance, shown.end());
    EXPECT_TRUE(distance->text.ends_with("[m]")) << distance->text;
}

}  // namespace
