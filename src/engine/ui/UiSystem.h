#pragma once
// The interface of a scene, once a frame: lays the canvases out, routes the frame's input to
// the widgets before the game reads it, and batches the shown widgets for the renderer. Also
// what the headless tools ask: widgets by name path, the topmost screen, a dump.
#include "engine/input/InputState.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiInputRouter.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class GameObject;
class Scene;
class Widget;

class UiSystem {
public:
    void Layout(const Scene& scene, glm::ivec2 screen);
    // Layout, then the input: what the interface takes, the game no longer sees.
    void RouteInput(Scene& scene, glm::ivec2 screen);
    // Layout, then the drawing; returns the number of glyphs drawn.
    size_t Draw(const Scene& scene, glm::ivec2 screen, UiDrawList& out);

    // The shown widgets of the last layout, bottom first.
    const std::vector<Widget*>& Shown() const { return shown; }
    // The shown widget at a name path from the top ("Menu/Panel/Play"), or null.
    Widget* FindShown(const Scene& scene, std::string_view path) const;
    // Turns each scripted press of a widget into a click at its centre. False with
    // "FILE:LINE: ..." when a widget pressed is not shown.
    bool ResolvePresses(const Scene& scene, glm::ivec2 screen, std::vector<InputEvent>& events,
                        const std::string& scriptName, std::string* error);
    // The `screen` of the topmost shown widget that names one, "None" when none does.
    std::string TopScreen() const;
    // One JSON object per shown widget: path, kind, text, rect [x, y, w, h] in pixels, enabled.
    std::vector<std::string> DumpLines() const;

    static std::string PathOf(const GameObject& object);
    UiInputRouter& Router() { return router; }
    const UiInputRouter& Router() const { return router; }

private:
    std::vector<Widget*> shown;
    std::vector<Handle<Widget>> laidOut;
    UiInputRouter router;
};

}  // namespace brv
