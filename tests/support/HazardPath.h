#pragma once
// A straight path laid by hand on the real dungeon data whose fourth tile (centre z = 60) is the
// hazard corridor under test; the knight stands at the start, ready to run at full speed, and no
// pick-up on the way may hand it a power.
#include "dungeon/PathMaster.h"
#include "dungeon/TileVisualization.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "knight/Character.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

namespace brv::testing {

inline PathTile* LayHazardPath(Scene& scene, TileClassification hazardClass, const char* visualization) {
    PathMaster* master = PathMaster::SharedInstance;
    master->DestroyAllTiles();
    PathTile* tile = master->CreatePathTile(TileClassification::Straight, nullptr, CardinalDirection::North);
    master->RootPathTileLink = tile;
    PathTile* hazard = nullptr;
    for (int i = 1; i < 8; ++i) {
        tile = master->CreatePathTile(i == 3 ? hazardClass : TileClassification::Straight, tile,
                                      CardinalDirection::North);
        if (i != 3) continue;
        hazard = tile;
        if (TileVisualization* old = tile->Visualization.Get()) {
            old->Clean();
            scene.Pools().Get(PathMaster::VisualizationPool)->Despawn(&old->Object());
        }
        const VisualizationTemplate* viz = master->Catalog().Find(visualization);
        EXPECT_NE(viz, nullptr) << visualization;
        master->AddVisualizationToTile(tile, viz, nullptr);
    }
    if (PickUpRuleManager* pickups = PickUpRuleManager::SharedInstance) pickups->ReturnAllPickUps();
    master->PathTileLeaves.clear();
    Character::SharedInstance->Reset();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    return hazard;
}

}  // namespace brv::testing
