/*
 * Runs the knight down an eight-tile path with one obstacle on it and checks whether he dies there
 * or gets by. Lay rebuilds the path around a named obstacle and starts a run; RunTo then steps the
 * game until he passes a given z or dies. A test times a move by calling RunTo to a point short of
 * the obstacle, making the move, and calling RunTo again to a point beyond it.
 */
#include "dungeon/PathMaster.h"
#include "engine/pool/PoolManager.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

// The real dungeon data, with the path laid by hand: straights, then one obstacle corridor.
class ObstacleCorridorTest : public GameFixture {
protected:
    void Lay(const char* obstacle) {
        PathMaster* master = PathMaster::SharedInstance;
        ASSERT_NE(master, nullptr);
        master->DestroyAllTiles();
        PathTile* tile = master->CreatePathTile(TileClassification::Straight, nullptr, CardinalDirection::North);
        master->RootPathTileLink = tile;
        for (int i = 1; i < 8; ++i) {
            // Tiles are 20 units apart, so index 3 centres on z = 60 and the last, index 7, on z =
            // 140, well past the furthest z the tests run to.
            const bool hazard = i == 3;
            tile = master->CreatePathTile(hazard ? TileClassification::Obstacle : TileClassification::Straight, tile,
                                          CardinalDirection::North);
            if (hazard) {
                // A new tile may already carry a visualization; it is cleaned and handed back to
                // its pool before the named obstacle takes its place.
                if (TileVisualization* old = tile->Visualization.Get()) {
                    old->Clean();
                    GetScene().Pools().Get(PathMaster::VisualizationPool)->Despawn(&old->Object());
                }
                master->AddVisualizationToTile(tile, master->Catalog().Find(obstacle), nullptr);
            }
        }
        master->PathTileLeaves.clear();  // no growth: the test path ends here
        Knight().Reset();
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
        Gestures().InitialInputTimer = 0.0f;
    }
    // The obstacle stands at the centre of the fourth tile, z = 60.
    void RunTo(float z) {
        // Death ends the wait too, so callers check IsDead themselves; a failed ASSERT leaves this
        // helper, not the test.
        ASSERT_TRUE(RunUntil([&] { return Knight().IsDead() || Knight().GetTransform().Position().z > z; }, 10.0));
    }
};

TEST_F(ObstacleCorridorTest, RunningIntoAnObstacleKills) {
    for (const char* obstacle : {"dungeon_obstacle_block_prefab", "dungeon_obstacle_lowbeam_prefab"}) {
        Lay(obstacle);
        RunTo(70.0f);
        EXPECT_TRUE(Knight().IsDead()) << obstacle;
        EXPECT_EQ(Knight().deathType, DeathType::Default) << obstacle;
        EXPECT_LT(Knight().GetTransform().Position().z, 61.0f) << obstacle;
    }
}

TEST_F(ObstacleCorridorTest, AJumpClearsTheCratesAndASlideTheBeam) {
    Lay("dungeon_obstacle_block_prefab");
    RunTo(54.0f);
    Knight().Jump();
    RunTo(70.0f);
    EXPECT_FALSE(Knight().IsDead());
    Lay("dungeon_obstacle_lowbeam_prefab");
    RunTo(52.0f);
    Knight().Slide();
    RunTo(70.0f);
    EXPECT_FALSE(Knight().IsDead());
}

TEST_F(ObstacleCorridorTest, TheOpenLaneGetsPastTheRubble) {
    Lay("dungeon_obstacle_lanes_prefab");
    RunTo(40.0f);
    Knight().MoveRight();
    RunTo(75.0f);
    EXPECT_FALSE(Knight().IsDead());
    Lay("dungeon_obstacle_lanes_prefab");  // the middle lane is closed
    RunTo(75.0f);
    EXPECT_TRUE(Knight().IsDead());
}

}  // namespace
}  // namespace brv::testing
