#pragma once
// The colours that make the things a player must read stand out from the stone: one table, so
// a high-contrast setting can swap it whole. Scene data picks each mesh's role; the scene's
// look (RenderSettings) may give other colours.
#include <glm/glm.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brv {

enum class LookRole : uint8_t { Scenery = 0, Hazard = 1, Critter = 2, Pickup = 3 };
inline constexpr int kLookRoles = 4;

std::optional<LookRole> LookRoleFromName(std::string_view name);  // "scenery", "hazard", ...
std::string_view LookRoleName(LookRole role);

struct LookPalette {
    // Added at the silhouette of each role's meshes, as shown (not lit, not tone mapped).
    std::array<glm::vec3, kLookRoles> rim{glm::vec3(0.0f), glm::vec3(0.55f, 0.36f, 0.12f),
                                          glm::vec3(0.5f, 0.62f, 0.22f), glm::vec3(0.5f, 0.45f, 0.2f)};
    glm::vec3 Rim(LookRole role) const { return rim[size_t(role) < rim.size() ? size_t(role) : 0]; }
};

// How lit colour becomes the shown picture. Off: lighting adds up in the shown values, as
// plain test scenes expect; on: linear light, exposure and a filmic shoulder.
struct ToneSettings {
    bool toneMapping = false;
    float exposure = 1.0f;
};

}  // namespace brv
