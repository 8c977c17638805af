// Loot in the real game: collected by the knight, worth what it says once, and returned with its
// tiles so the pools stay the size of the live path.
#include "dungeon/PathMaster.h"
#include "engine/pool/PoolManager.h"
#include "knight/LootGrabber.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "treasure/Loot.h"
#include "treasure/LootRuleManager.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

class LootInGameTest : public GameFixture {
protected:
    // Taken from the loot pool with no parent, so the object counts as handed out by the pool,
    // which PickUpLoot depends on.
    GameObject* SpawnLoot(const std::string& path, glm::vec3 at) {
        return GetScene().Pools().Create(Loot::Pool).Spawn(path, nullptr, at, glm::quat(1, 0, 0, 0));
    }
    // Looks at scene roots only, so an object beneath a parent is not counted. Objects marked
    // destroyed can still be listed until the scene releases them, hence the second condition.
    size_t Named(const std::string& name) {
        size_t n = 0;
        for (GameObject* o : GetScene().Roots()) n += o->Name() == name && !o->IsDestroyed();
        return n;
    }
    // The tutorial flag is set before the start click so that it already holds when the run
    // begins.
    void Run() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }
};

// The second PickUpLoot comes with no frame between, so only the loot's own state can stop it. For
// a coin worth 5, lootCollected rises by 5 and Score by 10; counting it twice would give 10 and
// 20.
TEST_F(LootInGameTest, LootTakenTwiceInOneFrameCountsOnce) {
    GameObject* coin = SpawnLoot("Prefabs/Treasure/Coin", {0, 0, 30});
    ASSERT_NE(coin, nullptr);
    Loot* loot = coin->GetComponent<Loot>();
    const int before = Knight().lootCollected, score = Knight().Score;
    loot->PickUpLoot();
    loot->PickUpLoot();
    EXPECT_EQ(Knight().lootCollected, before + loot->lootValue);
    EXPECT_EQ(Knight().Score, score + 2 * loot->lootValue);
    // The sparkle is a second witness: a repeated pick-up would leave two of them.
    EXPECT_EQ(Named("CoinSparkle"), 1u);
    EXPECT_FALSE(loot->IsSpawned());
    // Loot that no pool handed out is not the trail's to give.
    GameObject* stray = GetScene().Templates()->Instantiate(GetScene(), "Prefabs/Treasure/Coin", nullptr, nullptr);
    stray->GetComponent<Loot>()->PickUpLoot();
    EXPECT_EQ(Knight().lootCollected, before + loot->lootValue);
}

// The chest's worth comes from the store's upgrade level, so the level is set before the chest is
// spawned and picked up.
TEST_F(LootInGameTest, AChestIsWorthTheStoresChestLootAndBurstsOpen) {
    SetUpgrade(UpgradeType::Loot, 1);  // chests worth 50
    GameObject* chest = SpawnLoot("Prefabs/Treasure/Chest", Knight().CharStagePosition());
    ASSERT_NE(chest, nullptr);
    const int before = Knight().lootCollected;
    chest->GetComponent<Loot>()->PickUpLoot();
    EXPECT_EQ(Knight().lootCollected, before + 50);
    // It bursts open round the knight, throwing coins about that are gone a while later.
    Frames(3);
    // The coins are found among the scene roots, so they do not hang beneath the chest and can
    // outlast its return to the pool.
    EXPECT_GE(Named("ScatterCoin"), 6u);
    Seconds(9.0);
    EXPECT_EQ(Named("ScatterCoin"), 0u);
    EXPECT_EQ(Named("ChestBurst"), 0u);
}

// Stops at the first loot collected, or fails after 30 seconds. The checks that follow make sure
// the knight is still running and has covered some ground by then.
TEST_F(LootInGameTest, TheKnightRunningTheMiddleLaneCollectsTheTrailsThere) {
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().lootCollected > 0; }, 30.0));
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_GT(Knight().distanceTraveled, 10.0f);
    // A lower bound, since each pick-up adds twice its value to Score and other sources may add
    // more.
    EXPECT_GE(Knight().Score, 2 * Knight().lootCollected);
}

// Compares the counts after 300 and after 600 tiles: if removed tiles kept their loot and trails,
// the second count would be about double the first.
TEST_F(LootInGameTest, RemovedTilesGiveBackTrailsAndLootSoThePoolsStayTheSizeOfThePath) {
    PathMaster& path = *PathMaster::SharedInstance;
    // Walks the path tile by tile, pruning behind as the knight would; returns the instances.
    auto walk = [&](int tiles) {
        for (int i = 0; i < tiles; ++i) {
            PathTile* old = path.RootPathTile();
            // Read before the old tile is pruned, and the root link moves on to it before the
            // pruning, so the path never has a removed tile as its root.
            PathTile* next = path.GetNextPathTile(old);
            if (!next) break;
            path.ExtendPath();
            path.RootPathTileLink = next;
            path.DestroyObsoletePathsFromTile(old);
            // One frame in ten tiles lets the scene do its per-frame work, 30 times in a walk of
            // 300, without the cost of a frame for each tile.
            if (i % 10 == 0) Frames(1);
        }
        Frames(1);
        return std::make_pair(GetScene().FindComponents<Loot>().size(), GetScene().FindComponents<TreasureTrail>().size());
    };
    const auto [loot300, trails300] = walk(300);
    const auto [loot600, trails600] = walk(300);
    // Guards against a walk that broke off early, which would make the size limits below easy to
    // meet.
    EXPECT_GT(path.RootPathTile()->Spec.TotalTiles, 590);
    ASSERT_GT(loot300, 0u);
    // Leaves room for chance, not for growth: 200 loot after the first walk allows fewer than 200
    // * 13 / 10 + 10 = 270 after the second.
    EXPECT_LT(loot600, loot300 * 13 / 10 + 10);
    EXPECT_LT(trails600, trails300 * 13 / 10 + 5);
    // What is out of the pools lies on live tiles.
    size_t live = 0;
    // A handle whose tile is gone tests false, so only tiles that still exist are counted. A tile
    // carries at most one trail, which makes this the limit for spawned trails.
    for (const TileHandle& t : path.AllTiles) live += t ? 1 : 0;
    EXPECT_LE(GetScene().Pools().Get(TreasureTrail::Pool)->SpawnedCount(), live);
    for (TreasureTrail* trail : GetScene().FindComponents<TreasureTrail>()) {
        GameObject* parent = trail->Object().Parent();
        // A trail has two proper places: beneath the pool's root while it rests, or beneath a tile
        // that is not destroyed.
        const bool resting = parent == GetScene().Pools().Get(TreasureTrail::Pool)->Root();
        EXPECT_TRUE(resting || (parent && parent->GetComponent<PathTile>() && !parent->IsDestroyed()));
    }
}

// A hand-laid path, to run through a known trail.
class LootGrabTwiceTest : public LootInGameTest {
protected:
    // Runs before the game is built, so the scene's PathMaster component is created as a TestPath
    // with eight straight tiles in a row. The test coin is worth 5, which makes the total easy to
    // check.
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 8; ++i) TestPath::Layout.push_back({TileClassification::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Add("Test/Coin", {{"name", "Coin"}, {"components", {{{"type", "Loot"}, {"lootValue", 5}}}}});
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
};

// Three coins of 5 give 15 when each is taken once; if both grabbers were paid for each coin it
// would be 30. The run goes on to tile 4, two tiles past the trail on tile 2, so the knight has
// passed every coin.
TEST_F(LootGrabTwiceTest, TwoGrabbersReachingTheSameCoinsInTheSameFramesTakeEachOnce) {
    Knight().Object().AddComponent<LootGrabber>();
    PathTile* tile = static_cast<TestPath*>(PathNetwork::SharedInstance)->Tile(2);
    GameObject* trail = GetScene().CreateObject("Trail");
    trail->AddComponent<TreasureTrail>();
    trail->SetParent(&tile->Object(), false);
    // The positions are relative to the trail and so to the tile's centre, which puts the coins in
    // the middle lane where the knight runs.
    for (float z : {-6.0f, 0.0f, 6.0f})
        GetScene().Pools().Create(Loot::Pool).Spawn("Test/Coin", trail, {0.0f, 0.5f, z}, glm::quat(1, 0, 0, 0));
    tile->TreasureTrail = trail;
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == static_cast<TestPath*>(PathNetwork::SharedInstance)->Tile(4); }, 5.0));
    EXPECT_EQ(Knight().lootCollected, 15);
}

}  // namespace
}  // namespace brv::testing
