#include "engine/ui/UiInputRouter.h"

#include "engine/input/Input.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/Widget.h"

namespace brv {
namespace {
constexpr int kMouse = -1000;
constexpr float kDragPixels = 12.0f;

bool Over(const Widget& w, glm::vec2 p) {
    const UiPlacement& at = w.placement;
    return at.shown && at.rect.Contains(p) && (at.clipId < 0 || at.clip.Contains(p));
}
}  // namespace

Widget* UiInputRouter::HitTest(const std::vector<Widget*>& shown, glm::vec2 p) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Widget* w = *it;
        if (!w->IsRetired() && w->TakesInput() && Over(*w, p)) return w;
    }
    return nullptr;
}

Widget* UiInputRouter::Focused() const { return focused.Get(); }

void UiInputRouter::Focus(Widget* widget) {
    Widget* before = focused.Get();
    if (before == widget) return;
    if (before) before->FocusChanged(false);
    focused = widget;
    if (widget) widget->FocusChanged(true);
}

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
    if (!c.moved && glm::distance(p, c.start) > kDragPixels) {
        c.moved = true;
        // The scroll panel behind takes over a drag that began on something inside it.
        UiScrollPanel* scroller = w->placement.scroller;
        if (scroller && !dynamic_cast<UiScrollPanel*>(w) && scroller->interactable && !scroller->IsRetired()) {
            if (w->interactable) w->PointerCancel();
            c.target = scroller;
            w = scroller;
            w->PointerDown(c.start);
        }
    }
    if (w->interactable) w->PointerMove(p);
}

void UiInputRouter::Up(int pointer, glm::vec2 p, bool ended) {
    auto it = captures.find(pointer);
    if (it == captures.end()) return;
    Widget* w = it->second.target.Get();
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
    if (input.RawMouseButtonDown(0)) {
        if (Down(kMouse, mouse, shown)) input.CaptureMouseButton(0);
    } else if (captures.count(kMouse)) {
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
    if (auto c = captures.find(kMouse); c != captures.end()) over = c->second.target.Get() == over ? over : nullptr;
    if (Widget* before = hovered.Get(); before && before != over) before->hovered = false;
    hovered = over;
    if (over) over->hovered = over->interactable;

    // The focused widget types with the keys before anyone else reads them.
    if (Widget* f = focused.Get()) {
        if (!f->placement.shown || !f->interactable || !f->TakeKeys(input)) Focus(nullptr);
    }

    // Shortcut keys go to the topmost widget that answers them; nothing under a click shield hears.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Widget* w = *it;
        if (w->IsRetired()) continue;
        const std::string_view key = w->Shortcut();
        if (!key.empty() && w->interactable && input.GetKeyDown(key)) {
            input.ConsumeKeyDown(key);
            w->ShortcutPressed();
        }
        if (dynamic_cast<UiClickShield*>(w)) break;
    }
}

}  // namespace brv
