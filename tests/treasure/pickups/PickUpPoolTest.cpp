// The pool "PickUps" in the real game: built at start with the looks the store gives, rebuilt
// after an upgrade without leaving any tile or trail holding an instance that dies, and given
// back what lay on a tile when the tile goes.
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "progression/ProgressManager.h"
#include "engine/pool/PoolManager.h"
#include "support/GameFixture.h"
#include "treasure/pickups/PickUp.h"
#include "treasure/pickups/PickUpRuleManager.h"

#include <functional>

namespace brv::testing {
namespace {

// Counts the times its object went back to a pool.
class DespawnProbe : public Component {
public:
    int despawned = 0;
    void OnDespawned() override { ++despawned; }
};

class PickUpPoolTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        rules = PickUpRuleManager::SharedInstance;
        ASSERT_NE(rules, nullptr);
    }
    SpawnPool* Pool() { return GetScene().Pools().Get(PickUpRuleManager::Pool); }
    std::vector<PathTile*> Tiles() {
        std::vector<PathTile*> tiles;
        for (const TileHandle& t : PathMaster::SharedInstance->AllTiles)
            if (PathTile* tile = t.Get()) tiles.push_back(tile);
        return tiles;
    }
    static bool AnyDestroyedBeneath(const GameObject& o) {
        for (const GameObject* child : o.Children())
            if (child->IsDestroyed() || AnyDestroyedBeneath(*child)) return true;
        return false;
    }
    static glm::vec3 At(PickUp::PickUpPosition p) { return PickUp::VectorPositionForPickUpPosition(p); }

    PickUpRuleManager* rules = nullptr;
};

TEST_F(PickUpPoolTest, TheStartBuildsThePoolWithTheStoresLooks) {
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(rules->ShieldPrefabIndex, 0);
    EXPECT_EQ(rules->SwordPrefabIndex, 0);
    EXPECT_EQ(rules->CollectibleEntries().size(), 12u);
    for (const std::string& t : {rules->RampagePrefab, rules->ManaCrystalPrefab, rules->ShieldPrefabs[0],
                                 rules->SwordPrefabs[0], rules->Collectibles[0], rules->Collectibles[11]})
        EXPECT_TRUE(Pool()->HasTemplate(t)) << t;
    EXPECT_FALSE(Pool()->HasTemplate(rules->ShieldPrefabs[1]));
}

// Whether a crystal comes out of the pool new or again must not move the run's draws: a resumed
// run starts with an empty pool where the run that was left had crystals resting in it.
TEST_F(PickUpPoolTest, ACrystalOutOfThePoolNewOrAgainDrawsNothingFromTheGame) {
    PathTile* tile = Tiles().front();
    for (int round = 0; round < 2; ++round) {  // made first, then taken from the resting ones
        const RandomGenerator::State before = GameRandom().GetState();
        GameObject* crystal = Pool()->Spawn(rules->ManaCrystalPrefab, &tile->Object(), At(PickUp::PickUpPosition(4)),
                                            glm::quat(1, 0, 0, 0));
        ASSERT_NE(crystal, nullptr);
        Frames(2);  // its start
        const RandomGenerator::State after = GameRandom().GetState();
        EXPECT_TRUE(std::equal(before.s, before.s + 4, after.s)) << "round " << round;
        ASSERT_TRUE(Pool()->Despawn(crystal));
    }
}

TEST_F(PickUpPoolTest, ARebuildLeavesNoTileOrTrailHoldingADeadInstance) {
    std::vector<PathTile*> tiles = Tiles();
    ASSERT_GE(tiles.size(), 5u);
    // Something on several tiles, and a weapon lying on a treasure trail.
    rules->InstantiateAndPlacePickUp(PickUpType::Shield, At(PickUp::PickUpPosition::MidLeftFloor), tiles[1]);
    rules->InstantiateAndPlacePickUp(PickUpType::Rampage, At(PickUp::PickUpPosition::FarMiddleHigh), tiles[2]);
    rules->InstantiateAndPlaceCollectible(rules->CollectibleEntries()[4], At(PickUp::PickUpPosition::FarLeftFloor),
                                          tiles[3]);
    GameObject* trail = GetScene().CreateObject("TreasureTrail", &tiles[4]->Object());
    GameObject* weapon = Pool()->Spawn(rules->SwordPrefabs[0], trail);
    ASSERT_NE(weapon, nullptr);
    ASSERT_GE(Pool()->SpawnedCount(), 4u);
    std::vector<DespawnProbe*> probes;
    for (PathTile* tile : tiles)
        for (GameObject* o : {tile->pickup.Get(), tile->collectible.Get()})
            if (o) probes.push_back(o->AddComponent<DespawnProbe>());
    probes.push_back(weapon->AddComponent<DespawnProbe>());
    std::vector<int> before;
    for (DespawnProbe* p : probes) before.push_back(p->despawned);

    SetUpgrade(UpgradeType::Shield, 4);  // the third look
    SetUpgrade(UpgradeType::Weapon, 5);  // the fourth
    rules->RebuildPickUpSpawnPool();
    // The old pool is gone at once. Every instance went back to it first, and no tile's link
    // was left pointing at one that then died: the links were cleared.
    EXPECT_EQ(Pool(), nullptr);
    for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->despawned, before[i] + 1) << i;
    for (PathTile* tile : Tiles()) {
        EXPECT_TRUE(tile->pickup == ObjectHandle());
        EXPECT_TRUE(tile->collectible == ObjectHandle());
        EXPECT_FALSE(AnyDestroyedBeneath(tile->Object())) << tile->Object().Name();
    }
    EXPECT_TRUE(trail->Children().empty());

    Frames(1);
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(rules->ShieldPrefabIndex, 2);
    EXPECT_EQ(rules->SwordPrefabIndex, 3);
    EXPECT_TRUE(Pool()->HasTemplate(rules->ShieldPrefabs[2]));
    EXPECT_TRUE(Pool()->HasTemplate(rules->SwordPrefabs[3]));
    EXPECT_EQ(Pool()->SpawnedCount(), 0u);
    // The new looks go out from the new pool.
    GameObject* shield = rules->InstantiateAndPlacePickUp(PickUpType::Shield, At(PickUp::PickUpPosition::MidLeftFloor),
                                                          tiles[1]);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(Pool()->IsSpawned(shield));
    EXPECT_EQ(shield->Name(), "Shield_2");
    Seconds(1.0);  // and the game runs on
    EXPECT_TRUE(Pool()->IsSpawned(shield));
}

TEST_F(PickUpPoolTest, ARemovedTileGivesItsPickUpsBack) {
    std::vector<PathTile*> tiles = Tiles();
    PathTile* tile = tiles[2];
    GameObject* sword = rules->InstantiateAndPlacePickUp(PickUpType::Sword, At(PickUp::PickUpPosition::MidLeftFloor),
                                                         tile);
    GameObject* idol = rules->InstantiateAndPlaceCollectible(rules->CollectibleEntries()[10],
                                                             At(PickUp::PickUpPosition::FarRightFloor), tile);
    ASSERT_TRUE(sword && idol);
    PathMaster::SharedInstance->CleanTile(tile);
    for (GameObject* o : {sword, idol}) {
        EXPECT_FALSE(Pool()->IsSpawned(o));
        EXPECT_FALSE(o->IsDestroyed());
        EXPECT_EQ(o->Parent(), Pool()->Root());
    }
    EXPECT_FALSE(tile->pickup);
    EXPECT_FALSE(tile->collectible);
}

TEST_F(PickUpPoolTest, AGrownPathCarriesPickUpsBeneathItsTiles) {
    for (int i = 0; i < 30; ++i) PathMaster::SharedInstance->ExtendPath();
    int found = 0;
    for (PathTile* tile : Tiles()) {
        for (GameObject* o : {tile->pickup.Get(), tile->collectible.Get()}) {
            if (!o) continue;
            ++found;
            EXPECT_EQ(o->Parent(), &tile->Object());
            EXPECT_TRUE(Pool()->IsSpawned(o));
            EXPECT_EQ(o->Layer(), 11);
        }
    }
    EXPECT_GT(found, 3);
}

// The vault lists the twelve collectibles as the pick-up rules hold them, one per type in order.
TEST_F(PickUpPoolTest, TheRecordListsEveryCollectibleTemplateInTypeOrder) {
    const std::vector<std::string> all = ProgressManager::AllCollectibles();
    ASSERT_EQ(all.size(), size_t(CollectibleType::Max));
    const auto& entries = PickUpRuleManager::SharedInstance->CollectibleEntries();
    ASSERT_EQ(entries.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(entries[i].MyType, CollectibleType(int32_t(i))) << all[i];
}

}  // namespace
}  // namespace brv::testing
