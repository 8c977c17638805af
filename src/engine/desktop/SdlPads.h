#pragma once
// Game pads through SDL's game controller interface: opened when plugged in, closed when
// pulled out. Buttons become "Pad…" key events and the left stick edge-triggered direction
// keys (engine/input/PadInput.h), so the game reads a pad exactly as it reads keys.
#include "engine/input/PadInput.h"

#include <SDL2/SDL.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brv {

// The key name of an SDL controller button, or "" for buttons the game has no name for.
std::string SdlPadButtonName(int button);

class SdlPads {
public:
    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // True when the event was a pad's (the game's events it gives go to `out`).
    bool Handle(const SDL_Event& event, std::vector<InputEvent>& out);
    size_t Connected() const { return pads.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        PadStick stick;
        float x = 0.0f, y = 0.0f;
        std::set<std::string> held;
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id, std::vector<InputEvent>& out);
    bool started = false;
    std::map<SDL_JoystickID, Pad> pads;
};

}  // namespace brv
