/*
 * Checks scripted input from its text form to what a game would read each frame.
 * InputScript::Parse turns timed lines into events, and Take hands them out as the clock passes
 * them; Load does the same for a file, refuses one with too many bytes or events, and puts the
 * path in its errors. Input takes one batch of events per BeginFrame and turns it into key states
 * and touch phases, which stand until the next BeginFrame.
 */
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyNames.h"
#include "engine/input/RandomInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace brv {
namespace {

TEST(InputScript, ParsesTapsDragsAndKeysInTimeOrder) {
    std::string error;
    auto script = InputScript::Parse("# a run\n2.0 key Space\n0.5 tap 640 360\n\n1 drag 100 100 300 100 0.2\n", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->Take(0.4).empty());
    std::vector<InputEvent> tap = script->Take(0.5);
    ASSERT_EQ(tap.size(), 1u);
    EXPECT_EQ(tap[0].kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(tap[0].position, glm::vec2(640, 360));
    EXPECT_EQ(script->Take(0.56).size(), 1u);  // the release
    std::vector<InputEvent> drag = script->Take(1.3);
    ASSERT_GE(drag.size(), 3u);
    EXPECT_EQ(drag.front().kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(drag.back().kind, InputEvent::Kind::TouchUp);
    EXPECT_EQ(drag.back().position, glm::vec2(300, 100));
    std::vector<InputEvent> key = script->Take(10);
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0].key, "Space");
    EXPECT_TRUE(script->Finished());
}

TEST(InputScript, RefusesBadLinesNamingThem) {
    // Key names are the window's own: a misspelt one would press nothing, silently.
    for (const char* bad : {"tap 1 2", "0.5 tap 1", "0.5 fly 1 2", "-1 key A", "0.5 key", "0.5 tap 1 2 3",
                            "0.5 key Spcae", "0.5 keydown space", "0.5 keyup Enter", "0.5 key F13", "0.5 key a"}) {
        std::string error;
        // The comment line in front makes each bad line the second one, so the number in the error
        // must count skipped lines too.
        EXPECT_FALSE(InputScript::Parse(std::string("# ok\n") + bad + "\n", &error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << bad << ": " << error;
    }
}

TEST(InputScript, EveryKeyTheWindowNamesCanBeScripted) {
    std::string text;
    for (const char* key : {"Space", "Escape", "Return", "Left", "Right", "Up", "Down", "A", "Z", "0", "9", "F1",
                            "F12", "Tab", "Backspace", "Delete", "PageDown", "LeftShift", "RightAlt"})
        text += std::string("1 key ") + key + "\n";
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text, &error)) << error;
    // This lookup forgives case but not spelling: a name that matches no key gives an empty
    // string, not the nearest key.
    EXPECT_EQ(KeyNameIgnoringCase("space"), "Space");
    EXPECT_EQ(KeyNameIgnoringCase("f1"), "F1");
    EXPECT_EQ(KeyNameIgnoringCase("Spcae"), "");
}

// A file's errors name the file and the line; one too large is refused before it takes memory.
TEST(InputScript, BadScriptFilesAreRefusedNamingTheFileAndTheLine) {
    namespace fs = std::filesystem;
    // The process id keeps two test runs at the same time from sharing one file.
    const fs::path path = fs::temp_directory_path() / ("brv-script-" + std::to_string(::getpid()) + ".txt");
    std::string drags;  // 8 events each
    for (size_t i = 0; i * 8 <= InputScript::kMaxEvents; ++i) drags += "1 drag 0 0 9 9\n";
    const std::string lines = std::to_string(InputScript::kMaxEvents / 8 + 1);
    struct Case {
        std::string text;
        std::string says;
    };
    const Case table[] = {
        {"# ok\n0.5 key Spcae\n", path.string() + " line 2: unknown key 'Spcae'"},
        {"0.5 keydown space\n", path.string() + " line 1: unknown key 'space' (the key is called 'Space')"},
        {"0.5 tap 1\n", path.string() + " line 1: tap needs x y"},
        {drags, path.string() + " line " + lines + ": more than 100000 events"},
        {std::string(InputScript::kMaxBytes + 1, '#'), path.string() + " is larger than 1 MB"},
    };
    for (const Case& c : table) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(InputScript::Load(path.string(), &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.says << "\nerror: " << error;
    }
    fs::remove(path);
    // A generated script is as long as its session needs: hours of random swipes.
    EXPECT_GT(RandomSwipes(1, 20000.0).Events().size(), InputScript::kMaxEvents);
}

TEST(Input, KeysAndTouchPhasesPerFrame) {
    Input input;
    auto ev = [](InputEvent::Kind k, std::string key = {}, glm::vec2 p = {}) {
        InputEvent e;
        e.kind = k;
        e.key = std::move(key);
        e.position = p;
        return e;
    };
    input.BeginFrame({ev(InputEvent::Kind::KeyDown, "Left"), ev(InputEvent::Kind::TouchDown, {}, {10, 10})});
    EXPECT_TRUE(input.GetKeyDown("Left"));
    EXPECT_TRUE(input.GetKey("Left"));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // An empty frame still moves things on: GetKeyDown is true only in the frame of the press,
    // while GetKey holds until the release, and a finger that did not move becomes Stationary.
    input.BeginFrame({});
    EXPECT_FALSE(input.GetKeyDown("Left"));
    EXPECT_TRUE(input.GetKey("Left"));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.BeginFrame({ev(InputEvent::Kind::KeyUp, "Left"), ev(InputEvent::Kind::TouchMove, {}, {50, 10})});
    EXPECT_TRUE(input.GetKeyUp("Left"));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // A lifted finger is still counted in the frame that ends it, so the game can read the Ended
    // phase; the next BeginFrame drops it.
    input.BeginFrame({ev(InputEvent::Kind::TouchUp, {}, {60, 10})});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame({});
    EXPECT_EQ(input.TouchCount(), 0);
}

// Both events arrive in one batch, but a touch has one phase per frame. The end is therefore held
// back to the next frame, even though that frame brings no events of its own; otherwise the Began
// phase would be lost.
TEST(Input, ATapWithinOneFrameIsStillSeenBeginAndEnd) {
    Input input;
    InputEvent down, up;
    down.kind = InputEvent::Kind::TouchDown;
    up.kind = InputEvent::Kind::TouchUp;
    input.BeginFrame({down, up});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame({});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace brv
