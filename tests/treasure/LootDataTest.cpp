// The authored loot data: values the rules cannot work with are refused at load with a reason,
// and the scene data's rules and trails agree with the visualizations that name them.
#include "dungeon/TileVisualization.h"
#include "support/CaseNames.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "run/BrevarionGame.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "treasure/Spline.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Tests loot configuration from two sides. In the first half, each row of bad field values goes
// through Configure on a new LootRuleManager, which must return false and write an error naming
// the field. In the second, a fixture loads the authored templates into a library and attaches it
// to a scene, where the rules and every trail named by the visualization catalog are instantiated.
// Each trail's stored spline points are then compared with a fresh remapping.
struct Refusal {
    const char* why;
    nlohmann::json fields;
    const char* mentions;  // the message names the field at fault
};

class LootDataRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(LootDataRefusalTest, IsRefusedWithAReason) {
    const Refusal& c = GetParam();
    // No template library is attached to this scene, so the refusal has to come from the field
    // values alone.
    Scene scene;
    LootRuleManager* rules = scene.CreateObject("Rules")->AddComponent<LootRuleManager>();
    std::string error;
    EXPECT_FALSE(rules->Configure(c.fields, &error)) << c.why;
    // A false result could come from some other field, so the message must also contain the
    // expected name.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.why << ": " << error;
}

// Each row sets just the fields under test. Equal ends are refused too: green from 40 to 40 has
// length zero and is reported against the Max field, while red from 900 down to 300 is reported
// against Min. The first text also forms the test name, which GoogleTest requires to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(
    Traps, LootDataRefusalTest,
    ::testing::Values(
        Refusal{"green range of no length", {{"GreenGemMinTiles", 40}, {"GreenGemMaxTiles", 40}}, "GreenGemMaxTiles"},
        Refusal{"blue range of no length", {{"BlueGemMinTiles", 100}, {"BlueGemMaxTiles", 100}}, "BlueGemMaxTiles"},
        Refusal{"red range of no length", {{"RedGemMinTiles", 0}, {"RedGemMaxTiles", 0}}, "RedGemMaxTiles"},
        Refusal{"red range backwards", {{"RedGemMinTiles", 900}, {"RedGemMaxTiles", 300}}, "RedGemMinTiles"},
        Refusal{"mimic divisor zero", {{"MimicMaxTiles", 0}}, "MimicMaxTiles"},
        Refusal{"chest divisor zero", {{"ChestMaxTiles", 0}}, "ChestMaxTiles"},
        Refusal{"chest divisor negative", {{"ChestMaxTiles", -5}}, "ChestMaxTiles"},
        Refusal{"chains longer at least than at most", {{"MinTilesInTrail", 6}, {"MaxTilesInTrail", 3}}, "MinTilesInTrail"},
        Refusal{"gaps wider at least than at most", {{"MinTilesBetweenTrails", 4}, {"MaxTilesBetweenTrails", 2}},
                "MinTilesBetweenTrails"},
        Refusal{"three loot templates", {{"LootPrefabs", {"a", "b", "c"}}}, "LootPrefabs"},
        Refusal{"a chance above one", {{"TreasureRoomChestChance", 1.5}}, "TreasureRoomChestChance"},
        Refusal{"a whole number as text", {{"MaxTilesInTrail", "six"}}, "MaxTilesInTrail"},
        Refusal{"a curve of bare numbers", {{"MimicWeightingCurve", {0, 1}}}, "MimicWeightingCurve"}),
    [](const auto& info) { return ::brv::testing::CaseName(info.param.why); });

// Scene data as the game loads it.
class LootSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // partly loaded library.
        ASSERT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
        scene.SetTemplates(&library);
    }
    // Declared before the scene so that it is destroyed after it, since the scene is handed a
    // pointer to this library.
    TemplateLibrary library;
    Scene scene;
};

TEST_F(LootSceneDataTest, TheAuthoredRulesLoadAndEmptyFieldsKeepWorkableDefaults) {
    std::string error;
    GameObject* o = library.Instantiate(scene, "Prefabs/Treasure/LootRules", nullptr, &error);
    ASSERT_NE(o, nullptr) << error;
    const LootRuleManager* rules = o->GetComponent<LootRuleManager>();
    ASSERT_NE(rules, nullptr);
    for (const std::string& loot : rules->LootPrefabs) EXPECT_TRUE(library.Has(loot)) << loot;
    EXPECT_TRUE(library.Has(rules->ChestPrefab));
    // An empty object overrides nothing, so this Configure call judges the defaults themselves.
    LootRuleManager* bare = scene.CreateObject("Bare")->AddComponent<LootRuleManager>();
    EXPECT_TRUE(bare->Configure(nlohmann::json::object(), &error)) << error;
}

TEST_F(LootSceneDataTest, EveryNamedTrailExistsWithLanesAndItsStoredMappingIsTheSplinesOwn) {
    VisualizationCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.Load(library, &error)) << error;
    int named = 0, empty = 0;
    for (const VisualizationTemplate* viz : catalog.All()) {
        // The bool adds 0 or 1, and the total is checked once after the loop.
        empty += viz->ValidTrails.empty();
        for (const std::string& name : viz->ValidTrails) {
            ++named;
            // A trail named by several visualizations is instantiated and counted once per
            // mention.
            GameObject* o = library.Instantiate(scene, LootRuleManager::TrailTemplatePath(name), nullptr, &error);
            ASSERT_NE(o, nullptr) << viz->name << ": " << error;
            const TreasureTrail* trail = o->GetComponent<TreasureTrail>();
            ASSERT_NE(trail, nullptr) << name;
            EXPECT_EQ(o->Name(), name);
            ASSERT_FALSE(trail->Splines().empty()) << name;
            for (Spline* s : trail->Splines()) {
                // This must be a copy: RemapSpline rewrites Mapping, and a reference would compare
                // the new points with themselves.
                const std::vector<glm::vec3> stored = s->Mapping;
                ASSERT_GE(stored.size(), 2u) << name;
                s->RemapSpline();
                // Fatal on purpose, because the loop below indexes both vectors by the stored
                // size.
                ASSERT_EQ(s->Mapping.size(), stored.size()) << name;
                for (size_t i = 0; i < stored.size(); ++i)
                    EXPECT_LT(glm::distance(s->Mapping[i], stored[i]), 1e-3f) << name << " point " << i;
            }
            if (viz->FillWithTreasure) {
                EXPECT_GE(trail->Splines().size(), 3u);
            }
        }
    }
    // Without this, an empty catalog would pass, as the loop would have nothing to check.
    EXPECT_GT(named, 60);
    EXPECT_EQ(empty, 0);  // every visualization can carry treasure
}

}  // namespace
}  // namespace brv
