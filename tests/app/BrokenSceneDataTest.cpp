// The game executable on a copy of the scene data with one wrong value: a template the game
// can do without is refused with an error line and the game plays on; the game scene and the
// rule set end the game with the message, never with an uncaught exception.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Damages one value, or one whole file, in a private copy of the scene data and checks how the
// game reacts. The fixture makes the copy in SetUp, Break rewrites a field in one template file,
// and Run starts the game headless on that copy with stdout and stderr kept apart. The tests then
// compare the exit code, the error text and, where the game plays on, the JSON status. Break has
// to come before Run, since the game reads the files at its own start.
struct Result {
    int code = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string rather than an error; Break would then fail
// in the JSON parser.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first component of `type` in the object tree.
json* FindComponent(json& node, const std::string& type) {
    // A node's own components are looked at before its children, depth first. The pointer returned
    // leads into the caller's document, so writing through it changes that document.
    if (auto list = node.find("components"); list != node.end())
        for (json& c : *list)
            if (c.value("type", "") == type) return &c;
    if (auto list = node.find("children"); list != node.end())
        for (json& child : *list)
            if (json* c = FindComponent(child, type)) return c;
    return nullptr;
}

// The folder is named after the process id, so test processes running at once do not share a copy.
// SetUp clears and refills it, which also lets a test call it again to undo the damage.
class BrokenSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("brv-broken-data-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(BRV_DATA_DIR, root / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    void Break(const std::string& file, const std::string& templatePath, const std::string& type,
               const std::string& field, const json& value) {
        const fs::path path = root / "data" / "templates" / file;
        json doc = json::parse(ReadFile(path));
        json* component = FindComponent(doc["templates"].at(templatePath), type);
        // A failed ASSERT leaves just this function: the failure is recorded, the file stays as it
        // was and the calling test carries on.
        ASSERT_NE(component, nullptr) << templatePath << " has no " << type;
        (*component)[field] = value;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before Run starts the game.
        std::ofstream(path) << doc.dump(1);
    }

    Result Run(const std::string& args) {
        // Stderr goes through a file because the captured output carries stdout, which the tests
        // parse as JSON or expect to be empty.
        const fs::path errFile = root / "stderr.txt";
        const std::string command = std::string(BRV_GAME_EXE) + " --headless --scene-data " + (root / "data").string() +
                                    " --data-dir " + (root / "home").string() + " " + args + " 2>" + errFile.string();
        const brv::test::ProcessOutput run = brv::test::RunShellCommand(command);
        Result r;
        r.code = run.code;
        r.out = run.out;
        r.err = ReadFile(errFile);
        return r;
    }

    fs::path root;
};

TEST_F(BrokenSceneDataTest, ARefusedTemplateIsReportedAndTheGamePlaysOn) {
    // A string where a whole number belongs; the message expected below names the template,
    // object, component and field in turn.
    Break("treasure.json", "Prefabs/Treasure/Coin", "Loot", "lootValue", "one");
    const Result r = Run("--autopilot --seconds 20 --status --no-tutorial");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Prefabs/Treasure/Coin: Coin: Loot: lootValue must be a whole number"), std::string::npos)
        << r.err;
    const json status = json::parse(r.out);
    EXPECT_EQ(status["game_mode"], "Running");
    EXPECT_EQ(status["death_type"], "None");
    EXPECT_GT(status["tiles_entered"].get<int>(), 5);
}

TEST_F(BrokenSceneDataTest, ARefusedGameSceneOrRuleSetEndsTheGameWithTheMessage) {
    const struct {
        const char* file;
        const char* templatePath;
        const char* type;
        const char* field;
        json value;
        const char* message;
    } cases[] = {
        {"game_scene.json", "Scenes/Game", "Character", "RunSpeed", "fast",
         "brevarion: Scenes/Game: Knight: Character: RunSpeed must be a number\n"},
        {"ruleset.json", "Prefabs/RuleSet/RuleManager", "PathRuleManager", "TreasureRoomMin", json::array({1}),
         "brevarion: Prefabs/RuleSet/RuleManager: RuleManager: PathRuleManager: TreasureRoomMin must be a whole number\n"},
    };
    for (const auto& c : cases) {
        // The framework has already called SetUp once for this test. Calling it again restores an
        // undamaged copy, or the first case's broken scene would still be there when the rule set
        // is tried.
        SetUp();
        Break(c.file, c.templatePath, c.type, c.field, c.value);
        const Result r = Run("--frames 10 --status");
        EXPECT_EQ(r.code, 1) << c.field << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The message closes what the game wrote, on a line of its own.
        const std::string& err = r.err;
        // Guards the subtraction below: with a shorter text the unsigned difference would wrap
        // round and substr would throw.
        ASSERT_GE(err.size(), std::string(c.message).size()) << err;
        EXPECT_EQ(err.substr(err.size() - std::string(c.message).size()), c.message) << err;
    }
}

TEST_F(BrokenSceneDataTest, AFileThatIsNotJsonIsNamed) {
    // Opening the stream empties the copied file, so nothing but this cut-off object remains.
    std::ofstream(root / "data" / "templates" / "treasure.json") << "{\"templates\": {";
    const Result r = Run("--frames 10");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("treasure.json: not valid JSON ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;  // where the parser gave up
}

}  // namespace
