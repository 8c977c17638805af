/*
 * Reads the per-level looks out of scene data and paints them onto mesh materials matched by name.
 * Reading is all or nothing: the list is built aside and handed over only after every level has
 * parsed, so a refused list leaves `out` as it was.
 */
#include "dungeon/LevelLook.h"

#include "engine/render/RenderComponents.h"
#include "engine/templates/FieldReader.h"

#include <nlohmann/json.hpp>

namespace brv {

bool ReadLevelLooks(const nlohmann::json& levels, std::vector<LevelLook>& out, std::string* why) {
    auto fail = [why](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    if (!levels.is_array()) return fail("a list of levels, each naming materials and their looks");
    std::vector<LevelLook> read;
    for (const nlohmann::json& level : levels) {
        if (!level.is_object()) return fail("each level is an object from material name to look");
        LevelLook look;
        for (const auto& [name, fields] : level.items()) {
            if (!fields.is_object()) return fail(name + ": a look is an object with color and texture");
            MaterialLook m;
            m.material = name;
            std::string error;
            FieldReader r(fields, &error);
            // Presence is kept apart from the value, because white is both the default and a
            // colour a look may ask for.
            m.hasColor = r.Find("color") != nullptr;
            r.Color("color", m.color);
            r.String("texture", m.texture);
            if (!r.Ok()) return fail(name + ": " + error);
            look.push_back(std::move(m));
        }
        read.push_back(std::move(look));
    }
    out = std::move(read);
    return true;
}

void ApplyLevelLook(const LevelLook& look, MeshRenderer& renderer) {
    Material& material = renderer.material;
    if (material.name.empty()) return;
    for (const MaterialLook& m : look) {
        if (m.material != material.name) continue;
        // Only red, green and blue change; the material keeps its own alpha, so restyling never
        // alters how see-through it is.
        if (m.hasColor) material.color = glm::vec4(glm::vec3(m.color), material.color.a);
        if (!m.texture.empty()) material.texture = m.texture;
        return;
    }
}

}  // namespace brv
