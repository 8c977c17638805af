#pragma once
// Hands touches, the left mouse button and shortcut keys to the interface before the game
// reads them. The topmost widget that takes input under a press wins it for the whole press
// and the press is captured, so the game never sees it: no swipe, no tap. A drag that starts
// on a widget inside a scroll panel turns into a scroll once it has moved far enough.
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>
#include <map>
#include <vector>

namespace brv {

class Input;
class Widget;

class UiInputRouter {
public:
    // `shown` in drawing order, bottom first.
    void Route(Input& input, const std::vector<Widget*>& shown);
    // The topmost widget under the point that takes input, or null.
    static Widget* HitTest(const std::vector<Widget*>& shown, glm::vec2 pixel);
    // Presses in progress (touches and the mouse).
    size_t ActivePresses() const { return captures.size(); }
    Widget* Focused() const;

    // Keyboard and pad navigation. Tab (Shift+Tab back) always moves a focus frame over the
    // widgets that take it, and Return presses the framed one; with `navigation` on (the game turns it on in its menus, dialogs and
    // pause) the arrows, the d-pad and the stick move it too, confirm (Return, the pad's A)
    // presses the framed widget and the pad's B or back button act as the Escape key. Widgets
    // under a full-screen shield are out of reach, as they are for touches. A click hides it.
    bool navigation = false;
    // A screen that reads raw keys (the controls screen waiting for a key) has them all.
    bool suspended = false;
    Widget* NavFocused() const;
    void SetNavFocus(Widget* widget);
    void SetScreenSize(glm::vec2 pixels) { screenSize = pixels; }
    // The widgets the frame may visit now, in Tab order (rows from the top, left to right).
    std::vector<Widget*> Navigables(const std::vector<Widget*>& shown) const;

private:
    struct Capture {
        Handle<Widget> target;
        glm::vec2 start{0.0f};
        bool moved = false;
    };
    bool Down(int pointer, glm::vec2 p, const std::vector<Widget*>& shown);
    void Move(int pointer, glm::vec2 p);
    void Up(int pointer, glm::vec2 p, bool ended);
    std::map<int, Capture> captures;  // by finger id; the mouse is kMouse
    void Focus(Widget* widget);
    Handle<Widget> hovered;
    Handle<Widget> focused;
    void Navigate(Input& input, const std::vector<Widget*>& shown);
    bool IsBarrier(const Widget& w) const;
    Handle<Widget> navFocused;
    glm::vec2 screenSize{0.0f};
};

}  // namespace brv
