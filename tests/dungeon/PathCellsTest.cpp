// The cell index answers CellTaken as a walk over every standing tile and every open end does,
// on a path grown with the real rules and terrain: without pruning, with pruning, and after the
// leaves were changed from outside.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathTile.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brv {
namespace {

// Every tile and every open end, as the path master once asked before it kept cells.
bool TakenByWalk(const PathMaster& m, const glm::vec3& at, const PathTile* growing, CardinalDirection growingWay) {
    auto same = [&at](const glm::vec3& p) {
        return std::abs(p.x - at.x) < 0.5f * PathTile::TileSize && std::abs(p.z - at.z) < 0.5f * PathTile::TileSize;
    };
    for (const TileHandle& t : m.AllTiles)
        if (const PathTile* tile = t.Get(); tile && same(tile->Position())) return true;
    for (const TileHandle& t : m.PathTileLeaves)
        if (const PathTile* leaf = t.Get())
            for (CardinalDirection d : leaf->ValidConnections())
                if (!leaf->Connection(d) && !(leaf == growing && d == growingWay))
                    for (int step = 1; step <= PathCells::kClaimedAhead; ++step)
                        if (same(leaf->Position() + float(step) * PathTile::PositionOffsetForDirection(d))) return true;
    return false;
}

class PathCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrLevel(LogLevel::Error);
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        std::string error;
        ASSERT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
        scene.SetTemplates(&library);
        GameRandom().Seed(11);
        GameObject* o = scene.CreateObject("Path");
        scene.BeginBatch();
        master = o->AddComponent<PathMaster>();
        ASSERT_TRUE(master->Configure({{"RuleManager", "Prefabs/RuleSet/RuleManager"}}, &error)) << error;
        scene.EndBatch();
        Frame(0.02);
    }
    void TearDown() override {
        if (master) master->DestroyAllTiles();
        scene.ReleaseDestroyed();
    }
    // Tiles behind the knight go in the physics step: only the path master's is run, for speed.
    void Frame(double seconds) {
        for (int steps = scene.Time().BeginFrame(seconds); steps > 0; --steps) {
            scene.Time().BeginFixedStep();
            master->FixedUpdate();
            scene.Time().EndFixedStep();
        }
        scene.UpdateStep();
        scene.Tasks().RunFrame();
        scene.ReleaseDestroyed();
    }
    // Probes every cell next to every tile, on the grid and half a tile off it, each asked with
    // every open end and way as the one growing (and with none).
    int CompareEverywhere() {
        std::vector<glm::vec3> probes;
        for (const TileHandle& t : master->AllTiles) {
            const PathTile* tile = t.Get();
            if (!tile) continue;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dz = -2; dz <= 2; ++dz) {
                    const glm::vec3 p = tile->Position() + glm::vec3(float(dx) * 20.0f, 0.0f, float(dz) * 20.0f);
                    probes.push_back(p);
                    probes.push_back(p + glm::vec3(9.99f, 0.0f, -9.99f));
                    probes.push_back(p + glm::vec3(10.0f, 0.0f, 0.0f));
                }
        }
        std::vector<std::pair<const PathTile*, CardinalDirection>> growers{{nullptr, CardinalDirection::North}};
        for (const TileHandle& t : master->PathTileLeaves)
            if (const PathTile* leaf = t.Get(); leaf && growers.size() < 8)
                for (CardinalDirection d : leaf->ValidConnections()) growers.emplace_back(leaf, d);
        int taken = 0;
        for (const glm::vec3& p : probes)
            for (const auto& [growing, way] : growers) {
                const bool expected = TakenByWalk(*master, p, growing, way);
                EXPECT_EQ(master->CellTaken(p, growing, way), expected)
                    << "at " << p.x << "," << p.z << " growing " << (growing ? growing->Spec.UniqueID : -1);
                taken += expected ? 1 : 0;
                if (::testing::Test::HasFailure()) return taken;
            }
        return taken;
    }

    TemplateLibrary library;
    Scene scene;
    PathMaster* master = nullptr;
};

TEST_F(PathCellsTest, AgreeWithAFullWalkOnAGrownPath) {
    while (master->AllTiles.size() < 300 && !master->PathTileLeaves.empty()) master->ExtendPath();
    ASSERT_GE(master->AllTiles.size(), 300u);
    ASSERT_GT(master->PathTileLeaves.size(), 2u);  // branches stand open: their claims count
    EXPECT_GT(CompareEverywhere(), 0);
}

TEST_F(PathCellsTest, AgreeWithAFullWalkWhileThePathIsPrunedBehind) {
    PathTile* current = master->GetForwardPathTile(master->RootPathTile());
    for (int i = 0; i < 120 && current; ++i) {
        PathTile* next = master->GetNextPathTile(current);
        master->ExtendPath();
        master->CleanupPath(current);
        for (int f = 0; f < 10; ++f) Frame(0.1);
        current = next;
        if (i % 20 == 0) CompareEverywhere();
    }
    CompareEverywhere();
}

TEST_F(PathCellsTest, AgreeWithAFullWalkAfterTheLeavesAreChangedFromOutside) {
    for (int i = 0; i < 30; ++i) master->ExtendPath();
    std::vector<TileHandle> kept;
    for (size_t i = 0; i < master->AllTiles.size(); i += 7) kept.push_back(master->AllTiles[i]);
    master->PathTileLeaves = kept;
    CompareEverywhere();
    master->PathTileLeaves.clear();
    CompareEverywhere();
}

}  // namespace
}  // namespace brv
