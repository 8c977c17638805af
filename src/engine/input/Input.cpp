#include "engine/input/Input.h"

#include <algorithm>

namespace brv {

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    keysDown.clear();
    keysUp.clear();
    mouseDown.clear();
    mouseUp.clear();
    // Touches that ended last frame are gone (and so are their captures); the rest stand
    // still until they move.
    for (const Touch& t : allTouches)
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) capturedTouches.erase(t.fingerId);
    allTouches.erase(std::remove_if(allTouches.begin(), allTouches.end(),
                                    [](const Touch& t) {
                                        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                    }),
                     allTouches.end());
    for (Touch& t : allTouches) t.phase = TouchPhase::Stationary;
    // A captured button stays hidden through the frame it went up in.
    for (auto it = capturedMouse.begin(); it != capturedMouse.end();)
        it = mouseHeld.count(*it) ? std::next(it) : capturedMouse.erase(it);

    auto findTouch = [this](int id) -> Touch* {
        for (Touch& t : allTouches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    // A touch that began and ended between two frames is seen as Began now and Ended next
    // frame, so nobody misses the tap (the same for a last move and its release).
    std::vector<InputEvent> all;
    all.swap(deferred);
    mouseMovedThisFrame = false;
    mouseWheel = 0;
    all.insert(all.end(), events.begin(), events.end());

    for (const InputEvent& e : all) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                if (!keysHeld.count(e.key)) keysDown.insert(e.key);
                keysHeld.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                if (keysHeld.erase(e.key)) keysUp.insert(e.key);
                break;
            case InputEvent::Kind::MouseDown:
                mousePosition = e.position;
                mouseSeen = true;
                if (!mouseHeld.count(e.button)) mouseDown.insert(e.button);
                mouseHeld.insert(e.button);
                break;
            case InputEvent::Kind::MouseUp:
                // A button that went down or moved this frame is released next frame, so readers
                // see the press and the move before the release.
                if (mouseDown.count(e.button) || mouseMovedThisFrame) {
                    deferred.push_back(e);
                    break;
                }
                mousePosition = e.position;
                if (mouseHeld.erase(e.button)) mouseUp.insert(e.button);
                break;
            case InputEvent::Kind::MouseMove:
                mousePosition = e.position;
                mouseSeen = true;
                mouseMovedThisFrame = true;
                break;
            case InputEvent::Kind::TouchDown:
                if (Touch* t = findTouch(e.fingerId)) {
                    t->phase = TouchPhase::Began;
                    t->position = e.position;
                } else {
                    allTouches.push_back({e.fingerId, TouchPhase::Began, e.position});
                }
                break;
            case InputEvent::Kind::TouchMove:
                if (Touch* t = findTouch(e.fingerId)) {
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    t->position = e.position;
                }
                break;
            case InputEvent::Kind::TouchUp:
                if (Touch* t = findTouch(e.fingerId)) {
                    // Likewise a touch that began or moved this frame ends next frame.
                    if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved) {
                        deferred.push_back(e);
                        break;
                    }
                    t->phase = TouchPhase::Ended;
                    t->position = e.position;
                }
                break;
            case InputEvent::Kind::MouseWheel:
                mousePosition = e.position;
                mouseSeen = true;
                mouseWheel += e.button;
                break;
            case InputEvent::Kind::Press: break;  // resolved to mouse events before it gets here
        }
    }
    RefreshVisibleTouches();
}

void Input::RefreshVisibleTouches() {
    touches.clear();
    for (const Touch& t : allTouches)
        if (!capturedTouches.count(t.fingerId)) touches.push_back(t);
}

void Input::CaptureTouch(int32_t fingerId) {
    capturedTouches.insert(fingerId);
    RefreshVisibleTouches();
}

void Input::CaptureMouseButton(int button) { capturedMouse.insert(button); }

bool Input::AnyKeyDown() const {
    if (!keysDown.empty()) return true;
    for (int b : mouseDown)
        if (!capturedMouse.count(b)) return true;
    return false;
}

bool Input::GetKey(std::string_view key) const { return keysHeld.count(key) > 0; }
bool Input::GetKeyDown(std::string_view key) const { return keysDown.count(key) > 0; }
bool Input::GetKeyUp(std::string_view key) const { return keysUp.count(key) > 0; }
bool Input::GetMouseButton(int button) const { return mouseHeld.count(button) > 0 && !capturedMouse.count(button); }
bool Input::GetMouseButtonDown(int button) const { return mouseDown.count(button) > 0 && !capturedMouse.count(button); }
bool Input::GetMouseButtonUp(int button) const { return mouseUp.count(button) > 0 && !capturedMouse.count(button); }

void Input::ConsumeKeyDown(std::string_view key) {
    auto it = keysDown.find(key);
    if (it != keysDown.end()) keysDown.erase(it);
}

void Input::PressKeyThisFrame(std::string_view key) { keysDown.emplace(key); }

}  // namespace brv
