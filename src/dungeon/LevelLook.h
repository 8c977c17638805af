#pragma once
// How each level restyles a visualization's plain parts: the materials named in a level's
// look (floor, runners, ceiling, trim, pillars, walls) take its colour and texture, so the
// three altitudes look like three places. Scene data (the path master's LevelLooks).
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class MeshRenderer;

struct MaterialLook {
    std::string material;  // the mesh material's name it restyles
    bool hasColor = false;
    glm::vec4 color{1.0f};
    std::string texture;  // empty: the texture stays
};

using LevelLook = std::vector<MaterialLook>;

// A list of levels, each an object from material name to {"color": [...], "texture": "..."}.
bool ReadLevelLooks(const nlohmann::json& levels, std::vector<LevelLook>& out, std::string* why);

// Restyles `renderer` when its material is named in `look`.
void ApplyLevelLook(const LevelLook& look, MeshRenderer& renderer);

}  // namespace brv
