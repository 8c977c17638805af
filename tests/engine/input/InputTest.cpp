#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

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
    for (const char* bad : {"tap 1 2", "0.5 tap 1", "0.5 fly 1 2", "-1 key A", "0.5 key", "0.5 tap 1 2 3"}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(std::string("# ok\n") + bad + "\n", &error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << bad << ": " << error;
    }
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
    input.BeginFrame({});
    EXPECT_FALSE(input.GetKeyDown("Left"));
    EXPECT_TRUE(input.GetKey("Left"));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.BeginFrame({ev(InputEvent::Kind::KeyUp, "Left"), ev(InputEvent::Kind::TouchMove, {}, {50, 10})});
    EXPECT_TRUE(input.GetKeyUp("Left"));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    input.BeginFrame({ev(InputEvent::Kind::TouchUp, {}, {60, 10})});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame({});
    EXPECT_EQ(input.TouchCount(), 0);
}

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
