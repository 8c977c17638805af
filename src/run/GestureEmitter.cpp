#include "run/GestureEmitter.h"

#include <algorithm>

namespace brv {
namespace {
const char* KeyOf(Gesture g) {
    switch (g) {
        case Gesture::Left: return "Left";
        case Gesture::Right: return "Right";
        case Gesture::Up: return "Up";
        case Gesture::Down: return "Down";
        case Gesture::Tap: return "Space";
        case Gesture::Confirm: return "Return";
    }
    return "Space";
}

glm::vec2 DirectionOf(Gesture g) {
    switch (g) {
        case Gesture::Left: return {-1.0f, 0.0f};
        case Gesture::Right: return {1.0f, 0.0f};
        case Gesture::Up: return {0.0f, 1.0f};  // screen y grows upwards
        case Gesture::Down: return {0.0f, -1.0f};
        case Gesture::Tap:
        case Gesture::Confirm: return {0.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

InputEvent Make(InputEvent::Kind kind, glm::vec2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}
}  // namespace

void GestureEmitter::Schedule(Gesture gesture, double at) {
    // Kept in time order; equal times keep the order they were asked for.
    auto it = std::upper_bound(queue.begin(), queue.end(), at, [](double t, const Due& d) { return t < d.at; });
    queue.insert(it, {gesture, at});
}

bool GestureEmitter::Queued(Gesture gesture) const {
    if (touchPhase != 0 && touching == gesture) return true;
    return std::any_of(queue.begin(), queue.end(), [&](const Due& d) { return d.gesture == gesture; });
}

void GestureEmitter::Clear() {
    queue.clear();
    touchPhase = 0;
}

void GestureEmitter::Emit(double now, std::vector<InputEvent>& out) {
    if (touchPhase != 0) {
        ContinueTouch(out);
        return;
    }
    if (queue.empty() || queue.front().at > now) return;
    const Gesture g = queue.front().gesture;
    queue.pop_front();
    lastEmitted = now;
    ++emitted;
    last = g;
    Begin(g, out);
}

void GestureEmitter::Begin(Gesture g, std::vector<InputEvent>& out) {
    // A tap is always a touch: it is what starts and restarts a run on every device.
    if ((style == Style::Keys && g != Gesture::Tap) || g == Gesture::Confirm) {
        // Down and up in one frame still reads as a press that frame.
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = KeyOf(g);
        out.push_back(e);
        e.kind = InputEvent::Kind::KeyUp;
        out.push_back(e);
        return;
    }
    touching = g;
    out.push_back(Make(InputEvent::Kind::TouchDown, centre));
    touchPhase = g == Gesture::Tap ? 2 : 1;
}

void GestureEmitter::ContinueTouch(std::vector<InputEvent>& out) {
    // One phase a frame, so the gesture service sees the touch begin, move and end.
    const glm::vec2 end = centre + DirectionOf(touching) * kSwipeLength;
    if (touchPhase == 1) {
        out.push_back(Make(InputEvent::Kind::TouchMove, end));
        touchPhase = 2;
    } else {
        out.push_back(Make(InputEvent::Kind::TouchUp, end));
        touchPhase = 0;
    }
}

}  // namespace brv
