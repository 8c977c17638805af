/*
 * Walks the object tree under each active canvas and gives its widgets pixel rectangles, y up. A
 * Frame carries the parent's rectangle, scale, alpha, layer and clip down, while the size of
 * scrolled content is gathered on the way back up. Walker::Children picks what to place,
 * Walker::Place computes one widget and recurses into its children. LayoutInterface first hides
 * what the last pass had shown, so a widget that is not reached stays hidden.
 */
#include "engine/ui/UiLayout.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiTable.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace brv {
namespace {
// Canvases are far apart in layers, so no widget's own layer reaches the next canvas.
constexpr int kCanvasLayers = 10000;

// Copied at each level, so a widget's changes reach its descendants but not its siblings.
// `content` is the exception: it points at a local in the scroll panel's Place call and is valid
// only during that walk.
struct Frame {
    UiRect rect;
    float unitPixels = 1.0f;
    float alpha = 1.0f;
    int layer = 0;
    int clipId = -1;
    UiRect clip;
    UiScrollPanel* scroller = nullptr;
    glm::vec2 shift{0.0f};       // the nearest scroll panel's offset, pixels
    UiRect* content = nullptr;   // what that scroll panel's children cover, unscrolled
};

struct Walker {
    std::vector<Widget*>& out;
    int nextClip = 0;

    // Hidden and destroyed children are skipped before a slot is taken, so a table closes up
    // without gaps.
    void Children(const GameObject& parent, const Frame& f) {
        const UiTable* table = parent.GetComponent<UiTable>();
        const std::vector<GameObject*> ordered = table ? table->OrderedChildren() : parent.Children();
        int slot = 0;
        UiTable::Cursor rows;
        for (GameObject* child : ordered) {
            if (!child->ActiveSelf() || child->IsDestroyed()) continue;
            Widget* w = child->GetComponent<Widget>();
            if (!w || !w->Enabled()) {
                Children(*child, f);  // plain objects group widgets without a rectangle of their own
                continue;
            }
            Place(*w, f, table, rows, table ? slot++ : 0);
        }
    }

    void Place(Widget& w, const Frame& f, const UiTable* table, UiTable::Cursor& rows, int slot) {
        glm::vec2 own = w.scale;
        // Shrinks, never enlarges: 1400 pixels in a parent 1000 wide have room for 980, so k is
        // 0.7. Both axes use the smaller factor to keep the proportions.
        if (w.fitParent && !table) {
            const glm::vec2 natural = glm::abs(((w.anchorMax - w.anchorMin) * f.rect.size + w.size * f.unitPixels) * own);
            const glm::vec2 room = f.rect.size * 0.98f;
            const float k = std::min({1.0f, natural.x > 0.0f ? room.x / natural.x : 1.0f,
                                      natural.y > 0.0f ? room.y / natural.y : 1.0f});
            if (k > 0.0f) own *= k;
        }
        // Text and children have a single unit scale, so an uneven one is averaged: (2, 1) gives
        // 1.5.
        const float ownScale = (std::abs(own.x) + std::abs(own.y)) * 0.5f;
        UiRect rect;
        UiPlacement& p = w.placement;
        // A label that wraps at its stretched width needs that width before it can measure its height.
        p.unitPixels = f.unitPixels * ownScale;
        p.rect.size.x = ((w.anchorMax.x - w.anchorMin.x) * f.rect.size.x + w.size.x * f.unitPixels) * own.x;
        if (table) {
            rect = table->CellRect(rows, slot, w.LayoutSize() * f.unitPixels * own);
        } else {
            // Equal anchors give a point, different ones a span that `size` adds to. In a parent
            // 800 wide starting at 0, with anchors and pivot 0.5, size 200 and no offset, the
            // pivot lands at 400 and the left edge at 300.
            const glm::vec2 lo = f.rect.min + w.anchorMin * f.rect.size;
            const glm::vec2 span = (w.anchorMax - w.anchorMin) * f.rect.size;
            const glm::vec2 size = (span + w.LayoutSize() * f.unitPixels) * own;
            const glm::vec2 pivot = lo + span * w.pivot + w.position * f.unitPixels;
            rect = {pivot - size * w.pivot, size};
        }
        p.rect = rect;
        p.alpha = f.alpha * w.alpha;
        p.layer = f.layer + w.layer;
        p.clipId = f.clipId;
        p.clip = f.clip;
        p.scroller = f.scroller;
        p.shown = true;
        out.push_back(&w);
        if (f.content) {
            // Taking the shift out again makes the content's extent independent of how far it is
            // scrolled.
            const UiRect unscrolled{rect.min - f.shift, rect.size};
            *f.content = f.content->Union(unscrolled);
        }

        Frame inner = f;
        inner.rect = rect;
        inner.unitPixels = p.unitPixels;
        inner.alpha = p.alpha;
        inner.layer = p.layer;
        auto* scroller = dynamic_cast<UiScrollPanel*>(&w);
        if (!scroller) {
            Children(w.Object(), inner);
            return;
        }
        // One Walker serves all canvases, so ids are unique within a layout. A nested panel clips
        // to what its outer panel still shows.
        inner.clipId = nextClip++;
        inner.clip = f.clipId >= 0 ? f.clip.Intersect(rect) : rect;
        inner.scroller = scroller;
        // With y up, a positive scroll.y moves the content up and a positive scroll.x moves it
        // left. Only the children's frame shifts; the panel's rectangle and clip stay.
        inner.shift = glm::vec2(-scroller->scroll.x, scroller->scroll.y) * p.unitPixels;
        inner.rect.min += inner.shift;
        // The content starts at the panel's top left corner.
        UiRect content{{rect.min.x, rect.Max().y}, {0.0f, 0.0f}};
        inner.content = &content;
        Children(w.Object(), inner);
        // Height is measured down from the panel's top edge, where content starts.
        scroller->contentPixels = {content.Max().x - rect.min.x, rect.Max().y - content.min.y};
        // The children are already placed, so an offset changed here shows only in the next
        // layout.
        scroller->ScrollTo(scroller->scroll);
    }
};
}  // namespace

void LayoutInterface(const Scene& scene, glm::ivec2 screen, std::vector<Widget*>& shown,
                     std::vector<Handle<Widget>>& laidOut) {
    // Handles, because a widget from the last pass may have been destroyed since; Get then gives
    // null.
    for (const Handle<Widget>& h : laidOut)
        if (Widget* w = h.Get()) w->placement.shown = false;
    shown.clear();
    std::vector<UiCanvas*> canvases;
    for (UiCanvas* c : UiCanvas::All())
        if (!c->IsRetired() && &c->GetScene() == &scene) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    Walker walker{shown};
    for (UiCanvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        Frame f;
        f.rect = {{0.0f, 0.0f}, glm::vec2(screen)};
        f.unitPixels = canvas->ScaleFor(screen);
        f.layer = canvas->sortOrder * kCanvasLayers;
        walker.Children(canvas->Object(), f);
    }
    // Stable, so equal layers keep the walk's order: parents before children, which therefore draw
    // on top.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Widget* a, const Widget* b) { return a->placement.layer < b->placement.layer; });
    laidOut.assign(shown.begin(), shown.end());
}

}  // namespace brv
