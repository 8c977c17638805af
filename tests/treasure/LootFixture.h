#pragma once
// Loot rules in a bare scene over small test templates: tiles are made by hand (class,
// visualization fields, counters) and handed to the rules as the path master would.
#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "progression/ProgressManager.h"
#include "run/BrevarionGame.h"
#include "support/TestLoadout.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brv::testing {

using TC = TileClassification;

// A trail template: one spline per list of mapping points (tile frame).
inline nlohmann::json TrailTemplate(const std::string& name, int start, int end,
                                    const std::vector<std::vector<glm::vec3>>& splines) {
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < splines.size(); ++i) {
        nlohmann::json mapping = nlohmann::json::array();
        for (const glm::vec3& p : splines[i]) mapping.push_back({p.x, p.y, p.z});
        children.push_back({{"name", "Spline" + std::to_string(i)},
                            {"components", {{{"type", "Spline"}, {"Mapping", mapping}}}}});
    }
    return {{"name", name},
            {"components", {{{"type", "TreasureTrail"}, {"startLane", start}, {"endLane", end}}}},
            {"children", children}};
}

inline std::vector<glm::vec3> LanePoints(int lane, int count = 5) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i) out.emplace_back(float(lane - 1) * 10.0f / 3.0f, 0.0f, -8.0f + 4.0f * float(i));
    return out;
}

class LootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandomStreams(5);
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        for (const char* n : {"Coin", "GemGreen", "GemBlue", "GemRed"})
            library.Add(std::string("Test/") + n, {{"name", n}, {"components", {{{"type", "Loot"}}}}});
        library.Add("Test/Chest", {{"name", "Chest"}, {"components", {{{"type", "TreasureChest"}}}}});
        library.Add("Test/Mimic", {{"name", "Mimic"}});
        library.Add("Test/Sword", {{"name", "Sword"}});
        library.Add("Test/Shield", {{"name", "Shield"}});
        for (int lane = 0; lane < 3; ++lane) {
            const std::string n = std::to_string(lane);
            AddTrail("Lane" + n, lane, lane, {LanePoints(lane)});
            AddTrail("Split" + n, lane, lane, {LanePoints(lane), LanePoints(lane, 3)});
        }
        AddTrail("Shift01", 0, 1, {LanePoints(0)});
        AddTrail("Shift12", 1, 2, {LanePoints(1)});
        AddTrail("Shift21", 2, 1, {LanePoints(2)});
        scene.SetTemplates(&library);
    }
    void AddTrail(const std::string& name, int start, int end, const std::vector<std::vector<glm::vec3>>& splines) {
        library.Add(LootRuleManager::TrailTemplatePath(name), TrailTemplate(name, start, end, splines));
    }

    // The rules with test templates and the given authored values on top.
    LootRuleManager* MakeRules(nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json f = {{"LootPrefabs", {"Test/Coin", "Test/GemGreen", "Test/GemBlue", "Test/GemRed"}},
                            {"ChestPrefab", "Test/Chest"},
                            {"MimicPrefab", "Test/Mimic"}};
        f.update(fields);
        GameObject* o = scene.CreateObject("LootRules");
        scene.BeginBatch();
        rules = o->AddComponent<LootRuleManager>();
        std::string error;
        EXPECT_TRUE(rules->Configure(f, &error)) << error;
        scene.EndBatch();
        return rules;
    }

    // A tile after `attachTo` (or the first), with a visualization of the given trails; the
    // rules decide its loot and it becomes active, as the path master does.
    PathTile* MakeTile(PathTile* attachTo, TC cls, std::vector<std::string> trails, bool treasureRoom = false,
                       CardinalDirection orientation = CardinalDirection::North,
                       const std::function<void(TileVisualization&)>& prepare = nullptr) {
        GameObject* o = scene.CreateObject("Tile");
        PathTile* tile = o->AddComponent<PathTile>();
        tile->TileClass = cls;
        tile->TileOrientation = orientation;
        o->transform.SetPosition(attachTo ? attachTo->Position() + glm::vec3(0, 0, PathTile::TileSize) : glm::vec3(0.0f));
        GameObject* v = scene.CreateObject("Viz", o);
        v->transform.SetLocalRotation(QuatFromEulerY(tile->VisualizationRotationAngle()));
        TileVisualization* viz = v->AddComponent<TileVisualization>();
        viz->VizClass = cls;
        viz->ValidTrails = std::move(trails);
        viz->FillWithTreasure = treasureRoom;
        if (prepare) prepare(*viz);
        tile->Visualization = viz;
        tile->Spec.TotalTiles = attachTo ? attachTo->Spec.TotalTiles + 1 : 1;
        rules->UpdateTileLoot(tile, attachTo);
        tile->SetTileActive(true);
        return tile;
    }
    static glm::quat QuatFromEulerY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

    // As if the player had bought the chain up to that level.
    void SetUpgrade(UpgradeType type, int level) {
        if (!progress) progress = scene.CreateObject("Progress")->AddComponent<ProgressManager>(&progressFiles, nullptr);
        SetUpgradeLevel(*progress, type, level);
    }

    SpawnPool& LootPool() { return scene.Pools().Create(Loot::Pool); }
    // The objects beneath a tile's trail made from a template (by the template's object name).
    static int CountBeneath(const PathTile* tile, const std::string& name) {
        const TreasureTrail* trail = TrailOf(tile);
        int n = 0;
        if (trail)
            for (const GameObject* child : trail->Object().Children()) n += child->Name() == name ? 1 : 0;
        return n;
    }

    MemoryProgressFiles progressFiles;  // outlives the scene and its progress manager
    TemplateLibrary library;
    Scene scene;
    LootRuleManager* rules = nullptr;
    ProgressManager* progress = nullptr;
    TestLoadout loadout;
};

}  // namespace brv::testing
