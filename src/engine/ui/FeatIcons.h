#pragma once
// The feats' icons, drawn into the interface atlas in colour: one medal per achievement
// ("Feats/feat_1" to "Feats/feat_42"), the twelve treasures of the vault by their sprite names,
// the record banners' "best_distance" and "best_score", and the treasure fanfare's "spotlight",
// "glow" and "burst" (white, for tinting).
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace brv {

// The colour (r, g, b, alpha) at a point relative to the icon's centre, in pixels, y up.
using IconPaint = std::function<glm::vec4(glm::vec2)>;
using IconSink = std::function<void(const std::string& name, glm::ivec2 size, const IconPaint& paint)>;

void DrawFeatIcons(const IconSink& add);

}  // namespace brv
