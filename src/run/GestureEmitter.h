#pragma once
// Turns the autopilot's gestures into raw input events, the same events a window or a script
// delivers: key presses, or touches that go down, move and lift over consecutive frames. One
// gesture at a time, in the order they fall due.
#include "engine/input/InputState.h"

#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace brv {

// Confirm is the Enter key: it clicks the menu screen's main button.
enum class Gesture { Tap, Left, Right, Up, Down, Confirm };

class GestureEmitter {
public:
    enum class Style { Keys, Touch };

    explicit GestureEmitter(Style style = Style::Keys) : style(style) {}
    void SetStyle(Style s) { style = s; }
    Style GetStyle() const { return style; }
    // Touches are made around the middle of a screen of this size (pixels).
    void SetScreenSize(glm::vec2 size) { centre = size * 0.5f; }

    // Makes the gesture once `at` has come (the script's clock).
    void Schedule(Gesture gesture, double at);
    // Appends the events due by `now`; call once per frame.
    void Emit(double now, std::vector<InputEvent>& out);

    // Nothing waiting and no touch under way.
    bool Idle() const { return queue.empty() && touchPhase == 0; }
    bool Queued(Gesture gesture) const;
    // When the latest gesture was begun; negative before the first.
    double LastEmitted() const { return lastEmitted; }
    int EmittedCount() const { return emitted; }
    Gesture LastGesture() const { return last; }
    void Clear();
    // What is due and under way, its times counted from `now`; Restore counts them from `base`.
    nlohmann::json Save(double now) const;
    void Restore(const nlohmann::json& saved, double base);

    // A swipe's length in pixels: well past the longest threshold the gesture service asks for.
    static constexpr float kSwipeLength = 150.0f;

private:
    struct Due {
        Gesture gesture;
        double at;
    };
    void Begin(Gesture gesture, std::vector<InputEvent>& out);
    void ContinueTouch(std::vector<InputEvent>& out);

    Style style;
    glm::vec2 centre{640.0f, 360.0f};
    std::deque<Due> queue;
    Gesture touching = Gesture::Tap;
    int touchPhase = 0;  // 0 none; then the next phase of the touch under way
    double lastEmitted = -1.0;
    int emitted = 0;
    Gesture last = Gesture::Tap;
};

}  // namespace brv
