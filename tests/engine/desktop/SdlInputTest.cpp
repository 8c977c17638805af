/*
 * Feeds hand-made SDL events to the translation into engine input and checks names, buttons and
 * positions. SDL measures y from the top, and touches as fractions of the window, while the engine
 * wants drawable pixels from the bottom left. An event that must not reach the game, such as a key
 * repeat, gives an empty result. No window is opened: the sizes come from a metrics value passed
 * along with the event.
 */
#include "engine/desktop/SdlInput.h"
#include "engine/input/KeyNames.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Window size first, drawable size second. They are equal here, so only the y flip changes a mouse
// position.
const SdlWindowMetrics window{{640, 480}, {640, 480}};

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    // SDL_Event is a union whose members all begin with the type, so filling in the key fields
    // afterwards leaves it intact. Zeroing first keeps unset fields from holding garbage.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// which names the mouse that sent the event; SDL_TOUCH_MOUSEID there marks one that SDL made up
// from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInputTest, KeysHaveTheNamesScriptsUse) {
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_SPACE, "Space"},      {SDLK_ESCAPE, "Escape"},       {SDLK_RETURN, "Return"},
        {SDLK_LEFT, "Left"},        {SDLK_RIGHT, "Right"},         {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},        {SDLK_a, "A"},                 {SDLK_z, "Z"},
        {SDLK_0, "0"},              {SDLK_9, "9"},                 {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},          {SDLK_TAB, "Tab"},             {SDLK_BACKSPACE, "Backspace"},
        {SDLK_LSHIFT, "LeftShift"}, {SDLK_RSHIFT, "RightShift"},   {SDLK_LCTRL, "LeftCtrl"},
        {SDLK_CAPSLOCK, ""},        {SDLK_PRINTSCREEN, ""},
    };
    // The two keys with an empty name are ones that scripts can't use.
    for (const auto& [key, name] : table) EXPECT_EQ(SdlKeyName(key), name) << SDL_GetKeyName(key);
    // ... and every name the window gives is one a script may use.
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_LEFT, SDLK_RIGHT, SDLK_UP,
                            SDLK_DOWN, SDLK_TAB, SDLK_BACKSPACE, SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_PAGEUP,
                            SDLK_PAGEDOWN, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT,
                            SDLK_a, SDLK_q, SDLK_z, SDLK_0, SDLK_5, SDLK_9, SDLK_F1, SDLK_F7, SDLK_F12})
        EXPECT_TRUE(IsKeyName(SdlKeyName(key))) << SDL_GetKeyName(key);
}

TEST(SdlInputTest, KeyEventsDropRepeatsAndUnnamedKeys) {
    auto down = TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE), window);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(down->key, "Space");
    auto up = TranslateSdlEvent(Key(SDL_KEYUP, SDLK_q), window);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(up->key, "Q");
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE, 1), window));
    // Caps Lock has no name in the table, so its event is dropped rather than passed on with an
    // empty key.
    EXPECT_FALSE(TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_CAPSLOCK), window));
}

TEST(SdlInputTest, MousePositionsAreFlippedToBottomLeftPixels) {
    auto topLeft = TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), window);
    ASSERT_TRUE(topLeft);
    EXPECT_EQ(topLeft->kind, InputEvent::Kind::MouseDown);
    EXPECT_EQ(topLeft->button, 0);
    // Pixels are counted from 0, so the top row 0 becomes 480 - 1 - 0 = 479 and the bottom row 479
    // becomes 0.
    EXPECT_EQ(topLeft->position, glm::vec2(0, 479));

    auto right = TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 600, 479), window);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->kind, InputEvent::Kind::MouseUp);
    // The numbering differs from SDL's, where middle is 2 and right is 3: here right is 1 and
    // middle is 2.
    EXPECT_EQ(right->button, 1);
    EXPECT_EQ(right->position, glm::vec2(600, 0));

    auto middle = TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5), window);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->button, 2);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 80;
    auto move = TranslateSdlEvent(motion, window);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, InputEvent::Kind::MouseMove);
    EXPECT_EQ(move->position, glm::vec2(100, 399));
}

TEST(SdlInputTest, HighDpiWindowsReportDrawablePixels) {
    const SdlWindowMetrics retina{{640, 480}, {1280, 960}};
    // Window units scale by 1280 / 640 = 2 before the flip, so x = 320 becomes 640 and y = 0
    // becomes 960 - 1 = 959.
    EXPECT_EQ(WindowToPixel({320, 0}, retina), glm::vec2(640, 959));
    // Touch fractions scale by the size minus one, so 1.0 lands on the last pixel, 1279, and not
    // one past it.
    EXPECT_EQ(TouchToPixel({1.0f, 1.0f}, retina), glm::vec2(1279, 0));
}

TEST(SdlInputTest, FingersBecomeTouchesAndTheirMouseEchoesAreDropped) {
    auto down = TranslateSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f), window);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(down->fingerId, 7);
    // The product 159.75 is kept as a fraction, not rounded to a whole pixel.
    EXPECT_FLOAT_EQ(down->position.x, 0.25f * 639);
    EXPECT_FLOAT_EQ(down->position.y, 479);
    auto move = TranslateSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f), window);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, InputEvent::Kind::TouchMove);
    EXPECT_FLOAT_EQ(move->position.y, 0.0f);
    auto up = TranslateSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 1.0f), window);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, InputEvent::Kind::TouchUp);

    // SDL can also report a touch as mouse events. Passing these on would count one tap twice, as
    // a touch and as a click.
    EXPECT_FALSE(TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), window));
    SDL_Event echo{};
    echo.type = SDL_MOUSEMOTION;
    echo.motion.which = SDL_TOUCH_MOUSEID;
    // Motion is checked separately because its which field belongs to another member of the union
    // than the button's.
    EXPECT_FALSE(TranslateSdlEvent(echo, window));
}

}  // namespace
}  // namespace brv
