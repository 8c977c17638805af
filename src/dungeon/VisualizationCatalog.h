#pragma once
// Every visualization template of the scene data, found by name in the folder
// "Prefabs/Dungeons/Terrain/", with its authored fields read once at start-up.
#include "dungeon/VisualizationData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brv {

class TemplateLibrary;

class VisualizationCatalog {
public:
    static constexpr const char* Folder = "Prefabs/Dungeons/Terrain/";

    // Reads every template under the folder; false with the reasons for templates that lack
    // a TileVisualization or carry bad fields (the good ones are kept).
    bool Load(const TemplateLibrary& library, std::string* error);
    void Add(VisualizationTemplate viz);  // tests and tools

    const VisualizationTemplate* Find(const std::string& name) const;
    size_t Count() const { return byName.size(); }
    std::vector<const VisualizationTemplate*> All() const;

private:
    std::map<std::string, std::unique_ptr<VisualizationTemplate>> byName;
};

}  // namespace brv
