/*
 * Runs the interface around one list of shown widgets, which Layout refills and input routing and
 * drawing then walk. RouteInput, Draw and a ResolvePresses with something to press lay out first.
 * FindShown, TopScreen and DumpLines only read what the last layout left, so a caller must have
 * laid out before asking them. The list holds plain pointers and is no owner of its widgets.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

void UiSystem::Layout(const Scene& scene, glm::ivec2 screen) { LayoutInterface(scene, screen, shown, laidOut); }

void UiSystem::RouteInput(Scene& scene, glm::ivec2 screen) {
    Layout(scene, screen);
    router.SetScreenSize(glm::vec2(screen));
    router.Route(scene.GetInput(), shown);
}

size_t UiSystem::Draw(const Scene& scene, glm::ivec2 screen, UiDrawList& out) {
    out.Clear();
    UiFont& font = UiFont::Default();
    // The font gets its chance to clear before layout and batching, so that it does not happen
    // between two widgets of the same draw list.
    font.ClearIfFull();
    Layout(scene, screen);
    UiBatcher batcher(out, SpriteAtlas::Default(), font);
    for (const Widget* w : shown) {
        batcher.Begin(*w);
        w->Draw(batcher);
    }
    // The focus frame of keyboard and pad navigation, over everything.
    if (const Widget* f = router.NavFocused()) {
        batcher.BeginTop();
        // The frame is 4 virtual units thick but at least 3 pixels. At 2 pixels per unit t is 8:
        // the rectangle grows by 12 on each side, and the light bars take the outer 8 of that,
        // leaving a gap of 4 around the widget.
        const float t = std::max(3.0f, f->placement.unitPixels * 4.0f);
        UiRect r = f->placement.rect;
        r.min -= glm::vec2(t * 1.5f);
        r.size += glm::vec2(t * 3.0f);
        // The bars lie inside the edges of `box`, so its outer size is the frame's outer size.
        auto frame = [&](const UiRect& box, float w, glm::vec4 colour) {
            batcher.Sprite("white", {box.min, {box.size.x, w}}, colour, 1.0f);
            batcher.Sprite("white", {{box.min.x, box.min.y + box.size.y - w}, {box.size.x, w}}, colour, 1.0f);
            batcher.Sprite("white", {box.min, {w, box.size.y}}, colour, 1.0f);
            batcher.Sprite("white", {{box.min.x + box.size.x - w, box.min.y}, {w, box.size.y}}, colour, 1.0f);
        };
        // A dark rim outside the light one, so it shows on light and dark widgets alike.
        frame({r.min - glm::vec2(t * 0.5f), r.size + glm::vec2(t)}, t * 0.5f, {0.0f, 0.0f, 0.0f, 0.85f});
        frame(r, t, {1.0f, 0.92f, 0.35f, 1.0f});
    }
    return batcher.GlyphCount();
}

std::string UiSystem::PathOf(const GameObject& object) {
    std::string path = object.Name();
    // Walks up from the object, putting each parent in front: "Play", then "Panel/Play", then
    // "Menu/Panel/Play".
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

Widget* UiSystem::FindShown(const Scene& scene, std::string_view path) const {
    const GameObject* object = scene.Find(path);
    Widget* w = object ? object->GetComponent<Widget>() : nullptr;
    // The flag dates from the last layout, so an object that exists but was not laid out as shown
    // counts as not found.
    return w && w->placement.shown ? w : nullptr;
}

// All or nothing: `events` is replaced only when every press has found its widget. At the first
// that has not, the clicks resolved so far are dropped, the presses are taken out of `events`, and
// its other events stay as they were.
bool UiSystem::ResolvePresses(const Scene& scene, glm::ivec2 screen, std::vector<InputEvent>& events,
                              const std::string& scriptName, std::string* error) {
    bool any = false;
    for (const InputEvent& e : events) any = any || e.kind == InputEvent::Kind::Press;
    if (!any) return true;
    Layout(scene, screen);
    std::vector<InputEvent> resolved;
    for (const InputEvent& e : events) {
        if (e.kind != InputEvent::Kind::Press) {
            resolved.push_back(e);
            continue;
        }
        const Widget* w = FindShown(scene, e.key);
        if (!w) {
            if (error)
                *error = (scriptName.empty() ? std::string("input script") : scriptName) + ":" +
                         std::to_string(e.scriptLine) + ": there is no shown widget '" + e.key + "' to press";
            // Nothing unresolved goes on to the frame (or into a recording).
            std::erase_if(events, [](const InputEvent& x) { return x.kind == InputEvent::Kind::Press; });
            return false;
        }
        // The normal route: the mouse goes there, presses and lets go (the release lands next frame).
        InputEvent click;
        click.position = w->placement.rect.Centre();
        // The three events take the place of the press in the list, so its order among the other
        // events is kept.
        for (InputEvent::Kind kind : {InputEvent::Kind::MouseMove, InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
            click.kind = kind;
            resolved.push_back(click);
        }
    }
    events = std::move(resolved);
    return true;
}

std::string UiSystem::TopScreen() const {
    // Walks backwards because the list is bottom first. A widget may have been retired since the
    // layout that listed it, hence the check.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (!(*it)->IsRetired() && !(*it)->screen.empty()) return (*it)->screen;
    return "None";
}

std::vector<std::string> UiSystem::DumpLines() const {
    // Rounds to hundredths in double, so 12.3456 gives 12.35. Rounding as a float and widening
    // afterwards would print a long tail of digits in the JSON.
    auto round = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
    std::vector<std::string> lines;
    for (const Widget* w : shown) {
        if (w->IsRetired()) continue;
        const UiRect& r = w->placement.rect;
        nlohmann::json line;
        line["path"] = PathOf(w->Object());
        line["kind"] = std::string(w->Kind());
        line["text"] = w->Text();
        line["rect"] = {round(r.min.x), round(r.min.y), round(r.size.x), round(r.size.y)};
        line["enabled"] = w->interactable;
        // Written only for the focused widget, so a reader must take a missing key as false.
        if (w == router.NavFocused()) line["focused"] = true;
        lines.push_back(line.dump());
    }
    return lines;
}

}  // namespace brv
