#include "dungeon/PathMaster.h"
#include "hazards/critters/CritterFixture.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

class CritterReactionTest : public CritterFixture {};

// What one run-in does to a jelly cube and the knight, by the powers the knight carries.
TEST_F(CritterReactionTest, EachPowerSmashesACritterAndPaysAsItShould) {
    struct Case {
        const char* what;
        bool rampage, lightning;
        int swords, shields;
        bool smashed;
        int swordsAfter, shieldsAfter, multiplierAfter, lootAfter;
    };
    const Case cases[] = {
        {"rampage with a sword", true, false, 2, 0, true, 2, 0, 2, 0},  // no swing used up
        {"sword", false, false, 2, 0, true, 1, 0, 2, 10},               // the store's level-0 loot
        {"shield", false, false, 0, 2, true, 0, 1, 2, 0},
        {"sword beats shield", false, false, 1, 1, true, 0, 1, 2, 10},
        {"charged lightning", false, true, 0, 0, true, 0, 0, 3, 0},
        {"nothing", false, false, 0, 0, false, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCounters();
        Character& k = Knight();
        k.Rampaging = c.rampage;
        k.LightningCharged = c.lightning;
        k.SwordBlocks = c.swords;
        k.ShieldBlocks = c.shields;
        JellyCube* cube = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", KnightAt() + 3.0f * KnightForward());
        ASSERT_NE(cube, nullptr);
        cube->Collided(&cube->Object());
        EXPECT_EQ(Handled(), c.smashed);
        EXPECT_EQ(cube->isDead, c.smashed);
        EXPECT_EQ(cube->Object().ActiveSelf(), !c.smashed);
        EXPECT_EQ(k.CrittersKilled, c.smashed ? 1 : 0);
        EXPECT_EQ(k.SwordBlocks, c.swordsAfter);
        EXPECT_EQ(k.ShieldBlocks, c.shieldsAfter);
        EXPECT_EQ(k.ScoreMultiplier, c.multiplierAfter);
        EXPECT_EQ(k.lootCollected, c.lootAfter);
        EXPECT_FALSE(k.LightningCharged);
    }
}

TEST_F(CritterReactionTest, AFireballSmashesWithAMultiplierIncrementOfOne) {
    ResetCounters();
    JellyCube* cube = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", KnightAt() + 3.0f * KnightForward());
    ASSERT_NE(cube, nullptr);
    cube->FireballResponse();
    EXPECT_TRUE(cube->isDead);
    EXPECT_FALSE(cube->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 1);
    EXPECT_EQ(Knight().ScoreMultiplier, 2);
}

TEST_F(CritterReactionTest, OnlyHitsOnTheCritterOrTwoLevelsDownCount) {
    ResetCounters();
    Knight().Rampaging = true;
    Gork* gork = SpawnGork({500, 0, 500}, -1);
    ASSERT_NE(gork, nullptr);
    GameObject* model = gork->Object().FindChild("Gork");
    GameObject* hips = model->FindChild("Hips");
    GameObject* spine = hips->FindChild("Spine");
    ASSERT_NE(spine, nullptr);
    gork->Collided(spine);  // a great-grandchild
    EXPECT_FALSE(Handled());
    EXPECT_TRUE(gork->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 0);
    gork->Collided(hips);
    EXPECT_TRUE(Handled());
    EXPECT_FALSE(gork->Object().ActiveSelf());
    EXPECT_EQ(Knight().CrittersKilled, 1);
}

TEST_F(CritterReactionTest, WithNoPowerTheGorkStrikesAndStandsAndTheKnightDies) {
    ResetCounters();
    Gork* gork = SpawnGork({500, 0, 500}, 3);
    ASSERT_NE(gork, nullptr);
    gork->Collided(&gork->Object());
    EXPECT_FALSE(Handled());  // the knight's sweep kills it
    EXPECT_EQ(gork->CurrentState, CritterState::None);
    EXPECT_TRUE(gork->charAnimation->IsPlaying("attack"));
}

// The real corridor: a rampaging knight with a sword runs into the mimic and on.
TEST_F(CritterReactionTest, ARampagingKnightRunsThroughTheMimicCorridorWithItsSwordUnused) {
    PathMaster* master = PathMaster::SharedInstance;
    master->DestroyAllTiles();
    PathTile* tile = master->CreatePathTile(TileClassification::Straight, nullptr, CardinalDirection::North);
    master->RootPathTileLink = tile;
    PathTile* critterTile = nullptr;
    for (int i = 1; i < 8; ++i) {
        tile = master->CreatePathTile(i == 3 ? TileClassification::Critter : TileClassification::Straight, tile,
                                      CardinalDirection::North);
        if (i != 3) continue;
        critterTile = tile;
        if (TileVisualization* old = tile->Visualization.Get()) {
            old->Clean();
            GetScene().Pools().Get(PathMaster::VisualizationPool)->Despawn(&old->Object());
        }
        master->AddVisualizationToTile(tile, master->Catalog().Find("dungeon_critter_mimic_prefab"), nullptr);
    }
    master->PathTileLeaves.clear();
    Mimic* mimic = critterTile->Visualization->Object().GetComponentInChildren<Mimic>();
    ASSERT_NE(mimic, nullptr);
    Knight().Reset();
    TutorialManager::SharedInstance->TutorialJumpAhead = true;
    Knight().StartClicked();
    Knight().Rampaging = true;
    Knight().SwordBlocks = 2;
    RunUntil([&] { return Knight().IsDead() || Knight().GetTransform().Position().z > 75.0f; }, 12.0);
    EXPECT_FALSE(Knight().IsDead());
    EXPECT_EQ(Knight().SwordBlocks, 2);
    EXPECT_EQ(Knight().CrittersKilled, 1);
    EXPECT_TRUE(mimic->isDead);
    EXPECT_FALSE(mimic->parentprefab->ActiveSelf());
}

}  // namespace
}  // namespace brv::testing
