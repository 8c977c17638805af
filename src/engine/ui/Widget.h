#pragma once
// A piece of the interface: a component on a scene object under a UiCanvas, with a rectangle
// placed by anchors in the canvas's virtual units. The anchors are fractions of the parent's
// rectangle (0,0 bottom left, 1,1 top right); `size` adds to the span between them (so with
// stretched anchors it is a margin), `position` moves the pivot from its anchored place, and
// `scale` grows the widget and its children about the pivot.
//
// Drawing goes in layers: a widget draws in its parent's layer plus its own `layer`, and in
// each layer the text draws over the sprites, so a panel that must cover another's text takes
// a higher layer. Later siblings draw over earlier ones.
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class FieldReader;
class Input;
class UiBatcher;
class UiScrollPanel;

// Where the layout put a widget this frame (screen pixels), and how it draws.
struct UiPlacement {
    UiRect rect;
    float unitPixels = 1.0f;  // screen pixels per virtual unit, scales included
    float alpha = 1.0f;       // with the parents' alphas
    int layer = 0;
    int clipId = -1;          // the scroll panel clipping it, -1 for none
    UiRect clip;
    bool shown = false;
    UiScrollPanel* scroller = nullptr;  // the nearest scroll panel above it
};

class Widget : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 40.0f};
    glm::vec2 scale{1.0f};
    glm::vec4 color{1.0f};
    float alpha = 1.0f;
    int layer = 0;
    bool interactable = true;
    // Takes the touches and clicks that land on it, so nothing behind it sees them.
    bool blocksInput = false;
    // Shrinks (never grows) to fit inside its parent, a fixed-size panel on a narrow or small
    // screen, or under a large interface size.
    bool fitParent = false;
    // The name of the screen this widget is (menus, the store ...), for status reports.
    std::string screen;

    UiPlacement placement;

    // Anchors and pivot together by name: "bottomLeft", "bottom", "bottomRight", "left",
    // "center", "right", "topLeft", "top", "topRight", "stretch", "stretchTop",
    // "stretchBottom", "stretchLeft", "stretchRight". False for an unknown name.
    bool SetAnchor(std::string_view preset);

    virtual std::string_view Kind() const = 0;
    virtual std::string Text() const { return {}; }
    virtual bool TakesInput() const { return blocksInput; }
    // Its size in virtual units before anchors stretch it (labels measure their text).
    virtual glm::vec2 LayoutSize() const { return size; }
    virtual void Draw(UiBatcher& /*batcher*/) const {}

    // Pointer traffic from the input router; only for widgets that take input and are
    // interactable.
    virtual void PointerDown(glm::vec2 /*pixel*/) {}
    virtual void PointerMove(glm::vec2 /*pixel*/) {}
    virtual void PointerUp(glm::vec2 /*pixel*/, bool /*over*/) {}
    virtual void PointerCancel() {}
    // Widgets that take the keyboard once pressed (text inputs): the router keeps one focused
    // and hands it the frame's keys first.
    virtual bool Focusable() const { return false; }
    virtual void FocusChanged(bool /*focused*/) {}
    // Reads (and consumes) the keys it types with; false when it lets the focus go.
    virtual bool TakeKeys(Input& /*input*/) { return false; }
    // Keyboard and pad navigation: whether the focus frame may rest on it, what confirm does
    // there, and what left and right do (a slider steps; false when it has no use for them).
    virtual bool Navigable() const { return false; }
    virtual void NavigateConfirm() {}
    virtual bool NavigateSideways(int /*direction*/) { return false; }
    // A key this widget answers to (a button's shortcut), empty for none.
    virtual std::string_view Shortcut() const { return {}; }
    virtual void ShortcutPressed() {}
    bool hovered = false;
    bool pressed = false;

    // Its colour with the parents' alphas, as it draws.
    glm::vec4 DrawColor(glm::vec4 tint = glm::vec4(1.0f)) const;

    bool Configure(const nlohmann::json& fields, std::string* error) final;

protected:
    // The kind's own fields; the keys it reads go in `keys` so the rest can be refused.
    virtual void ReadFields(FieldReader& /*reader*/, std::vector<const char*>& /*keys*/) {}
    bool blocksInputSet = false;  // authored, rather than the kind's default
};

}  // namespace brv
