#pragma once
// The per-frame input state: what is held, what went down or up this frame, and the touches.
// The frame loop feeds it the raw events of the window or of a script.
#include "engine/input/InputState.h"

#include <set>
#include <string_view>
#include <vector>

namespace brv {

class Input {
public:
    void BeginFrame(const std::vector<InputEvent>& events);

    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;  // pressed this frame
    bool GetKeyUp(std::string_view key) const;    // released this frame
    bool AnyKeyDown() const;
    // The keys (and pad buttons) that went down this frame, by name.
    const std::set<std::string, std::less<>>& KeysDown() const { return keysDown; }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return mousePosition; }
    // Notches the mouse wheel turned this frame, up (away from the player) above 0.
    int MouseWheel() const { return mouseWheel; }
    // Whether a mouse has said where it is yet (a phone has none, and nothing is under it).
    bool MouseSeen() const { return mouseSeen; }

    // Touches the interface has not taken.
    int TouchCount() const { return int(touches.size()); }
    const Touch& GetTouch(int index) const { return touches[size_t(index)]; }
    const std::vector<Touch>& Touches() const { return touches; }

    // Marks a key as handled so later readers in the same frame see no press (dialogs take
    // the back key this way).
    void ConsumeKeyDown(std::string_view key);
    // Reports a key as pressed for the rest of this frame (a pad's back button is the Escape
    // key in the menus); it is not held.
    void PressKeyThisFrame(std::string_view key);

    // The interface takes a touch or a mouse button that lands on it: from then until it ends,
    // the getters above no longer report it, so the game never sees that press. The interface
    // itself reads everything through the raw getters.
    void CaptureTouch(int32_t fingerId);
    void CaptureMouseButton(int button);
    const std::vector<Touch>& AllTouches() const { return allTouches; }
    bool RawMouseButton(int button) const { return mouseHeld.count(button) > 0; }
    bool RawMouseButtonDown(int button) const { return mouseDown.count(button) > 0; }
    bool RawMouseButtonUp(int button) const { return mouseUp.count(button) > 0; }

private:
    std::set<std::string, std::less<>> keysHeld, keysDown, keysUp;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    glm::vec2 mousePosition{0.0f};
    void RefreshVisibleTouches();

    std::vector<Touch> allTouches;
    std::vector<Touch> touches;  // allTouches without the captured ones
    std::set<int32_t> capturedTouches;
    std::set<int> capturedMouse;
    std::vector<InputEvent> deferred;
    bool mouseMovedThisFrame = false;
    int mouseWheel = 0;
    bool mouseSeen = false;
};

}  // namespace brv
