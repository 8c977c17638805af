/*
 * Runs the knight into obstacle corridors and checks who survives, what the smash costs and pays,
 * and what becomes of the tile. Most tests lay a path, set the knight's powers after the run has
 * started, step the game until he is dead or past the tile, and then read his counters. A smashed
 * tile changes to a straight visualization while its old one returns to the pool, so the tests
 * also follow that object through reuse. The last test needs no run: it asks an obstacle directly
 * which hits it accepts.
 */
#include "dungeon/PathMaster.h"
#include "engine/pool/PoolManager.h"
#include "hazards/AbstractObstacle.h"
#include "support/GameFixture.h"
#include "support/HazardPath.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

// The real dungeon data, with a hand-laid path whose fourth tile is an obstacle corridor.
class DestroyableTest : public GameFixture {
protected:
    // Starts the run as well as laying the path, so powers have to be given after this call and
    // before the next frames are stepped.
    PathTile* Lay(const char* obstacle) {
        PathTile* hazard = LayHazardPath(GetScene(), TileClassification::Obstacle, obstacle);
        Knight().StartClicked();
        return hazard;
    }
    // The obstacle tile is centred at z = 60, so 70 is beyond the obstacle; death ends the wait
    // early, and ten seconds bounds it.
    void RunPast() {
        RunUntil([&] { return Knight().IsDead() || Knight().GetTransform().Position().z > 70.0f; }, 10.0);
    }
};

TEST_F(DestroyableTest, AShieldSmashesTheObstacleAndTheTileBecomesAStraight) {
    PathTile* tile = Lay("dungeon_obstacle_block_prefab");
    Knight().ShieldBlocks = 2;
    const int scoreBefore = Knight().Score;
    RunPast();
    EXPECT_FALSE(Knight().IsDead());
    // One collision uses up one shield of the two.
    EXPECT_EQ(Knight().ShieldBlocks, 1);
    EXPECT_EQ(Knight().ObstaclesSmashed, 1);
    EXPECT_EQ(Knight().ScoreMultiplier, 2);  // the shield's level-0 increment
    EXPECT_GT(Knight().Score, scoreBefore + 50);
    EXPECT_EQ(tile->VisualizationPrefab, "dungeon_straight_01_prefab");
}

TEST_F(DestroyableTest, ASwordAloneDoesNotSmashAnObstacle) {
    Lay("dungeon_obstacle_block_prefab");
    Knight().SwordBlocks = 3;
    RunPast();
    EXPECT_TRUE(Knight().IsDead());
    // The swords must be untouched: an obstacle neither yields to a sword nor consumes one.
    EXPECT_EQ(Knight().SwordBlocks, 3);
}

TEST_F(DestroyableTest, MutualDestructionBringsBothHeapsDownAndSwapsTheTileOnce) {
    PathTile* tile = Lay("dungeon_obstacle_lanes_prefab");
    // Taken before the run, because the tile points to another visualization after the smash. The
    // pointers stay usable since the pool deactivates the object and keeps it.
    GameObject* viz = &tile->Visualization->Object();
    std::vector<AbstractObstacle*> heaps = viz->GetComponentsInChildren<AbstractObstacle>();
    ASSERT_EQ(heaps.size(), 2u);
    Knight().StartRampage();
    RunPast();
    EXPECT_FALSE(Knight().IsDead());
    for (AbstractObstacle* h : heaps) EXPECT_FALSE(h->Object().ActiveSelf());
    // Two heaps fall but one smash is counted: the second goes down with the first and must not
    // pay again.
    EXPECT_EQ(Knight().ObstaclesSmashed, 1);
    // One straight visualization now stands on the tile, and the old one is back in its pool.
    int straights = 0;
    for (TileVisualization* v : tile->Object().GetComponentsInChildren<TileVisualization>()) straights += v ? 1 : 0;
    EXPECT_EQ(straights, 1);
    EXPECT_EQ(tile->VisualizationPrefab, "dungeon_straight_01_prefab");
    // Taken from the pool again, the smashed heaps are back.
    SpawnPool* pool = GetScene().Pools().Get(PathMaster::VisualizationPool);
    GameObject* again = pool->Spawn("Prefabs/Dungeons/Terrain/dungeon_obstacle_lanes_prefab", nullptr);
    // Getting the very same object back proves it was returned to the pool, and makes the heap
    // pointers below refer to the new spawn.
    ASSERT_EQ(again, viz);
    for (AbstractObstacle* h : heaps) EXPECT_TRUE(h->Object().ActiveSelf());
}

TEST_F(DestroyableTest, ManaMadnessDodgesByTheCorridorsOwnVolumes) {
    Lay("dungeon_obstacle_lowbeam_prefab");
    Knight().StartManaMadness();
    // Waiting for either the slide or z = 60 lets a knight who never slides fail on the next check
    // instead of running out the clock.
    ASSERT_TRUE(RunUntil([&] { return Knight().isSliding() || Knight().GetTransform().Position().z > 60.0f; }, 5.0));
    EXPECT_TRUE(Knight().isSliding());
    EXPECT_LT(Knight().GetTransform().Position().z, 56.0f);  // before the beam
    Lay("dungeon_obstacle_lanes_prefab");
    Knight().StartManaMadness();
    // Both lanes and the stage's local position are set together, so the knight stands in the left
    // lane with no lane change under way.
    Knight().CurrentLane = Knight().NewLane = Lane::Left;
    Knight().CharacterStage->transform.SetLocalPosition(Knight().NewLanePosition());
    Knight().ShiftSpeedFactor = 2.0f;  // as madness sets it
    ASSERT_TRUE(RunUntil([&] { return Knight().GetTransform().Position().z > 60.0f; }, 5.0));
    EXPECT_EQ(Knight().CurrentLane, Lane::Right);  // two steps right, into the open lane
}

TEST_F(DestroyableTest, OnlyHitsOnItselfOrTwoLevelsDownCount) {
    Scene& scene = GetScene();
    GameObject* o = scene.CreateObject("Obstacle");
    AbstractObstacle* obstacle = o->AddComponent<AbstractObstacle>();
    GameObject* child = scene.CreateObject("Child", o);
    GameObject* grandchild = scene.CreateObject("Grandchild", child);
    // Depth decides: the object itself is 0, child 1 and grandchild 2, all accepted; this one is
    // at 3 and is refused, as is null.
    GameObject* deeper = scene.CreateObject("GreatGrandchild", grandchild);
    EXPECT_TRUE(obstacle->IsOwnHit(o));
    EXPECT_TRUE(obstacle->IsOwnHit(child));
    EXPECT_TRUE(obstacle->IsOwnHit(grandchild));
    EXPECT_FALSE(obstacle->IsOwnHit(deeper));
    EXPECT_FALSE(obstacle->IsOwnHit(nullptr));
}

}  // namespace
}  // namespace brv::testing
