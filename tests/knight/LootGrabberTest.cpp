#include "engine/pool/PoolManager.h"
#include "knight/LootGrabber.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "treasure/Loot.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

using TC = TileClassification;

class LootGrabberTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 12; ++i) TestPath::Layout.push_back({TC::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Add("Test/Coin", {{"name", "Coin"}, {"components", {{{"type", "Loot"}, {"lootValue", 5}}}}});
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    PathTile* Tile(size_t i) { return static_cast<TestPath*>(PathNetwork::SharedInstance)->Tile(i); }
    // Lays a trail of coins along the middle lane of a tile; the trail object is reused if given.
    GameObject* LayTrail(PathTile* tile, GameObject* trail = nullptr, float lane = 0.0f) {
        if (!trail) {
            trail = GetScene().CreateObject("Trail");
            trail->AddComponent<TreasureTrail>();
        }
        trail->SetParent(&tile->Object(), false);
        trail->transform.SetLocalPosition(glm::vec3(0.0f));
        SpawnPool& pool = GetScene().Pools().Create(Loot::Pool);
        for (float z : {-6.0f, 0.0f, 6.0f}) pool.Spawn("Test/Coin", trail, {lane, 1.0f, z}, glm::quat(1, 0, 0, 0));
        tile->TreasureTrail = trail;
        return trail;
    }
    void Run() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }
};

TEST_F(LootGrabberTest, TakesTheCoinsItRunsThroughAndOnlyThose) {
    LayTrail(Tile(2));
    LayTrail(Tile(3), nullptr, 3.333f);  // another lane: out of reach
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == Tile(4); }, 5.0));
    EXPECT_EQ(Knight().lootCollected, 15);
}

TEST_F(LootGrabberTest, ManaMadnessReachesFurther) {
    LayTrail(Tile(2), nullptr, 3.333f);
    Run();
    Knight().StartManaMadness();
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == Tile(3); }, 5.0));
    EXPECT_EQ(Knight().lootCollected, 15);
}

TEST_F(LootGrabberTest, APooledTrailMetAgainFurtherOnIsListedAnew) {
    GameObject* trail = LayTrail(Tile(2));
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == Tile(3); }, 5.0));
    EXPECT_EQ(Knight().lootCollected, 15);
    // The same trail object comes back on a tile ahead, after a tile without a trail.
    Tile(2)->TreasureTrail.Reset();
    LayTrail(Tile(5), trail);
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == Tile(6); }, 5.0));
    EXPECT_EQ(Knight().lootCollected, 30);
}

class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(LootGrabberTest, ItTakesCoinsInThePhysicsStepAsTheKnightMoves) {
    // Coins are measured where the knight's steps put it: a frame with no step (a fast frame
    // rate) takes none, so a coin at the edge of the reach is taken or missed alike at any rate.
    GameObject* trail = LayTrail(Tile(2), nullptr, 3.333f);  // out of reach until moved
    for (int i = 0; i < 3; ++i) LayTrail(Tile(2), trail, 3.333f);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().currentTile.Get() == Tile(2); }, 5.0));
    StepCounter* counter = GetScene().CreateObject("Counter")->AddComponent<StepCounter>();
    Frames(1);
    int stillFrames = 0;
    for (int frame = 0; frame < 12; ++frame) {
        const std::vector<Loot*> left = trail->GetComponent<TreasureTrail>()->LootObjects();
        if (left.empty()) break;
        left.front()->GetTransform().SetPosition(Knight().CharStagePosition());
        const int loot = Knight().lootCollected, steps = counter->steps;
        Frames(1);
        const bool stepped = counter->steps != steps;
        stillFrames += !stepped;
        EXPECT_EQ(Knight().lootCollected, stepped ? loot + 5 : loot) << "frame " << frame;
    }
    EXPECT_GT(stillFrames, 0);  // 60 frames a second: some frames run no step
}

}  // namespace
}  // namespace brv::testing
