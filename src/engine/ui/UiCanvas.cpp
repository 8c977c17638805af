/*
 * Keeps the list of canvases that have awoken and works out the pixels per virtual unit for each.
 * Awake adds a canvas, the destructor removes it, and All returns the list itself. Configure reads
 * the fields that ScaleFor uses.
 */
#include "engine/ui/UiCanvas.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace brv {
namespace {
// Created on first use, so it does not depend on the order in which static objects are set up.
std::vector<UiCanvas*>& Registry() {
    static std::vector<UiCanvas*> canvases;
    return canvases;
}
}  // namespace

// Listed once on a scene object (its scene is known from then on), until it is gone.
void UiCanvas::Awake() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
UiCanvas::~UiCanvas() { std::erase(Registry(), this); }
const std::vector<UiCanvas*>& UiCanvas::All() { return Registry(); }

float UiCanvas::ScaleFor(glm::ivec2 screen) const {
    const glm::vec2 s = glm::max(glm::vec2(screen), glm::vec2(1.0f));
    const glm::vec2 ref = glm::max(referenceSize, glm::vec2(1.0f));
    const float factor = followsInterfaceScale ? InterfaceScale : 1.0f;
    if (scaleMode == ScaleMode::ShorterSide) return factor * std::min(s.x, s.y) / std::min(ref.x, ref.y);
    // Blending the logarithms keeps a doubling of either side an equal step.
    const float m = std::clamp(match, 0.0f, 1.0f);
    // At match 0.5, a 2560 by 720 window against 1280 by 720 gives 2^(1 * 0.5 + 0 * 0.5), about
    // 1.41.
    return factor * std::exp2(std::log2(s.x / ref.x) * (1.0f - m) + std::log2(s.y / ref.y) * m);
}

bool UiCanvas::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    ReadVec2(r, "referenceSize", referenceSize);
    int mode = int(scaleMode);
    // The names must stay in the order of the enum, since the index is cast to it.
    ReadChoice(r, "scaleMode", mode, {"shorterSide", "match"});
    scaleMode = ScaleMode(mode);
    r.Float("match", match);
    r.Int("sortOrder", sortOrder);
    r.Bool("followsInterfaceScale", followsInterfaceScale);
    r.Require(referenceSize.x > 0 && referenceSize.y > 0, "referenceSize must be positive");
    if (!r.Ok()) return false;
    return OnlyKnownFields(fields, {"referenceSize", "scaleMode", "match", "sortOrder", "followsInterfaceScale"}, error);
}

}  // namespace brv
