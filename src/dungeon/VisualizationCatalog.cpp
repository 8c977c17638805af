/*
 * Builds the by-name index of visualization templates from the template library. Load turns each
 * template under the folder into a record and passes the good ones to Add, while Find and All hand
 * out pointers that the catalog continues to own.
 */
#include "dungeon/VisualizationCatalog.h"

#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv {

bool VisualizationCatalog::Load(const TemplateLibrary& library, std::string* error) {
    bool ok = true;
    std::string reasons;
    for (const std::string& path : library.PathsUnder(Folder)) {
        const nlohmann::json* fields = library.ComponentFields(path, "TileVisualization");
        VisualizationTemplate viz;
        // The name is the path without the folder: "Prefabs/Dungeons/Terrain/A" becomes "A".
        viz.name = path.substr(std::string(Folder).size());
        viz.templatePath = path;
        std::string why;
        if (!fields) why = "no TileVisualization component";
        else if (!viz.ReadJson(*fields, &why)) {
        } else {
            Add(std::move(viz));
            continue;
        }
        // Reached only by a refused template; the loop goes on, so one message names them all.
        ok = false;
        reasons += (reasons.empty() ? "" : "; ") + path + ": " + why;
    }
    if (!ok && error) *error = reasons;
    return ok;
}

void VisualizationCatalog::Add(VisualizationTemplate viz) {
    // Copied first because viz is moved from in the next statement. Adding a name again destroys
    // the earlier record, and pointers to it become invalid.
    std::string name = viz.name;
    byName[name] = std::make_unique<VisualizationTemplate>(std::move(viz));
}

const VisualizationTemplate* VisualizationCatalog::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

std::vector<const VisualizationTemplate*> VisualizationCatalog::All() const {
    std::vector<const VisualizationTemplate*> all;
    // The map makes this name order, the same on each call.
    for (const auto& [n, v] : byName) all.push_back(v.get());
    return all;
}

}  // namespace brv
