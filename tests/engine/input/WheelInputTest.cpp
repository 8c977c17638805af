// The mouse wheel: scripted, counted per frame by the input state, kept by replays, and turned
// into a scroll of the panel under the mouse.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/Replay.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(WheelInput, AScriptedWheelIsCountedForOneFrameWhereTheMouseIs) {
    std::string error;
    // Two events share one time, so a single Take must return both and their notches must add up:
    // -2 and -1 make -3.
    auto script = InputScript::Parse("0.5 wheel 300 200 -2\n0.5 wheel 300 200 -1\n", &error);
    ASSERT_TRUE(script) << error;
    Input input;
    input.BeginFrame(script->Take(0.5));
    EXPECT_EQ(input.MouseWheel(), -3);
    EXPECT_EQ(input.MousePosition(), glm::vec2(300, 200));
    // A frame without events has to clear the count, or the panel would go on scrolling after the
    // wheel stopped.
    input.BeginFrame({});
    EXPECT_EQ(input.MouseWheel(), 0);
    // In turn: the notches are missing, are zero, or are not a number.
    for (const char* bad : {"0.5 wheel 1 2", "0.5 wheel 1 2 0", "0.5 wheel 1 2 up"}) {
        EXPECT_FALSE(InputScript::Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("wheel needs"), std::string::npos) << error;
    }
}

TEST(WheelInput, APressPathMayHoldSpaces) {
    std::string error;
    // The space inside the path belongs to the name, while the two at the end of the line are
    // dropped.
    auto script = InputScript::Parse("1.0 press Game/Table/aa01 Weapon/BuyHolder/Buy  \n", &error);
    ASSERT_TRUE(script) << error;
    const std::vector<InputEvent> events = script->Take(1.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "Game/Table/aa01 Weapon/BuyHolder/Buy");
}

TEST(WheelInput, AReplayKeepsTheWheelsNotches) {
    Replay r;
    r.seed = 1;
    InputEvent e;
    e.kind = InputEvent::Kind::MouseWheel;
    // A wheel event carries its notches, sign included, in the button field.
    e.button = -4;
    // The half pixel shows that the text form keeps fractions; 640.5 is exact in binary, so the
    // comparison below can be exact too.
    e.position = {640.5f, 20.0f};
    r.events = {{3, ReplayEvent::Type::Input, e}};
    r.endFrame = 4;
    std::string error;
    auto back = Replay::Parse(r.ToText(), &error);
    ASSERT_TRUE(back) << error << "\n" << r.ToText();
    ASSERT_EQ(back->events.size(), 1u);
    EXPECT_EQ(back->events[0].input.kind, InputEvent::Kind::MouseWheel);
    EXPECT_EQ(back->events[0].input.button, -4);
    EXPECT_EQ(back->events[0].input.position, e.position);
}

}  // namespace
}  // namespace brv
