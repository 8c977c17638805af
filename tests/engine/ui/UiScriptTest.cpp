// A headless script presses widgets by their name path, through the normal input route.
#include "UiTestScene.h"

#include "engine/app/Engine.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace brv::test {
namespace {

// With a fixed step of 1/60 s, script times fall on predictable frames: 60 frames are one second,
// so presses at 0.1 and 0.5 both happen within the first test's run.
EngineOptions Headless() {
    EngineOptions options;
    options.fixedFrameTime = 1.0 / 60.0;
    return options;
}

struct ScriptedEngine {
    Engine engine{MakeNullPlatform(), Headless()};
    // The process id keeps test processes running side by side from overwriting or deleting each
    // other's script.
    std::filesystem::path script = std::filesystem::temp_directory_path() / ("brv_ui_press_" + std::to_string(getpid()) + ".txt");

    // Types are registered before the scene is instantiated, because the JSON names its components
    // by type. The checks are EXPECT, since gtest's ASSERT macros return from the function and
    // can't be used in a constructor.
    explicit ScriptedEngine(const std::string& text) {
        RegisterEngineComponents(engine.Templates().Registry());
        engine.Templates().Registry().Register<MessageLog>("MessageLog");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(script) << text;
        std::string error;
        auto loaded = InputScript::Load(script.string(), &error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) engine.SetInputScript(std::move(*loaded));
        const nlohmann::json root = {
            {"name", "Menu"},
            {"components", {{{"type", "UiCanvas"}}}},
            {"children",
             {{{"name", "Play"},
               {"components", {{{"type", "UiButton"}, {"anchor", "bottomRight"}, {"size", {200, 80}}}, {{"type", "MessageLog"}}}}},
              {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "UiButton"}}}}}}}};
        EXPECT_NE(engine.Templates().InstantiateJson(engine.GetScene(), root, nullptr, &error), nullptr) << error;
    }
    ~ScriptedEngine() { std::filesystem::remove(script); }
    int Clicks() { return engine.GetScene().Find("Menu/Play")->GetComponent<MessageLog>()->Count("OnClick"); }
    // Returns the number of frames that succeeded. A result below the request means Frame()
    // returned false and the engine ended the run itself.
    int RunFrames(int frames) {
        int ran = 0;
        while (ran < frames && engine.Frame()) ++ran;
        return ran;
    }
};

// The 200x80 button sits in the bottom right corner, so on a 1280 wide screen its centre is x =
// 1280 - 100 = 1180 and y = 80 / 2 = 40, counted up from the bottom.
TEST(UiScript, PressClicksTheWidgetAtItsCentre) {
    ScriptedEngine s("0.1 press Menu/Play\n0.5 press Menu/Play\n");
    EXPECT_EQ(s.RunFrames(60), 60);
    EXPECT_EQ(s.Clicks(), 2);
    EXPECT_TRUE(s.engine.ScriptError().empty());
    // The click came through the mouse, at the button's centre, and the interface kept it.
    EXPECT_EQ(s.engine.GetScene().GetInput().MousePosition(), glm::vec2(1180, 40));
}

TEST(UiScript, PressingAWidgetThatIsNotShownStopsTheRunAndNamesTheLine) {
    ScriptedEngine s("# a comment\n0.1 press Menu/Play\n0.3 press Menu/Hidden\n1.0 press Menu/Play\n");
    EXPECT_LT(s.RunFrames(120), 120);
    EXPECT_EQ(s.Clicks(), 1);
    EXPECT_EQ(s.engine.ScriptError(), s.script.string() + ":3: there is no shown widget 'Menu/Hidden' to press");
}

TEST(UiScript, PressNeedsAPath) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse("1.0 press\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

}  // namespace
}  // namespace brv::test
