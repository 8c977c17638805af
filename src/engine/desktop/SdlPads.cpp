/*
 * Keeps one record per open controller and turns SDL's controller events into the engine's key
 * events. Handle is the entry point: device events go to Open and Close, which add and drop
 * records, while button and stick events look up their record by SDL's instance id and append to
 * the caller's list. Each record remembers the buttons reported as held and the last stick
 * position, so repeats are dropped and an unplugged pad can release what it held.
 */
#include "engine/desktop/SdlPads.h"

#include "core/Log.h"

namespace brv {

// An empty name makes Handle swallow the button without reporting a key.
std::string SdlPadButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_B: return "PadB";
        case SDL_CONTROLLER_BUTTON_X: return "PadX";
        case SDL_CONTROLLER_BUTTON_Y: return "PadY";
        case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
        case SDL_CONTROLLER_BUTTON_START: return "PadStart";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PadLeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PadRightShoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "PadLeftStickClick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "PadRightStickClick";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadDpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadDpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadDpadRight";
        default: return "";
    }
}

SdlPads::SdlPads() {
    // Pads plugged in before start-up arrive as "added" events too.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started) Log::Warning(std::string("game pads are not available: ") + SDL_GetError());
}

SdlPads::~SdlPads() {
    // Controllers are closed before the subsystem that owns them shuts down.
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    // SDL counts subsystem starts, so only a start that succeeded is paired with a quit.
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes the device index that an "added" event carries. That index can shift as pads come and go,
// so the record is filed under the instance id, which later button, axis and removal events use.
void SdlPads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("a game pad could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads.count(id)) {  // already open: SDL can announce a pad twice at start-up
        // SDL counts opens of the same controller; this gives back the extra one and leaves the
        // first in use.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("game pad connected: ") + (name ? name : "unnamed"));
    pads[id].controller = controller;
}

void SdlPads::Close(SDL_JoystickID id, std::vector<InputEvent>& out) {
    auto it = pads.find(id);
    // A pad that was never opened, or is already closed, has no record and nothing to release.
    if (it == pads.end()) return;
    // Whatever it held lets go, so no key stays down after the pad is gone.
    for (const std::string& key : it->second.held) out.push_back(PadKeyEvent(InputEvent::Kind::KeyUp, key));
    for (InputEvent& e : it->second.stick.Release()) out.push_back(std::move(e));
    // The record holds the only pointer to the controller, so closing comes before the erase.
    SDL_GameControllerClose(it->second.controller);
    pads.erase(it);
    Log::Info("game pad disconnected");
}

// A true result means only that the event belonged to a pad; `out` may have gained nothing, as
// with an unnamed button or a pad that is not open.
bool SdlPads::Handle(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, out); return true;
        case SDL_CONTROLLERDEVICEREMAPPED: return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads.find(event.cbutton.which);
            const std::string key = SdlPadButtonName(event.cbutton.button);
            if (it == pads.end() || key.empty()) return true;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            // Only changes pass: a second down finds the key already in `held`, and an up without
            // a recorded down erases nothing, so neither gives an event.
            if (down ? !it->second.held.insert(key).second : it->second.held.erase(key) == 0) return true;
            out.push_back(PadKeyEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads.find(event.caxis.which);
            if (it == pads.end()) return true;
            Pad& pad = it->second;
            // Scales SDL's 16-bit axis to about -1..1: 32767 gives 1, and 16384 gives roughly 0.5.
            const float value = float(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = value;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = -value;  // SDL's y grows downwards
            else return true;
            // An axis event carries one axis only, so the stick gets the new value together with
            // the other axis as last stored.
            for (InputEvent& e : pad.stick.Move(pad.x, pad.y)) out.push_back(std::move(e));
            return true;
        }
        // The same pads seen again through the joystick interface.
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: return true;
        default: return false;
    }
}

}  // namespace brv
