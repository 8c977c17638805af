// A game pad plugged in, pressed and pulled out, through SDL's own virtual pad.
#include "engine/desktop/SdlPads.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace brv {
namespace {

// Everything the pads made of SDL's waiting events, as "+Key" / "-Key".
std::vector<std::string> PumpPadEventsForTest(SdlPads& pads) {
    SDL_JoystickUpdate();
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Handle(e, out);
    std::vector<std::string> seen;
    for (const InputEvent& i : out) seen.push_back((i.kind == InputEvent::Kind::KeyDown ? "+" : "-") + i.key);
    return seen;
}

TEST(SdlPadsDesktop, APadIsOpenedWhenPluggedInReadAsKeysAndLetGoWhenPulledOut) {
    SdlPads pads;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller subsystem here";
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    PumpPadEventsForTest(pads);
    ASSERT_EQ(pads.Connected(), 1u);
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(PumpPadEventsForTest(pads), (std::vector<std::string>{"+PadA"}));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(PumpPadEventsForTest(pads), (std::vector<std::string>{"-PadA"}));
    // The stick: a small push is nothing, a full one a single press, up is up.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -8000);
    EXPECT_TRUE(PumpPadEventsForTest(pads).empty());
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32000);
    EXPECT_EQ(PumpPadEventsForTest(pads), (std::vector<std::string>{"+PadStickLeft"}));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32000);
    EXPECT_EQ(PumpPadEventsForTest(pads), (std::vector<std::string>{"-PadStickLeft", "+PadStickUp"}));
    // Pulled out while the stick and a button are held: both let go.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(PumpPadEventsForTest(pads), (std::vector<std::string>{"+PadStart"}));
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    std::vector<std::string> gone = PumpPadEventsForTest(pads);
    EXPECT_EQ(pads.Connected(), 0u);
    std::sort(gone.begin(), gone.end());  // SDL may let go of some itself first
    EXPECT_EQ(gone, (std::vector<std::string>{"-PadStart", "-PadStickUp"}));
}

}  // namespace
}  // namespace brv
