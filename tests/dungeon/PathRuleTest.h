#pragma once
// A bare scene with the path rules, a small visualization catalog of the test's own, and tiles
// made the way the path master makes them: class, link and level, visualization, counters.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathTile.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace brv {
inline void PrintTo(TileClassification c, std::ostream* os) { *os << EnumName(c); }
}  // namespace brv

namespace brv::testing {

using TC = TileClassification;
using GC = GeneralTileClassification;
using CD = CardinalDirection;
using LA = LevelAltitude;

// What one decision saw and made, for checks over a grown path.
struct GrownTile {
    PathTile* tile = nullptr;
    TC cls = TC::None;
    std::string viz;
    int32_t total = 0;
    LA altitude = LA::High;
    GameObject* tracker = nullptr;
    // Rule state just before the decision.
    bool fastTurnBefore = false;
    int32_t fastTurnModBefore = 0;
    bool canFastObstacleBefore = false;
};

class PathRuleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrLevel(LogLevel::Error);
        SeedRandomStreams(7);
        rules = scene.CreateObject("RuleManager")->AddComponent<PathRuleManager>();
    }
    void TearDown() override { Log::SetStderrLevel(LogLevel::Warning); }

    // A visualization in the catalog; `edit` sets its other fields.
    const VisualizationTemplate* Viz(const std::string& name, TC cls,
                                     const std::function<void(VisualizationTemplate&)>& edit = {}) {
        VisualizationTemplate v;
        v.name = name;
        v.templatePath = std::string(VisualizationCatalog::Folder) + name;
        v.VizClass = cls;
        if (edit) edit(v);
        catalog.Add(v);
        return catalog.Find(name);
    }
    // Every rule class unlocked at once and no spacing at all.
    void OpenTables() {
        rules->TilesUntilTileClassKeys_s.clear();
        rules->TilesUntilTileClassValues_s.clear();
        rules->TilesBetweenClasses_s.clear();
    }
    void Spacing(GC a, GC b, int32_t n) { rules->TilesBetweenClasses_s.push_back({a, b, n}); }
    void Unlock(GC k, int32_t n) {
        rules->TilesUntilTileClassKeys_s.push_back(k);
        rules->TilesUntilTileClassValues_s.push_back(n);
    }
    void StartUp() { rules->StartUp(catalog); }

    // A tile standing on its own, as an attach tile for one decision.
    PathTile* Tile(TC cls, int32_t total, const std::string& viz, LA altitude = LA::High, int32_t since = 50) {
        GameObject* o = scene.CreateObject("PathTile");
        o->SetTag(PathTile::Tag);
        PathTile* t = o->AddComponent<PathTile>();
        t->TileClass = cls;
        t->TileAltitude = altitude;
        t->VisualizationPrefab = viz;
        t->Spec.TotalTiles = total;
        for (int k = 1; k <= 9; ++k) t->Spec.TilesSinceClass[GC(k)] = since;
        if (PathTile::GeneralClassificationForClassification(cls) != GC::None)
            t->Spec.TilesSinceClass[PathTile::GeneralClassificationForClassification(cls)] = 0;
        return t;
    }

    // One new tile on side `d` of `attachTo` (nullptr: a path's first tile).
    GrownTile Grow(PathTile* attachTo, CD d) {
        GrownTile g;
        g.fastTurnBefore = rules->FastTurnEngaged;
        g.fastTurnModBefore = rules->FastTurnMod;
        g.canFastObstacleBefore = rules->CanFastObstacle;
        const TC cls = attachTo ? rules->GetNextClassification(attachTo, d) : TC::Straight;
        if (!pathRoot) pathRoot = scene.CreateObject("Path");
        GameObject* o = scene.CreateObject("PathTile", pathRoot);
        o->SetTag(PathTile::Tag);
        PathTile* tile = o->AddComponent<PathTile>();
        tile->TileClass = cls;
        tile->TileOrientation = d;
        if (attachTo) {
            attachTo->PathConnections[size_t(d)] = tile;
            tile->PathConnections[size_t(PathTile::OppositeSideFromDirection(d))] = attachTo;
            int alt = int(attachTo->TileAltitude);
            if (attachTo->TileClass == TC::LevelChangeUp) --alt;
            if (attachTo->TileClass == TC::LevelChangeDown) ++alt;
            tile->TileAltitude = LA(alt);
        } else {
            tile->TileAltitude = LA::High;
        }
        const VisualizationTemplate* viz = rules->GetTileType(tile, attachTo);
        tile->VisualizationPrefab = viz ? viz->name : std::string();
        if (beforeCounters) beforeCounters(tile);
        rules->UpdateTileSpecs(tile, attachTo);
        g.tile = tile;
        g.cls = tile->TileClass;
        g.viz = tile->VisualizationPrefab;
        g.total = tile->Spec.TotalTiles;
        g.altitude = tile->TileAltitude;
        g.tracker = tile->SequenceTracker.Get();
        return g;
    }
    // A path of `count` tiles, each attached to the one before along its first exit.
    std::vector<GrownTile> GrowPath(int count) {
        std::vector<GrownTile> path;
        path.push_back(Grow(nullptr, CD::North));
        while (int(path.size()) < count) {
            PathTile* last = path.back().tile;
            path.push_back(Grow(last, last->ValidConnections().front()));
        }
        return path;
    }

    Scene scene;
    VisualizationCatalog catalog;
    PathRuleManager* rules = nullptr;
    std::function<void(PathTile*)> beforeCounters;  // e.g. give the tile a visualization instance
    GameObject* pathRoot = nullptr;              // one root for grown tiles keeps the scene's teardown short
};

}  // namespace brv::testing
