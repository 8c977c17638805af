/*
 * Holds the table that ties pad key names to the short names scripts use, and turns the left
 * stick's position into key presses. The name functions all read that one table, so a new row
 * reaches them all. PadStick remembers the direction it holds between calls and reports only
 * changes, so its moves must be fed in order.
 */
#include "engine/input/PadInput.h"

#include <algorithm>
#include <cmath>

namespace brv {
namespace {
struct PadName {
    std::string_view key, script;
};
constexpr PadName kPadNames[] = {
    {"PadA", "a"},
    {"PadB", "b"},
    {"PadX", "x"},
    {"PadY", "y"},
    {"PadBack", "back"},
    {"PadStart", "start"},
    {"PadLeftShoulder", "left_shoulder"},
    {"PadRightShoulder", "right_shoulder"},
    {"PadLeftStickClick", "left_stick"},
    {"PadRightStickClick", "right_stick"},
    {"PadDpadUp", "dpad_up"},
    {"PadDpadDown", "dpad_down"},
    {"PadDpadLeft", "dpad_left"},
    {"PadDpadRight", "dpad_right"},
    {"PadStickLeft", "stick_left"},
    {"PadStickRight", "stick_right"},
    {"PadStickUp", "stick_up"},
    {"PadStickDown", "stick_down"},
};

}  // namespace

InputEvent PadKeyEvent(InputEvent::Kind kind, const std::string& key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

const std::vector<std::string_view>& PadKeyNames() {
    // Built once on first use; the views point at string literals, so they stay valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const PadName& n : kPadNames) all.push_back(n.key);
        return all;
    }();
    return names;
}

bool IsPadKeyName(std::string_view name) {
    return std::any_of(std::begin(kPadNames), std::end(kPadNames), [&](const PadName& n) { return n.key == name; });
}

// Only the four directions start with "PadStick". The stick clicks, such as "PadLeftStickClick",
// do not, and count as buttons.
bool IsPadButtonName(std::string_view name) { return IsPadKeyName(name) && !name.starts_with("PadStick"); }

std::optional<std::string> PadKeyFromScriptName(std::string_view name) {
    for (const PadName& n : kPadNames)
        if (n.script == name || n.key == name) return std::string(n.key);
    return std::nullopt;
}

std::vector<InputEvent> PadStick::Move(float x, float y) {
    std::string want;
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float strongest = std::max(ax, ay);
    if (strongest >= kPress) {
        // On a tie the horizontal axis wins: 0.7, 0.7 presses right.
        want = ax >= ay ? (x < 0 ? "PadStickLeft" : "PadStickRight") : (y < 0 ? "PadStickDown" : "PadStickUp");
    } else if (!held.empty() && strongest > kRelease) {
        want = held;  // between the two thresholds the stick keeps what it holds
    }
    std::vector<InputEvent> events;
    // Pushing to 0.6 presses, easing to 0.4 changes nothing, and 0.3 or less lets go. From the
    // centre, 0.4 presses nothing.
    if (want == held) return events;
    // The old direction goes up before the new one goes down, so two are never held together.
    if (!held.empty()) events.push_back(PadKeyEvent(InputEvent::Kind::KeyUp, held));
    if (!want.empty()) events.push_back(PadKeyEvent(InputEvent::Kind::KeyDown, want));
    held = want;
    return events;
}

std::vector<InputEvent> PadStick::Release() { return Move(0.0f, 0.0f); }

}  // namespace brv
