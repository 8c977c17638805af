#pragma once
// The real rule set and terrain on a bare scene with a path master, walked tile by tile as the
// knight walks it (grow, make the tile left behind the root, old roots go 0.75 s later), and
// every new tile checked against the cells of the tiles that still stand.
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathTile.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brv::testing {

struct OverlapFinding {
    uint64_t seed = 0;
    int32_t laid = -1;      // the tile laid onto a taken cell
    int32_t standing = -1;  // the tile that stood there
    bool sameBranch = false;  // the standing tile lies behind the laid one on its own way
};

class PathOverlapScan {
public:
    PathOverlapScan() {
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        std::string error;
        loaded = library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error);
        if (!loaded) ADD_FAILURE() << error;
    }

    // Cell of a tile on the 20-unit grid.
    static std::pair<int, int> Cell(const PathTile& t) {
        const glm::vec3 p = t.Position();
        return {int(std::lround(p.x / PathTile::TileSize)), int(std::lround(p.z / PathTile::TileSize))};
    }

    // Walks `tiles` tiles from a fresh path grown with `seed`; junctions are taken left or
    // right by a draw of the walk's own, so the path's draws stay the game's.
    std::vector<OverlapFinding> Walk(uint64_t seed, int tiles, int framesPerTile = 10) {
        std::vector<OverlapFinding> found;
        if (!loaded) return found;
        Scene scene;
        scene.SetTemplates(&library);
        SeedRandomStreams(seed);
        std::mt19937 choose(uint32_t(seed) * 2654435761u + 1u);
        GameObject* o = scene.CreateObject("Path");
        scene.BeginBatch();
        PathMaster* master = o->AddComponent<PathMaster>();
        std::string error;
        EXPECT_TRUE(master->Configure({{"RuleManager", "Prefabs/RuleSet/RuleManager"}}, &error)) << error;
        scene.EndBatch();
        Frame(scene, *master, 0.02);
        Check(*master, seed, 0, found);

        int walked = 0;
        // The knight enters the tile after the root first, and grows nothing there.
        PathTile* current = master->GetForwardPathTile(master->RootPathTile());
        for (int i = 0; i < tiles && current; ++i) {
            const std::vector<CardinalDirection> exits = current->ValidConnections();
            const CardinalDirection way = exits[exits.size() > 1 ? choose() % exits.size() : 0];
            PathTile* next = current->Connection(way);
            if (!next) break;
            const size_t before = master->AllTiles.size();
            master->ExtendPath();
            master->CleanupPath(current);
            Check(*master, seed, before, found);
            current = next;
            ++walked;
            // Frames of 0.1 s: a tile takes a second at the knight's running speed.
            for (int f = 0; f < framesPerTile; ++f) Frame(scene, *master, 0.1);
        }
        if (std::getenv("BRV_OVERLAP_DEBUG")) std::printf("seed %llu: %d tiles walked, %zu standing, rules %d\n", (unsigned long long)seed, walked, master->AllTiles.size(), master->RuleManager.Get() ? 1 : 0);
        master->DestroyAllTiles();
        scene.ReleaseDestroyed();
        return found;
    }

private:
    // Of the physics steps only the path master's own: the tiles behind go on time, without
    // stepping the physics of every tile on the way.
    static void Frame(Scene& scene, PathMaster& master, double seconds) {
        for (int steps = scene.Time().BeginFrame(seconds); steps > 0; --steps) {
            scene.Time().BeginFixedStep();
            master.FixedUpdate();
            scene.Time().EndFixedStep();
        }
        scene.UpdateStep();
        scene.Tasks().RunFrame();
        scene.ReleaseDestroyed();
    }
    // Tiles from `from` on were just laid; each must find its cell free of every other tile
    // standing when it was laid (those laid before it, new ones included).
    static void Check(PathMaster& master, uint64_t seed, size_t from, std::vector<OverlapFinding>& found) {
        std::vector<PathTile*> tiles;
        for (const TileHandle& h : master.AllTiles) tiles.push_back(h.Get());
        for (size_t i = from; i < tiles.size(); ++i) {
            PathTile* laid = tiles[i];
            if (!laid) continue;
            for (size_t j = 0; j < i; ++j) {
                PathTile* other = tiles[j];
                if (!other || Cell(*other) != Cell(*laid)) continue;
                OverlapFinding f{seed, laid->Spec.UniqueID, other->Spec.UniqueID, false};
                for (const PathTile* back = laid; back && !f.sameBranch;
                     back = back->Connection(PathTile::OppositeSideFromDirection(back->TileOrientation)))
                    f.sameBranch = back == other;
                if (std::getenv("BRV_OVERLAP_DEBUG")) {
                    std::printf("clash %d on %d:", f.laid, f.standing);
                    for (const PathTile* back = laid; back; back = back->Connection(PathTile::OppositeSideFromDirection(back->TileOrientation))) {
                        std::printf(" %d:%s/%s%s@%d,%d", back->Spec.UniqueID, std::string(EnumName(back->TileClass)).c_str(), back->VisualizationPrefab.c_str(), back->SequenceTracker.Get() ? "[seq]" : "", Cell(*back).first, Cell(*back).second);
                        if (back == other) break;
                    }
                    std::printf("\n   standing:");
                    int n = 0;
                    for (const PathTile* back = other; back && n < 9; ++n, back = back->Connection(PathTile::OppositeSideFromDirection(back->TileOrientation)))
                        std::printf(" %d:%s@%d,%d", back->Spec.UniqueID, std::string(EnumName(back->TileClass)).c_str(), Cell(*back).first, Cell(*back).second);
                    std::printf("\n");
                }
                found.push_back(f);
            }
        }
    }

    TemplateLibrary library;
    bool loaded = false;
};

}  // namespace brv::testing
