#pragma once
// Game pads reach the game as keys: each button is a key named "Pad…" ("PadA", "PadStart",
// "PadDpadLeft"), and the left stick presses "PadStickLeft/Right/Up/Down" once when it is pushed
// past its dead zone and lets go when it comes back. So keys, pads, scripts and replays share
// one path and one recording.
#include "engine/input/InputState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

// Every pad key name, buttons first, then the stick's four directions.
const std::vector<std::string_view>& PadKeyNames();
bool IsPadKeyName(std::string_view name);
// Whether the name is a pad button (a stick direction is not).
bool IsPadButtonName(std::string_view name);
// A script's short name ("a", "start", "dpad_left") or the key name itself, to the key name.
std::optional<std::string> PadKeyFromScriptName(std::string_view name);
// A pad key's press or release, as the pads and the stick deliver it.
InputEvent PadKeyEvent(InputEvent::Kind kind, const std::string& key);

// The left stick as edge-triggered directions: pushed past kPress along its stronger axis it
// presses that direction; it must come back within kRelease of the centre (or turn to another
// direction) before it lets go, so a wobbling thumb never gives two presses.
class PadStick {
public:
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.3f;
    // x right, y up, each -1..1. The key downs and ups this move gives.
    std::vector<InputEvent> Move(float x, float y);
    // Lets go of a held direction (the pad was unplugged).
    std::vector<InputEvent> Release();
    const std::string& Held() const { return held; }

private:
    std::string held;
};

}  // namespace brv
