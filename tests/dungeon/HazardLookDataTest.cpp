// The shipped scene data: whatever can kill the knight wears a look role (so it gets its rim
// and a high-contrast palette reaches it), and every level restyles the same plain parts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace brv {
namespace {

// Parses with exceptions off: a file that is absent or malformed gives a discarded value, which is
// no object, so callers assert is_object() before they look inside.
nlohmann::json ReadHazardLookTemplates(const std::string& file) {
    std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Meshes at or under an object on the hazard layer (10) that wear no role; `lit` counts the rest.
void FindUnmarkedHazardMeshes(const nlohmann::json& node, bool onHazard, const std::string& path,
                              std::vector<std::string>& unmarked, int& marked) {
    // The hazard state is handed down and never cleared: a child on another layer still counts
    // when a parent is on layer 10.
    const bool hazard = onHazard || node.value("layer", -1) == 10;
    const std::string here = path + "/" + node.value("name", std::string("?"));
    for (const nlohmann::json& c : node.value("components", nlohmann::json::array())) {
        // Unlit meshes are left out of both counts, so they need no look and do not help a file to
        // pass.
        if (!hazard || c.value("type", "") != "MeshRenderer" || c.value("unlit", false)) continue;
        if (c.contains("look")) ++marked;
        else unmarked.push_back(here);
    }
    for (const nlohmann::json& kid : node.value("children", nlohmann::json::array()))
        FindUnmarkedHazardMeshes(kid, hazard, here, unmarked, marked);
}

TEST(HazardLookDataTest, EveryHazardMeshWearsARole) {
    for (const char* file : {"dungeon_terrain.json", "critters.json", "tutorial.json"}) {
        const nlohmann::json data = ReadHazardLookTemplates(file);
        ASSERT_TRUE(data.is_object()) << file;
        std::vector<std::string> unmarked;
        int marked = 0;
        for (const auto& [name, t] : data["templates"].items()) FindUnmarkedHazardMeshes(t, false, name, unmarked, marked);
        EXPECT_TRUE(unmarked.empty()) << file << ": " << unmarked.size() << " without a look, first "
                                      << (unmarked.empty() ? "" : unmarked.front());
        // Without this a file whose hazards had lost their layer would pass, since nothing would
        // be found unmarked.
        EXPECT_GT(marked, 0) << file;
    }
}

TEST(HazardLookDataTest, EachLevelRestylesTheSamePartsAndTheSceneToneMaps) {
    const nlohmann::json scene = ReadHazardLookTemplates("game_scene.json");
    ASSERT_TRUE(scene.is_object());
    const nlohmann::json* looks = nullptr;
    bool toneMapped = false;
    // Walks the whole scene with a stack of pointers into it, so both components are found at
    // whatever depth they sit. The scene must not change meanwhile.
    std::vector<const nlohmann::json*> open{&scene};
    while (!open.empty()) {
        const nlohmann::json* node = open.back();
        open.pop_back();
        if (node->is_object()) {
            if (node->value("type", "") == "PathMaster" && node->contains("LevelLooks")) looks = &(*node)["LevelLooks"];
            if (node->value("type", "") == "RenderSettings") toneMapped = node->value("toneMapping", false);
        }
        // Only objects and arrays are opened. Iterating a number or string in this library yields
        // the value itself, which would be pushed again without end.
        if (node->is_structured())
            for (const nlohmann::json& v : *node) open.push_back(&v);
    }
    EXPECT_TRUE(toneMapped);
    ASSERT_NE(looks, nullptr);
    ASSERT_EQ(looks->size(), 3u) << "High, Middle, Low";
    std::set<std::string> first;
    for (const auto& [material, look] : (*looks)[0].items()) first.insert(material);
    EXPECT_GE(first.size(), 5u);
    // Sets are compared whole, so a level fails for a material too few as well as one too many.
    // What each look contains may differ.
    for (const nlohmann::json& level : *looks) {
        std::set<std::string> names;
        for (const auto& [material, look] : level.items()) names.insert(material);
        EXPECT_EQ(names, first);
    }
}

}  // namespace
}  // namespace brv
