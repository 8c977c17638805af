#pragma once
// Input as the game sees it, one snapshot per frame, fed by the window or by a script.
// Positions are in pixels with the origin at the bottom left of the window.
#include <glm/glm.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace brv {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    int32_t scriptLine = 0;  // where a scripted event was written, for its errors
};

// Keys by name, so scripts and the window speak the same language:
// "Space", "Escape", "Return", "Left", "Right", "Up", "Down", "A".."Z", "0".."9", "F1".."F12",
// "Tab", "Backspace", "LeftShift" ...
using KeyName = std::string;

// Raw events gathered between two frames; Input turns them into the per-frame state.
struct InputEvent {
    // Press: a script's click on an interface widget, `key` holding its name path; the engine
    // turns it into a click at the widget's centre before the frame sees it.
    // MouseWheel: the wheel turned by `button` notches, away from the player (up) above 0.
    enum class Kind : int32_t { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, Press,
                                MouseWheel };
    Kind kind = Kind::KeyDown;
    KeyName key;             // keys
    int32_t button = 0;      // mouse: 0 left, 1 right, 2 middle; the wheel's notches
    int32_t fingerId = 0;    // touches
    glm::vec2 position{0.0f};
    int32_t scriptLine = 0;  // where a scripted event was written, for its errors
};

}  // namespace brv
