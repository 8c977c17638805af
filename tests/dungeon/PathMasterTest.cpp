/*
 * Checks how a path master lays, extends, prunes and dresses its tiles, over a small template
 * library built in memory. The fixture sets up the templates, configures the master and runs one
 * frame, which leaves a root and five straight tiles; tests work on that path or clear it and lay
 * their own. Pruning through CleanupPath takes effect only as game time passes, so those tests run
 * frames before they count. Tiles are watched through handles, which read empty once the tile is
 * gone, while visualizations, trails and loot are looked for in their pools.
 */
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "engine/render/RenderComponents.h"
#include "treasure/Loot.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

using TC = TileClassification;
using CD = CardinalDirection;

// A path master over a tiny set of templates: straights only unless a test lays tiles itself.
class PathMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        // Builds the least a visualization needs here: the component with its class, and one
        // child. The extra braces matter: a list of pairs that start with a string becomes a JSON
        // object, so a further pair of braces makes an array holding that one object.
        auto viz = [](const char* cls) {
            return nlohmann::json{{"name", "viz"},
                                   {"components", {{{"type", "TileVisualization"}, {"VizClass", cls}}}},
                                   {"children", {{{"name", "Floor"}}}}};
        };
        library.Add("Prefabs/Dungeons/Terrain/dungeon_straight_01_prefab", viz("Straight"));
        // The wall's material has a name and the pillar's has none, which lets the tests tell
        // restyled parts from untouched ones. This prefab is not in the rules' VizPrefabs below;
        // tests fetch it from the catalog by name.
        library.Add("Prefabs/Dungeons/Terrain/dungeon_walls_prefab",
                    {{"name", "walls"},
                     {"components", {{{"type", "TileVisualization"}, {"VizClass", "Straight"}}}},
                     {"children", {{{"name", "Wall"}, {"components", {{{"type", "MeshRenderer"}, {"material", "dungeon_co_wall"},
                                                                         {"texture", "checker"}}}}},
                                   {{"name", "Pillar"}, {"components", {{{"type", "MeshRenderer"}, {"texture", "checker"}}}}}}}});
        library.Add("Prefabs/Dungeons/Terrain/dungeon_tjunction_01_prefab", viz("TJunction"));
        library.Add("Prefabs/Path/PathTile", {{"name", "PathTile"}, {"tag", "PathTile"},
                                              {"components", {{{"type", "PathTile"}}}}});
        library.Add("Prefabs/Path/Beam", {{"name", "Beam"}});
        library.Add("Prefabs/RuleSet/RuleManager",
                    {{"name", "RuleSet"},
                     {"components", {{{"type", "PathRuleManager"}, {"AllowObstacleTiles", false},
                                      {"VizPrefabs", {"dungeon_straight_01_prefab", "dungeon_tjunction_01_prefab"}}}}}});
        scene.SetTemplates(&library);
        GameObject* o = scene.CreateObject("PathMaster");
        scene.BeginBatch();
        master = o->AddComponent<PathMaster>();
        std::string error;
        // Both lists run High, Middle, Low: brick belongs to High, stone to Middle and noise to
        // Low. They are set before the first frame, whose reset already dresses tiles.
        ASSERT_TRUE(master->Configure({{"SupportPrefabs", {"Prefabs/Path/Beam", "Prefabs/Path/Beam", "Prefabs/Path/Beam"}},
                                       {"LevelMaterials", {"brick", "stone", "noise"}}},
                                      &error))
            << error;
        scene.EndBatch();
        Frame(0.02);  // Start: the rules' start-up and the first reset
    }
    // As the engine's frame: the physics steps due, then the update.
    void Frame(double seconds) {
        // One frame may owe no physics step or several, depending on the time carried over, so
        // tests count game time and not steps.
        for (int steps = scene.Time().BeginFrame(seconds); steps > 0; --steps) {
            scene.Time().BeginFixedStep();
            scene.FixedStep();
            scene.Time().EndFixedStep();
        }
        scene.UpdateStep();
        scene.Tasks().RunFrame();
        scene.ReleaseDestroyed();
    }
    // AllTiles can hold handles whose tile is gone, so its size may be more than the number of
    // tiles standing.
    size_t LiveTiles() const {
        size_t n = 0;
        for (const TileHandle& t : master->AllTiles) n += t ? 1 : 0;
        return n;
    }
    // Declared before the scene so that it is destroyed after it: the scene is given a pointer to
    // this library.
    TemplateLibrary library;
    Scene scene;
    PathMaster* master = nullptr;
};

TEST_F(PathMasterTest, ResetLaysARootAndFiveTilesAhead) {
    ASSERT_EQ(master->AllTiles.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        PathTile* t = master->AllTiles[i].Get();
        // TotalTiles counts along the path from 1 at the root, and each tile lies 20 further
        // North, so the sixth has 6 and stands at z = 100.
        EXPECT_EQ(t->Spec.TotalTiles, int(i) + 1);
        EXPECT_EQ(t->TileClass, TC::Straight);
        EXPECT_NEAR(t->Position().z, 20.0f * float(i), 1e-4f);
        EXPECT_EQ(t->Object().Name(), "PathTile " + std::to_string(t->Spec.UniqueID));
        EXPECT_TRUE(t->Visualization);
        EXPECT_EQ(t->VisualizationPrefab, "dungeon_straight_01_prefab");
        // The first tile stands on nothing before it, so it has no support beam.
        EXPECT_EQ(bool(t->Visualization->SupportBeam), i > 0) << i;
    }
    EXPECT_EQ(master->RootPathTile(), master->AllTiles[0].Get());
    EXPECT_EQ(master->PathTileLeaves.size(), 1u);
    EXPECT_EQ(master->GetForwardPathTile(master->AllTiles[2].Get()), master->AllTiles[3].Get());
}

TEST_F(PathMasterTest, AJunctionDoublesTheTilesBeyondItAndPrunedLeavesDrop) {
    // The path from SetUp is cleared so that the counts below are exact. With tiles laid by hand,
    // the root link and the list of leaves have to be set by hand too, as ExtendPath grows from
    // the leaves.
    master->DestroyAllTiles();
    PathTile* root = master->CreatePathTile(TC::Straight, nullptr, CD::North);
    master->RootPathTileLink = root;
    PathTile* junction = master->CreatePathTile(TC::TJunction, root, CD::North);
    master->PathTileLeaves = {junction};
    master->ExtendPath();
    ASSERT_EQ(master->PathTileLeaves.size(), 2u);  // one tile on each side
    PathTile* west = master->PathTileLeaves[0].Get();
    PathTile* east = master->PathTileLeaves[1].Get();
    EXPECT_EQ(west->TileOrientation, CD::West);
    EXPECT_EQ(east->TileOrientation, CD::East);
    EXPECT_EQ(master->GetLeftPathTile(junction), west);
    EXPECT_EQ(master->GetRightPathTile(junction), east);
    master->ExtendPath();
    EXPECT_EQ(master->PathTileLeaves.size(), 2u);
    // Root and junction, then two tiles on each side: 2 + 2 + 2.
    EXPECT_EQ(LiveTiles(), 6u);
    // The knight takes the east branch: entering the junction, then the east tile, leaves the
    // junction behind, and the west branch goes with it.
    TileHandle westHandle(west);
    master->CleanupPath(junction);
    master->CleanupPath(east);
    // 40 frames of 0.02 s make 0.8 s, just past the removal delay of three quarters of a second.
    // Of the six tiles the root, the junction and both western ones go. West is checked through
    // its handle, since the plain pointer may no longer be used.
    for (int i = 0; i < 40; ++i) Frame(0.02);
    EXPECT_FALSE(westHandle);
    EXPECT_EQ(LiveTiles(), 2u);  // the east tile and the one beyond it
    // The pruned leaf is dropped by the next growth without growing.
    master->ExtendPath();
    // Only the eastern leaf grew: one leaf is left, and two tiles became three.
    EXPECT_EQ(master->PathTileLeaves.size(), 1u);
    EXPECT_EQ(LiveTiles(), 3u);
}

TEST_F(PathMasterTest, OldRootGoesThreeQuartersOfASecondLaterNeverWhilePausedNeverAcrossTheRoot) {
    PathTile* oldRoot = master->RootPathTile();
    PathTile* next = master->GetForwardPathTile(oldRoot);
    TileHandle oldHandle(oldRoot), nextHandle(next);
    master->CleanupPath(next);
    EXPECT_EQ(master->RootPathTile(), next);
    // 100 frames of 0.02 s are 2 s of real time, far beyond the delay, but at time scale 0 no game
    // time passes.
    scene.Time().SetTimeScale(0.0f);
    for (int i = 0; i < 100; ++i) Frame(0.02);
    EXPECT_TRUE(oldHandle);  // paused: the removal waits
    scene.Time().SetTimeScale(1.0f);
    // 35 frames bring 0.70 s of game time, still short of 0.75; the five after them reach 0.80.
    for (int i = 0; i < 35; ++i) Frame(0.02);
    EXPECT_TRUE(oldHandle);
    for (int i = 0; i < 5; ++i) Frame(0.02);
    EXPECT_FALSE(oldHandle);
    EXPECT_TRUE(nextHandle);
    // Nothing is extended in this test, so the six tiles less the old root leave five.
    EXPECT_EQ(LiveTiles(), 5u);
    EXPECT_EQ(next->Connection(CD::South), nullptr);  // the link back reads empty
    // The visualization went back to its pool, not away.
    EXPECT_GT(scene.Pools().Get(PathMaster::VisualizationPool)->RestingCount(
                  "Prefabs/Dungeons/Terrain/dungeon_straight_01_prefab"),
              0u);
}

TEST_F(PathMasterTest, ReusedTilesComeFromThePool) {
    const size_t before = scene.ObjectCount();
    // Each round adds one tile at the end and drops one at the start, waiting 0.8 s so that the
    // removal is done before the next. Leaving even one object behind per round would add 40,
    // twice the slack allowed below.
    for (int step = 0; step < 40; ++step) {
        PathTile* root = master->RootPathTile();
        master->ExtendPath();
        master->CleanupPath(master->GetForwardPathTile(root));
        for (int i = 0; i < 40; ++i) Frame(0.02);
    }
    // Tiles come and go; their visualizations are reused, so the scene does not grow.
    EXPECT_LE(scene.ObjectCount(), before + 20);
    EXPECT_EQ(LiveTiles(), 6u);
}

TEST_F(PathMasterTest, WallsTakeTheirLevelsTextureAndLevelsBeyondTheListsAreClamped) {
    const VisualizationTemplate* walls = master->Catalog().Find("dungeon_walls_prefab");
    ASSERT_NE(walls, nullptr);
    PathTile* leaf = master->AllTiles.back().Get();
    // The last altitude lies beyond the three entries and must take the last of them, the same
    // texture as Low.
    for (auto [altitude, texture] : {std::pair{LevelAltitude::Low, "noise"}, std::pair{LevelAltitude::Middle, "stone"},
                                     std::pair{LevelAltitude(7), "noise"}}) {
        PathTile* tile = master->CreatePathTile(TC::Straight, leaf, CD::North);
        tile->TileAltitude = altitude;
        // CreatePathTile has already dressed the tile. That visualization is cleaned and returned
        // to its pool first, and the altitude is set before the walls go on, because the texture
        // is chosen from it at that moment.
        if (TileVisualization* old = tile->Visualization.Get()) {
            old->Clean();
            scene.Pools().Get(PathMaster::VisualizationPool)->Despawn(&old->Object());
        }
        master->AddVisualizationToTile(tile, walls, leaf);
        GameObject* viz = &tile->Visualization->Object();
        EXPECT_EQ(viz->FindChild("Wall")->GetComponent<MeshRenderer>()->material.texture, texture);
        EXPECT_EQ(viz->FindChild("Pillar")->GetComponent<MeshRenderer>()->material.texture, "checker");
        EXPECT_TRUE(tile->Visualization->SupportBeam);  // a beam of the nearest level, never past the list
        // The next tile is laid beyond this one, so each stands on a free cell and has a tile
        // before it to carry a beam.
        leaf = tile;
    }
}

// Each level restyles the named plain parts; the wall keeps its level's texture beside its colour,
// and a part the level's look does not name keeps its own.
TEST_F(PathMasterTest, NamedPartsTakeTheirLevelsLook) {
    std::string error;
    // Entries run High, Middle, Low and are keyed by material name. "Pillar" is the name of an
    // object, not of a material, so it must match nothing. Only Low's look brings its own texture.
    const nlohmann::json looks = nlohmann::json::parse(R"([
        {"dungeon_co_wall": {"color": [0.7, 0.5, 0.4]}},
        {"dungeon_co_wall": {"color": [0.5, 0.55, 0.6]}, "Pillar": {"texture": "rough"}},
        {"dungeon_co_wall": {"color": [0.4, 0.5, 0.4], "texture": "lava"}}])");
    // Configures a second time with the looks alone; the level textures given in SetUp stay, as
    // the stone and brick expected below show.
    ASSERT_TRUE(master->Configure({{"LevelLooks", looks}}, &error)) << error;
    const VisualizationTemplate* walls = master->Catalog().Find("dungeon_walls_prefab");
    ASSERT_NE(walls, nullptr);
    PathTile* leaf = master->AllTiles.back().Get();
    struct Case {
        LevelAltitude altitude;
        glm::vec3 color;
        const char* texture;
    };
    // Middle takes its colour from the look and stone from the level's texture. For Low both name
    // a texture, and the look's lava wins over the level's noise.
    for (const Case& c : {Case{LevelAltitude::Middle, {0.5f, 0.55f, 0.6f}, "stone"},
                          Case{LevelAltitude::Low, {0.4f, 0.5f, 0.4f}, "lava"},
                          Case{LevelAltitude::High, {0.7f, 0.5f, 0.4f}, "brick"}}) {
        PathTile* tile = master->CreatePathTile(TC::Straight, leaf, CD::North);
        tile->TileAltitude = c.altitude;
        if (TileVisualization* old = tile->Visualization.Get()) {
            old->Clean();
            scene.Pools().Get(PathMaster::VisualizationPool)->Despawn(&old->Object());
        }
        master->AddVisualizationToTile(tile, walls, leaf);
        GameObject* viz = &tile->Visualization->Object();
        const Material& wall = viz->FindChild("Wall")->GetComponent<MeshRenderer>()->material;
        EXPECT_EQ(glm::vec3(wall.color), c.color) << int(c.altitude);
        EXPECT_EQ(wall.texture, c.texture) << int(c.altitude);
        // The pillar's material has no name: no look can reach it.
        EXPECT_EQ(viz->FindChild("Pillar")->GetComponent<MeshRenderer>()->material.texture, "checker");
        leaf = tile;
    }
    // A look must be an object of settings; a bare string is refused, and the error names the key
    // at fault.
    EXPECT_FALSE(master->Configure({{"LevelLooks", nlohmann::json::parse(R"([{"dungeon_co_wall": "red"}])")}}, &error));
    EXPECT_NE(error.find("LevelLooks"), std::string::npos) << error;
}

TEST_F(PathMasterTest, RemovingATileReturnsItsTrailsLootToThePool) {
    library.Add("Test/Coin", {{"name", "Coin"}, {"components", {{{"type", "Loot"}}}}});
    library.Add("Test/Trail", {{"name", "Trail"}, {"components", {{{"type", "TreasureTrail"}}}}});
    PathTile* tile = master->AllTiles[2].Get();
    // The trail hangs under the tile and the coins under the trail, so both would be lost with the
    // tile unless they were handed back to their pools first.
    GameObject* trail = scene.Pools().Create(TreasureTrail::Pool).Spawn("Test/Trail", &tile->Object());
    SpawnPool& loot = scene.Pools().Create(Loot::Pool);
    for (int i = 0; i < 3; ++i) loot.Spawn("Test/Coin", trail, {0, 1, float(i)}, glm::quat(1, 0, 0, 0));
    tile->TreasureTrail = trail;
    // With the root moved to the next tile, tile 2 lies behind it. The removal is then asked for
    // directly, so no frames have to pass before the pools are checked.
    master->RootPathTileLink = master->AllTiles[3].Get();
    master->DestroyObsoletePathsFromTile(tile);
    scene.ReleaseDestroyed();
    EXPECT_EQ(loot.RestingCount("Test/Coin"), 3u);
    EXPECT_EQ(scene.Pools().Get(TreasureTrail::Pool)->RestingCount("Test/Trail"), 1u);
    EXPECT_TRUE(ObjectHandle(trail));  // parked, not destroyed with the tile
}

TEST_F(PathMasterTest, GetTileByIdFindsOnlyLiveTiles) {
    PathTile* t = master->AllTiles[3].Get();
    EXPECT_EQ(master->GetTileByID(t->Spec.UniqueID), t);
    // Ids below and far above those given out must yield null.
    EXPECT_EQ(master->GetTileByID(-5), nullptr);
    EXPECT_EQ(master->GetTileByID(100000), nullptr);
}

}  // namespace
}  // namespace brv
