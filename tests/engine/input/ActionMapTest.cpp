#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <stdlib.h>

namespace brv {
namespace {

ActionMap TwoActionMapForTest() {
    ActionMap map;
    map.Define("Jump", {"Up", "W", "PadA", ""}, {"PadStickUp"});
    map.Define("Slide", {"Down", "S", "PadB", ""}, {"PadStickDown"});
    return map;
}

Input InputWithKeyDownForTest(const std::string& key) {
    Input input;
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    input.BeginFrame({e});
    return input;
}

TEST(ActionMap, BindingsAreRefusedWhenTakenOrOfTheWrongKind) {
    using R = ActionMap::BindResult;
    struct Case {
        const char* action;
        int slot;
        const char* input;
        R result;
        const char* usedBy;
    };
    const Case cases[] = {
        {"Jump", 1, "Space", R::Bound, ""},
        {"Jump", 1, "S", R::Conflict, "Slide"},       // another action's key
        {"Jump", 1, "Up", R::Conflict, "Jump"},       // the same action's other slot
        {"Jump", 3, "PadStickDown", R::WrongKind, ""},  // the stick is not the player's to bind
        {"Jump", 0, "PadX", R::WrongKind, ""},        // a pad button in a key slot
        {"Jump", 2, "Q", R::WrongKind, ""},
        {"Jump", 0, "F11", R::Reserved, ""},
        {"Jump", 2, "PadB", R::Conflict, "Slide"},
        {"Fly", 0, "Q", R::Unknown, ""},
        {"Jump", 0, "Up", R::Bound, ""},  // what it already holds
    };
    for (const Case& c : cases) {
        ActionMap map = TwoActionMapForTest();
        const ActionMap::Outcome o = map.Bind(c.action, c.slot, c.input);
        EXPECT_EQ(o.result, c.result) << c.action << " " << c.input;
        EXPECT_EQ(o.usedBy, c.usedBy) << c.action << " " << c.input;
        if (c.result != R::Bound) {
            EXPECT_TRUE(map.IsDefault()) << "a refused binding changed the map: " << c.input;
        }
    }
}

TEST(ActionMap, ARemappedKeyWorksAndTheOldOneDoesNot) {
    ActionMap map = TwoActionMapForTest();
    ASSERT_EQ(map.Bind("Jump", 0, "J").result, ActionMap::BindResult::Bound);
    EXPECT_TRUE(map.Pressed(InputWithKeyDownForTest("J"), "Jump"));
    EXPECT_FALSE(map.Pressed(InputWithKeyDownForTest("Up"), "Jump"));
    EXPECT_TRUE(map.Pressed(InputWithKeyDownForTest("PadStickUp"), "Jump"));  // fixed bindings stay
    // The freed key may go to another action now.
    EXPECT_EQ(map.Bind("Slide", 1, "Up").result, ActionMap::BindResult::Bound);
    map.RestoreDefaults();
    EXPECT_TRUE(map.IsDefault());
    EXPECT_TRUE(map.Pressed(InputWithKeyDownForTest("Up"), "Jump"));
}

TEST(ActionMap, TheMappingSurvivesARestartAndDistrustsWhatItReads) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brv-actions-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    {
        DataFolder folder(pattern);
        SettingsStore settings(folder);
        ActionMap map = TwoActionMapForTest();
        // Swap two keys over: free one first, as the controls screen does.
        map.Clear("Jump", 0);
        ASSERT_EQ(map.Bind("Slide", 0, "Up").result, ActionMap::BindResult::Bound);
        ASSERT_EQ(map.Bind("Jump", 0, "Down").result, ActionMap::BindResult::Bound);
        map.Save(settings);
    }
    {
        DataFolder folder(pattern);
        SettingsStore settings(folder);
        ActionMap map = TwoActionMapForTest();
        map.Load(settings);
        EXPECT_EQ(map.Find("Jump")->bound[0], "Down");
        EXPECT_EQ(map.Find("Slide")->bound[0], "Up");
        // A hand-edited file: an unknown key, a pad button in a key slot and a taken key are dropped.
        settings.SetString("Controls.Jump", "Nonsense,PadA,PadY,");
        settings.SetString("Controls.Slide", "Up,S,PadY,");
        map.Load(settings);
        const ActionMap::Slots jump = map.Find("Jump")->bound, slide = map.Find("Slide")->bound;
        EXPECT_EQ(jump[0], "");
        EXPECT_EQ(jump[1], "");
        EXPECT_EQ(jump[2], "PadY");
        EXPECT_EQ(slide[0], "Up");
        EXPECT_EQ(slide[2], "");  // PadY went to the first action read
        // Defaults are not written down.
        map.RestoreDefaults();
        map.Save(settings);
        EXPECT_FALSE(settings.HasKey("Controls.Jump"));
    }
    std::filesystem::remove_all(pattern);
}

TEST(PadScript, ButtonsAreKeysAndTheStickPressesOncePastItsDeadZone) {
    std::string error;
    auto script = InputScript::Parse(
        "0.1 pad dpad_left\n"
        "0.2 pad stick 0.2 0\n"    // inside the dead zone: nothing
        "0.3 pad stick 0.9 0.1\n"  // right
        "0.4 pad stick 0.4 0\n"    // still right: between the thresholds
        "0.5 pad stick 0.7 0.2\n"  // no second press
        "0.6 pad stick 0 0\n"      // lets go
        "0.7 pad stick 0 -1\n"     // down
        "0.8 pad stick -1 0\n",    // turns straight to left
        &error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> seen;
    for (const TimedInputEvent& t : script->Events())
        seen.push_back((t.event.kind == InputEvent::Kind::KeyDown ? "+" : "-") + t.event.key);
    const std::vector<std::string> expected = {"+PadDpadLeft",   "-PadDpadLeft",  "+PadStickRight", "-PadStickRight",
                                               "+PadStickDown",  "-PadStickDown", "+PadStickLeft"};
    EXPECT_EQ(seen, expected);
    for (const char* bad : {"0.1 pad", "0.1 pad z", "0.1 pad stick 2 0", "0.1 pad stick 1", "0.1 pad stick_left"}) {
        EXPECT_FALSE(InputScript::Parse(std::string(bad) + "\n", &error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
    // Key lines may name pad keys too (replays and hand-written scripts).
    EXPECT_TRUE(InputScript::Parse("0.1 key PadStart\n", &error)) << error;
}

}  // namespace
}  // namespace brv
