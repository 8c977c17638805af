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
    bool AnyKeyDown() const { return !keysDown.empty() || !mouseDown.empty(); }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return mousePosition; }

    int TouchCount() const { return int(touches.size()); }
    const Touch& GetTouch(int index) const { return touches[size_t(index)]; }
    const std::vector<Touch>& Touches() const { return touches; }

    // Marks a key as handled so later readers in the same frame see no press (dialogs take
    // the back key this way).
    void ConsumeKeyDown(std::string_view key);

private:
    std::set<std::string, std::less<>> keysHeld, keysDown, keysUp;
    std::set<int> mouseHeld, mouseDown, mouseUp;
    glm::vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    std::vector<InputEvent> deferred;
    bool mouseMovedThisFrame = false;
};

}  // namespace brv
