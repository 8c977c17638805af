/*
 * Reads a widget's authored JSON and works out the colour it draws with. Configure takes the
 * fields all kinds share, lets the kind read its own through ReadFields, and then refuses the keys
 * that neither has claimed. A kind must therefore add each key it reads to `keys`.
 */
#include "engine/ui/Widget.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/UiFields.h"

namespace brv {

bool Widget::SetAnchor(std::string_view preset) {
    struct Preset {
        const char* name;
        glm::vec2 min, max, pivot;
    };
    // For the single-point presets the pivot equals the anchor, so "topRight" at position 0 puts
    // the widget's top right corner on its parent's.
    static const Preset presets[] = {
        {"bottomLeft", {0, 0}, {0, 0}, {0, 0}},       {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {"bottomRight", {1, 0}, {1, 0}, {1, 0}},      {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},   {"topLeft", {0, 1}, {0, 1}, {0, 1}},
        {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},     {"topRight", {1, 1}, {1, 1}, {1, 1}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},    {"stretchTop", {0, 1}, {1, 1}, {0.5f, 1}},
        {"stretchBottom", {0, 0}, {1, 0}, {0.5f, 0}}, {"stretchLeft", {0, 0}, {0, 1}, {0, 0.5f}},
        {"stretchRight", {1, 0}, {1, 1}, {1, 0.5f}},
    };
    for (const Preset& p : presets)
        if (preset == p.name) {
            anchorMin = p.min;
            anchorMax = p.max;
            pivot = p.pivot;
            return true;
        }
    return false;
}

glm::vec4 Widget::DrawColor(glm::vec4 tint) const {
    glm::vec4 c = color * tint;
    // Alphas multiply: a colour at 0.8, a tint at 0.5 and a placement at 0.5 draw at 0.2.
    c.a *= placement.alpha;
    return c;
}

bool Widget::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    std::vector<const char*> keys = {"anchor", "anchorMin", "anchorMax", "pivot",   "position",     "size",
                                     "scale",  "color",     "alpha",     "layer",   "interactable", "blocksInput",
                                     "screen", "fitParent"};
    std::string anchor;
    r.String("anchor", anchor, "an anchor name such as \"topLeft\" or \"stretch\"");
    // The preset is applied before the explicit anchors and pivot are read, so these can override
    // parts of it: "stretch" with its own `pivot` keeps the stretched anchors.
    if (r.Ok() && !anchor.empty() && !SetAnchor(anchor)) r.Fail("anchor", "an anchor name such as \"topLeft\" or \"stretch\"");
    ReadVec2(r, "anchorMin", anchorMin);
    ReadVec2(r, "anchorMax", anchorMax);
    ReadVec2(r, "pivot", pivot);
    ReadVec2(r, "position", position);
    ReadVec2(r, "size", size);
    ReadVec2(r, "scale", scale);
    ReadColor(r, "color", color);
    r.Float("alpha", alpha);
    r.Int("layer", layer);
    r.Bool("interactable", interactable);
    // Presence is taken from the JSON itself, because an authored value equal to the default could
    // not be told apart afterwards.
    if (fields.is_object() && fields.contains("blocksInput")) blocksInputSet = true;
    r.Bool("blocksInput", blocksInput);
    r.String("screen", screen);
    r.Bool("fitParent", fitParent);
    ReadFields(r, keys);
    // A false return does not undo anything: fields such as the anchors may already have changed.
    if (!r.Ok()) return false;
    return OnlyKnownFields(fields, keys, error);
}

}  // namespace brv
