/*
 * Turns one frame of raw input into calls on widgets. Route handles touches first, then the mouse
 * press, wheel and hover, then typing, frame navigation and shortcuts, and consumes or captures
 * what the interface used. A press is bound to its target in `captures` from Down until Up, so
 * later moves reach that widget wherever the pointer goes. Typing focus, hover and the navigation
 * frame are separate handles, read again at each use because a widget may be gone by then.
 */
#include "engine/ui/UiInputRouter.h"

#include "engine/input/Input.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brv {
namespace {
// The mouse shares the `captures` map with touches, so this key must never equal a finger id.
constexpr int kMouse = -1000;
constexpr float kDragPixels = 12.0f;

glm::vec2 NavCentreOf(const Widget& w) { return w.placement.rect.min + w.placement.rect.size * 0.5f; }

// A negative clipId means no scroll panel clips the widget; otherwise the part scrolled out of
// view must not react.
bool Over(const Widget& w, glm::vec2 p) {
    const UiPlacement& at = w.placement;
    return at.shown && at.rect.Contains(p) && (at.clipId < 0 || at.clip.Contains(p));
}
}  // namespace

// Walks from the end because the last drawn lies on top. `interactable` is not asked here, so a
// disabled widget still stops a press from reaching what is behind it.
Widget* UiInputRouter::HitTest(const std::vector<Widget*>& shown, glm::vec2 p) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Widget* w = *it;
        if (!w->IsRetired() && w->TakesInput() && Over(*w, p)) return w;
    }
    return nullptr;
}

Widget* UiInputRouter::Focused() const { return focused.Get(); }

// The old widget hears of its loss before the new one hears of its gain, and focusing the same
// widget again notifies nobody.
void UiInputRouter::Focus(Widget* widget) {
    Widget* before = focused.Get();
    if (before == widget) return;
    if (before) before->FocusChanged(false);
    focused = widget;
    if (widget) widget->FocusChanged(true);
}

// Returns whether the press belongs to the interface. That is true for a disabled widget too: it
// gets no PointerDown, but Route still captures the press.
bool UiInputRouter::Down(int pointer, glm::vec2 p, const std::vector<Widget*>& shown) {
    Widget* w = HitTest(shown, p);
    // A press anywhere else ends typing.
    Focus(w && w->Focusable() && w->interactable ? w : nullptr);
    if (!w) return false;
    captures[pointer] = {w, p, false};
    if (w->interactable) w->PointerDown(p);
    return true;
}

void UiInputRouter::Move(int pointer, glm::vec2 p) {
    auto it = captures.find(pointer);
    if (it == captures.end()) return;
    Capture& c = it->second;
    Widget* w = c.target.Get();
    if (!w) return;
    // `moved` is set once per press, so the hand-over to a scroll panel is decided only at the
    // moment the threshold is crossed.
    if (!c.moved && glm::distance(p, c.start) > kDragPixels) {
        c.moved = true;
        // The scroll panel behind takes over a drag that began on something inside it.
        UiScrollPanel* scroller = w->placement.scroller;
        if (scroller && !dynamic_cast<UiScrollPanel*>(w) && scroller->interactable && !scroller->IsRetired()) {
            // Cancelled rather than released, so the widget does not take the drag for a click.
            if (w->interactable) w->PointerCancel();
            c.target = scroller;
            w = scroller;
            // The panel gets the original start point, and the PointerMove below follows in the
            // same call, so the distance already dragged is not lost.
            w->PointerDown(c.start);
        }
    }
    if (w->interactable) w->PointerMove(p);
}

void UiInputRouter::Up(int pointer, glm::vec2 p, bool ended) {
    auto it = captures.find(pointer);
    if (it == captures.end()) return;
    Widget* w = it->second.target.Get();
    // The target is read before this because erasing ends the entry's life; the press is also no
    // longer counted when the widget's handler runs.
    captures.erase(it);
    if (!w || !w->interactable) return;
    if (ended) w->PointerUp(p, Over(*w, p));
    else w->PointerCancel();
}

void UiInputRouter::Route(Input& input, const std::vector<Widget*>& shown) {
    for (const Touch& t : input.AllTouches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                if (Down(t.fingerId, t.position, shown)) input.CaptureTouch(t.fingerId);
                break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: Up(t.fingerId, t.position, t.phase == TouchPhase::Ended); break;
            case TouchPhase::Stationary: break;
        }
    }
    const glm::vec2 mouse = input.MousePosition();
    if (input.RawMouseButtonDown(0) || !input.AllTouches().empty()) navFocused = nullptr;  // pointing instead
    if (input.RawMouseButtonDown(0)) {
        if (Down(kMouse, mouse, shown)) input.CaptureMouseButton(0);
    } else if (captures.count(kMouse)) {
        // A button that is simply not held also ends the press, so a missed release event cannot
        // leave the capture behind.
        if (input.RawMouseButtonUp(0) || !input.RawMouseButton(0)) Up(kMouse, mouse, true);
        else Move(kMouse, mouse);
    }

    // The wheel scrolls the scroll panel under the mouse, whatever inside it is under it.
    if (const int notches = input.MouseWheel(); notches != 0) {
        Widget* w = HitTest(shown, mouse);
        UiScrollPanel* scroller = dynamic_cast<UiScrollPanel*>(w);
        if (w && !scroller) scroller = w->placement.scroller;
        if (scroller && scroller->interactable && !scroller->IsRetired()) scroller->Wheel(notches);
    }

    // Hover follows the mouse, and stays on a widget that holds the mouse's press.
    Widget* over = input.MouseSeen() ? HitTest(shown, mouse) : nullptr;
    // While the mouse holds a press, only its own target can be hovered, and only with the mouse
    // over it; dragging across other widgets does not light them up.
    if (auto c = captures.find(kMouse); c != captures.end()) over = c->second.target.Get() == over ? over : nullptr;
    if (Widget* before = hovered.Get(); before && before != over) before->hovered = false;
    hovered = over;
    if (over) over->hovered = over->interactable;

    // The focused widget types with the keys before anyone else reads them.
    if (Widget* f = focused.Get()) {
        // Typing also ends when the widget is hidden, disabled or refuses the keys by returning
        // false.
        if (!f->placement.shown || !f->interactable || !f->TakeKeys(input)) Focus(nullptr);
    }

    Navigate(input, shown);

    // Shortcut keys go to the topmost widget that answers them; nothing under a click shield hears.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Widget* w = *it;
        if (w->IsRetired()) continue;
        const std::string_view key = w->Shortcut();
        if (!key.empty() && w->interactable && input.GetKeyDown(key)) {
            // Consumed before the handler runs, so widgets further down the loop do not answer the
            // same key press.
            input.ConsumeKeyDown(key);
            w->ShortcutPressed();
        }
        // Tested after the shield's own shortcut, so the shield and what lies above it can still
        // answer.
        if (dynamic_cast<UiClickShield*>(w)) break;
    }
}

// A handle to a retired or hidden widget reads as null here, so callers need no check of their
// own.
Widget* UiInputRouter::NavFocused() const {
    Widget* w = navFocused.Get();
    return w && !w->IsRetired() && w->placement.shown ? w : nullptr;
}

void UiInputRouter::SetNavFocus(Widget* widget) { navFocused = widget; }

// On a 1000 by 500 screen the limit is 400000 square pixels: a 900 by 450 panel (405000) is a
// barrier, an 800 by 480 one (384000) is not. Until SetScreenSize has given a width, only click
// shields count.
bool UiInputRouter::IsBarrier(const Widget& w) const {
    if (dynamic_cast<const UiClickShield*>(&w)) return true;
    // A panel that takes the touches over (nearly) the whole screen is a modal's shade.
    if (!w.blocksInput || w.Navigable() || screenSize.x <= 0.0f) return false;
    const glm::vec2 covered = w.placement.rect.size;
    return covered.x * covered.y >= 0.8f * screenSize.x * screenSize.y;
}

std::vector<Widget*> UiInputRouter::Navigables(const std::vector<Widget*>& shown) const {
    std::vector<Widget*> found;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Widget* w = *it;
        if (w->IsRetired()) continue;
        // Inside a scroll panel the widget's centre decides: one that is partly scrolled out can
        // be visited while its centre is in view.
        if (w->Navigable() && w->interactable && w->placement.shown && w->placement.rect.size.x > 0.0f &&
            (w->placement.clipId < 0 || w->placement.clip.Contains(NavCentreOf(*w))))
            found.push_back(w);
        // Checked after the widget itself was considered, so what was collected from above the
        // barrier stays reachable.
        if (IsBarrier(*w)) break;
    }
    // Rows from the top (a few pixels apart count as one row), then left to right.
    std::stable_sort(found.begin(), found.end(), [](const Widget* a, const Widget* b) {
        const glm::vec2 ca = NavCentreOf(*a), cb = NavCentreOf(*b);
        if (std::fabs(ca.y - cb.y) > 8.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return found;
}

// Keys are consumed only on the paths that use them, so the rest stay available to shortcuts and
// the game.
void UiInputRouter::Navigate(Input& input, const std::vector<Widget*>& shown) {
    auto down = [&](std::initializer_list<std::string_view> keys) {
        for (std::string_view k : keys)
            if (input.GetKeyDown(k)) return true;
        return false;
    };
    auto consume = [&](std::initializer_list<std::string_view> keys) {
        for (std::string_view k : keys) input.ConsumeKeyDown(k);
    };
    if (suspended) return;
    const bool tab = down({"Tab"});
    // Without navigation only Tab brings the frame, and only confirm uses it then (the arrows
    // stay the game's).
    if (!tab && !navigation && !NavFocused()) return;
    if (focused.Get()) return;  // a text field being typed in keeps its keys
    const std::vector<Widget*> candidates = Navigables(shown);
    Widget* current = NavFocused();
    // A framed widget that is now behind a barrier, disabled or scrolled away loses the frame.
    if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) current = nullptr;
    navFocused = current;
    if (candidates.empty()) return;

    if (tab) {
        input.ConsumeKeyDown("Tab");
        const bool back = input.GetKey("LeftShift") || input.GetKey("RightShift");
        const auto at = std::find(candidates.begin(), candidates.end(), current);
        const long n = long(candidates.size());
        // Wraps at both ends: with three candidates, Tab from index 2 gives 3, then 0, and
        // Shift+Tab from 0 gives -1, then 2. The extra + n is needed because % keeps the sign in
        // C++. With no frame yet, it starts at the first or, going back, the last.
        long i = at == candidates.end() ? (back ? n - 1 : 0) : (at - candidates.begin()) + (back ? -1 : 1);
        navFocused = candidates[size_t(((i % n) + n) % n)];
        return;
    }
    if (!navigation) {
        if (current && down({"Return"})) {
            input.ConsumeKeyDown("Return");
            current->NavigateConfirm();
        }
        return;
    }
    // Route runs its shortcut loop after Navigate, so a widget whose shortcut is Escape can answer
    // in this same frame.
    if (down({"PadB", "PadBack"})) input.PressKeyThisFrame("Escape");

    glm::vec2 direction(0.0f);
    if (down({"Up", "PadDpadUp", "PadStickUp"})) direction = {0, 1}, consume({"Up", "PadDpadUp", "PadStickUp"});
    else if (down({"Down", "PadDpadDown", "PadStickDown"}))
        direction = {0, -1}, consume({"Down", "PadDpadDown", "PadStickDown"});
    else if (down({"Left", "PadDpadLeft", "PadStickLeft"})) direction = {-1, 0};
    else if (down({"Right", "PadDpadRight", "PadStickRight"})) direction = {1, 0};
    if (direction != glm::vec2(0.0f)) {
        const std::initializer_list<std::string_view> sideways = {"Left",         "Right",        "PadDpadLeft",
                                                                  "PadDpadRight", "PadStickLeft", "PadStickRight"};
        if (!current) {
            navFocused = candidates.front();  // the first press only shows where the frame is
            consume(sideways);
            return;
        }
        // The framed widget may use a sideways press itself; returning true keeps the frame where
        // it is.
        if (direction.x != 0.0f && current->NavigateSideways(int(direction.x))) {
            consume(sideways);
            return;
        }
        consume(sideways);
        // The nearest widget that way, straight ahead counting more than off to the side.
        const glm::vec2 from = NavCentreOf(*current);
        Widget* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (Widget* w : candidates) {
            if (w == current) continue;
            const glm::vec2 d = NavCentreOf(*w) - from;
            // `ahead` is the distance along the pressed direction, and `aside` the distance across
            // it. Pressing right, a widget at (100, 0) scores 100 and one at (60, 30) scores 60 +
            // 2 * 30 = 120, so the first wins though the second is closer. Widgets level with or
            // behind the current one are skipped.
            const float ahead = glm::dot(d, direction);
            if (ahead <= 1.0f) continue;
            const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
            const float score = ahead + 2.0f * aside;
            if (score < bestScore) bestScore = score, best = w;
        }
        // With nothing that way the frame stays put, though the press has been consumed.
        if (best) navFocused = best;
        return;
    }
    if (down({"Return", "PadA"}) && current) {
        consume({"Return", "PadA"});
        current->NavigateConfirm();
    }
}

}  // namespace brv
