// How chains of trails run across tiles and how they end.
#include "core/EnumNames.h"
#include "core/Log.h"
#include "support/CaseNames.h"
#include "treasure/LootFixture.h"
#include "treasure/TreasureChest.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <map>

namespace brv::testing {
namespace {

// The digits give the lanes a trail starts and ends in, a single digit meaning both. Each lane has
// two trails that start in it, so a chain on these names is never cut short for want of one that
// fits.
const std::vector<std::string> kMixed = {"Lane0", "Lane1", "Lane2", "Shift01", "Shift12", "Shift21"};

class LootChainTest : public LootFixture {
protected:
    // Tiles two behind the newest give their trail back, as the path master's pruning would.
    void Recycle(PathTile* old) {
        // A tile in a gap has no trail. The link is cleared after the despawn so that the tile
        // does not keep pointing at a pooled trail.
        if (TreasureTrail* t = TrailOf(old)) t->DespawnRecursively();
        old->TreasureTrail.Reset();
    }
};

TEST_F(LootChainTest, ChainsRunFromMinToMaxTilesInTheirLaneWithAuthoredGaps) {
    MakeRules({{"MinTilesInTrail", 2}, {"MaxTilesInTrail", 5}, {"MinTilesBetweenTrails", 1},
               {"MaxTilesBetweenTrails", 3}});
    PathTile* before = MakeTile(nullptr, TC::Straight, kMixed);
    PathTile* older = nullptr;
    std::map<int, int> chains, gaps;
    int run = 0, gap = 0;
    // A chain and its gap take at most 5 + 3 = 8 tiles, so 2500 tiles give some 312 chains even at
    // the longest, enough for the shares below.
    for (int i = 0; i < 2500; ++i) {
        PathTile* tile = MakeTile(before, TC::Straight, kMixed);
        const TreasureTrail* now = TrailOf(tile);
        const TreasureTrail* last = TrailOf(before);
        if (now && last) {
            ASSERT_EQ(now->startLane, last->endLane) << "tile " << i;
            ASSERT_EQ(tile->Spec.TilesSinceStartLoot, before->Spec.TilesSinceStartLoot + 1);
        }
        // A length is entered when the other kind of tile follows, so the stretch cut off by the
        // end of the loop is left out of the counts.
        if (now) {
            if (gap) ++gaps[gap];
            gap = 0;
            ++run;
        } else {
            if (run) ++chains[run];
            run = 0;
            ++gap;
        }
        // The tile before the newest keeps its trail, since the next tile must go on from it and
        // the checks above read its end lane.
        if (older) Recycle(older);
        older = before;
        before = tile;
    }
    int total = 0;
    for (auto [length, n] : chains) total += n;
    ASSERT_GT(total, 300);
    EXPECT_EQ(chains.begin()->first, 2);
    EXPECT_EQ(chains.rbegin()->first, 5);  // never longer
    // Past its least length a chain stops with chance 70 in 100 on each tile.
    EXPECT_NEAR(double(chains[2]) / total, 0.7, 0.05);
    // Three tiles means going on once and then stopping: 0.3 * 0.7 = 0.21.
    EXPECT_NEAR(double(chains[3]) / total, 0.3 * 0.7, 0.04);
    EXPECT_EQ(gaps.begin()->first, 1);
    EXPECT_EQ(gaps.rbegin()->first, 3);
}

TEST_F(LootChainTest, AChainStopsWhereNoTrailGoesOnInItsLane) {
    MakeRules({{"MinTilesInTrail", 1}, {"MaxTilesInTrail", 10}, {"MinTilesBetweenTrails", 0},
               {"MaxTilesBetweenTrails", 0}});
    // Chains go on with chance 30 in 100; each try needs the right lane to go on.
    int wentOn = 0;
    // Shift01 ends in lane 1, while the three trails offered next start in lanes 0, 2 and 2. About
    // 60 of the 200 tries would go on, and each must end there instead.
    for (int i = 0; i < 200; ++i) {
        PathTile* first = MakeTile(MakeTile(nullptr, TC::Straight, {}), TC::Straight, {"Shift01"});
        PathTile* next = MakeTile(first, TC::Straight, {"Lane0", "Lane2", "Shift21"});
        ASSERT_NE(TrailOf(first), nullptr);
        wentOn += TrailOf(next) != nullptr;
        EXPECT_EQ(next->Spec.TilesSinceLastLoot, 0);
        Recycle(first);
        Recycle(next);
    }
    EXPECT_EQ(wentOn, 0);
}

struct EndCase {
    TC attachClass;
    const char* trail;
    bool special;  // can end in a chest or mimic
};

class LootChainEndTest : public LootChainTest, public ::testing::WithParamInterface<EndCase> {};

// The end of a chain is settled when the tile after it is made, not when its own trail is laid, so
// the loot is counted in between. Both curves stand at 1 and the mimic is tried first, so no case
// may show a chest.
TEST_P(LootChainEndTest, OnlyAChainEndingOnOneSplineOffTurnsEndsInAChestOrMimic) {
    const EndCase c = GetParam();
    // Every chain ends after one tile and always would end in a mimic where it may.
    MakeRules({{"MinTilesInTrail", 1}, {"MaxTilesInTrail", 1}, {"MinTilesBetweenTrails", 0},
               {"MaxTilesBetweenTrails", 0}, {"MimicWeightingCurve", {{0, 1}, {1, 1}}},
               {"TreasureChestWeightingCurve", {{0, 1}, {1, 1}}}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    PathTile* ending = MakeTile(root, c.attachClass, {c.trail});
    ASSERT_NE(TrailOf(ending), nullptr);
    const int points = int(TrailOf(ending)->LootObjects().size());
    MakeTile(ending, TC::Straight, {"Lane1"});
    const TreasureTrail* trail = TrailOf(ending);
    EXPECT_EQ(trail->LastLoot, c.special ? LastLootType::Mimic : LastLootType::Normal);
    EXPECT_EQ(CountBeneath(ending, "Mimic"), c.special ? 1 : 0);
    EXPECT_EQ(CountBeneath(ending, "Chest"), 0);
    // The mimic took the last coin's place.
    EXPECT_EQ(int(trail->LootObjects().size()), c.special ? points - 1 : points);
    if (c.special) {
        EXPECT_EQ(trail->LastLootTransform->Name(), "Mimic");
    }
}

// Straight with Split1 fails by its trail alone and LTurn with Lane1 by its tile alone, so each
// condition is tested apart from the other.
INSTANTIATE_TEST_SUITE_P(Ends, LootChainEndTest,
                         ::testing::Values(EndCase{TC::Straight, "Lane1", true}, EndCase{TC::Obstacle, "Lane1", true},
                                           EndCase{TC::Straight, "Split1", false},
                                           EndCase{TC::LTurn, "Lane1", false}, EndCase{TC::RTurn, "Lane1", false},
                                           EndCase{TC::TJunction, "Split1", false},
                                           EndCase{TC::LeftT, "Lane1", false}, EndCase{TC::RightT, "Lane1", false}),
                         [](const auto& info) {
                             return ::brv::testing::CaseName(std::string(EnumName(info.param.attachClass)) + "_" +
                                                             info.param.trail);
                         });

struct ChoiceCase {
    int totalTiles, mimicMaxTiles, chestMaxTiles;
    double mimic, chest;  // expected shares of the chain ends
};

// Keys with slopes: straight from (0, 0) to (1, 1).
const nlohmann::json kLinear = {{0, 0, 1, 1}, {1, 1, 1, 1}};

class LootChoiceTest : public LootChainTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The share of mimics is T / MimicMaxTiles, at most 1, and a chest gets what its own T /
// ChestMaxTiles leaves above that, at least 0. With T = 20 and limits of 100 and 50 the curves
// give 0.2 and 0.4: a draw below 0.2 is a mimic, one from 0.2 to 0.4 a chest, so 0.2 each.
TEST_P(LootChoiceTest, ChestOrMimicByPathLengthOverTheirMaxTiles) {
    const ChoiceCase c = GetParam();
    SetUpgrade(UpgradeType::Loot, 3);  // chests worth 75
    MakeRules({{"MinTilesInTrail", 1}, {"MaxTilesInTrail", 1}, {"MinTilesBetweenTrails", 0},
               {"MaxTilesBetweenTrails", 0}, {"MimicWeightingCurve", kLinear},
               {"TreasureChestWeightingCurve", kLinear}, {"MimicMaxTiles", c.mimicMaxTiles},
               {"ChestMaxTiles", c.chestMaxTiles}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    // Two tiles follow the root, so the second, which decides, has the case's total: for 20 the
    // root holds 18, then come 19 and 20.
    root->Spec.TotalTiles = c.totalTiles - 2;
    constexpr int kTries = 1500;
    int mimics = 0, chests = 0;
    for (int i = 0; i < kTries; ++i) {
        PathTile* ending = MakeTile(root, TC::Straight, {"Lane1"});
        MakeTile(ending, TC::Straight, {});  // T of this tile decides
        TreasureTrail* trail = TrailOf(ending);
        mimics += trail->LastLoot == LastLootType::Mimic;
        chests += trail->LastLoot == LastLootType::Chest;
        EXPECT_EQ(CountBeneath(ending, "Chest"), trail->LastLoot == LastLootType::Chest ? 1 : 0);
        if (trail->LastLoot == LastLootType::Chest) {
            EXPECT_EQ(trail->LastLootTransform->GetComponent<TreasureChest>()->lootValue, 75);
        }
        Recycle(ending);
    }
    // For a share of 0.2 over 1500 tries the standard deviation is about 0.01, so 0.035 leaves
    // room for more than three of them.
    EXPECT_NEAR(double(mimics) / kTries, c.mimic, 0.035);
    EXPECT_NEAR(double(chests) / kTries, c.chest, 0.035);
}

// A draw r below the mimic curve is a mimic, else below the chest curve a chest.
INSTANTIATE_TEST_SUITE_P(Lengths, LootChoiceTest,
                         ::testing::Values(ChoiceCase{20, 100, 50, 0.2, 0.2}, ChoiceCase{40, 400, 40, 0.1, 0.9},
                                           ChoiceCase{10, 10, 100, 1.0, 0.0}, ChoiceCase{30, 300, 300, 0.1, 0.0}),
                         [](const auto& info) {
                             const ChoiceCase& c = info.param;
                             return "Tiles" + std::to_string(c.totalTiles) + "_Mimic" + std::to_string(c.mimicMaxTiles) +
                                    "_Chest" + std::to_string(c.chestMaxTiles);
                         });

TEST_F(LootChainTest, WithoutAMimicTemplateChainsEndInChestsAndSaySoOnce) {
    MemoryLogSink log;
    MakeRules({{"MinTilesInTrail", 1}, {"MaxTilesInTrail", 1}, {"MinTilesBetweenTrails", 0},
               {"MaxTilesBetweenTrails", 0}, {"MimicWeightingCurve", {{0, 1}, {1, 1}}},
               {"TreasureChestWeightingCurve", {{0, 0}, {1, 0}}}, {"MimicPrefab", "Test/NoMimicHere"}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    for (int i = 0; i < 3; ++i) {
        PathTile* ending = MakeTile(root, TC::Straight, {"Lane1"});
        MakeTile(ending, TC::Straight, {});
        // The chest curve is 0, so this chest comes from the mimic's draw, not from one of its
        // own.
        EXPECT_EQ(TrailOf(ending)->LastLoot, LastLootType::Chest);
        EXPECT_EQ(CountBeneath(ending, "Chest"), 1);
    }
    int said = 0;
    for (const LogLine& line : log.Lines()) said += line.text.find("Test/NoMimicHere") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(LootChainTest, TreasureRoomsAlwaysGetTheirFirstTrailFilledWithCoinsAndChests) {
    AddTrail("Room", 1, 1, {LanePoints(0, 10), LanePoints(1, 10), LanePoints(2, 10)});
    // The gap would hold back any other trail.
    MakeRules({{"MinTilesBetweenTrails", 100}, {"MaxTilesBetweenTrails", 100}, {"TreasureRoomChestChance", 0.25}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    int chests = 0, coins = 0;
    for (int i = 0; i < 20; ++i) {
        // The trail has three lanes of 10 points, 30 in all, and 20 rooms make the 600 below. Room
        // stands first in the list and must be taken each time, although Lane1 is offered too.
        PathTile* room = MakeTile(root, TC::Treasure, {"Room", "Lane1"}, true);
        ASSERT_NE(TrailOf(room), nullptr);
        EXPECT_EQ(room->TreasureTrailPrefabName, "Room");
        chests += CountBeneath(room, "Chest");
        coins += CountBeneath(room, "Coin");
        EXPECT_EQ(CountBeneath(room, "Chest") + CountBeneath(room, "Coin"), 30);
        Recycle(room);
    }
    EXPECT_NEAR(chests / 600.0, 0.25, 0.05);
    EXPECT_EQ(chests + coins, 600);
}

TEST_F(LootChainTest, WithTheArmoryKeyATreasureRoomHoldsArmsAndNoCoins) {
    AddTrail("Room", 1, 1, {LanePoints(0, 10), LanePoints(1, 10), LanePoints(2, 10)});
    loadout.SetTrinket(TrinketType::ArmoryKey, true);
    // The rooms take their arms from this manager's lists, here one name each, so that they can be
    // counted by name.
    PickUpRuleManager* pickUps = scene.CreateObject("PickUpRules")->AddComponent<PickUpRuleManager>();
    pickUps->SwordPrefabs = {"Test/Sword"};
    pickUps->ShieldPrefabs = {"Test/Shield"};
    MakeRules({{"TreasureRoomChestChance", 0.25}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    int swords = 0, shields = 0;
    for (int i = 0; i < 20; ++i) {
        PathTile* room = MakeTile(root, TC::Treasure, {"Room"}, true);
        EXPECT_TRUE(TrailOf(room)->LootObjects().empty());
        swords += CountBeneath(room, "Sword");
        shields += CountBeneath(room, "Shield");
        Recycle(room);
        // The arms are not in the loot list, yet recycling the trail must give them back to their
        // pool too.
        EXPECT_EQ(scene.Pools().Create(TreasureTrail::PickUpPool).SpawnedCount(), 0u);
    }
    // Where a chest would stand (one in four), and rarely elsewhere.
    EXPECT_NEAR((swords + shields) / 600.0, 0.25 + 0.75 * 0.01, 0.05);
    // About 0.2575 * 600 = 154 arms are expected; both kinds must have a fair part in them.
    EXPECT_GT(swords, 30);
    EXPECT_GT(shields, 30);
}

TEST_F(LootChainTest, TheTutorialLaysItsFourthTrailOnItsLootLessonsOnly) {
    GameObject* t = scene.CreateObject("Tutorial");
    t->AddComponent<TutorialManager>()->TutorialMode = true;
    // No gap is asked for, so a missing trail below is the tutorial's doing and not the gap's.
    MakeRules({{"MinTilesBetweenTrails", 0}, {"MaxTilesBetweenTrails", 0}});
    const std::vector<std::string> four = {"Lane0", "Lane2", "Shift01", "Shift12"};
    auto lesson = [](int id) { return [id](TileVisualization& v) { v.TutorialID = id; }; };
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    root->Spec.TilesSinceLastLoot = 6;
    // 24 and 27 lie just outside the two lessons that have loot, 25 and 26.
    for (int id : {0, 24, 27}) EXPECT_EQ(TrailOf(MakeTile(root, TC::Straight, four, false, CardinalDirection::North, lesson(id))), nullptr);
    for (int id : {25, 26}) {
        PathTile* tile = MakeTile(root, TC::Straight, four, false, CardinalDirection::North, lesson(id));
        ASSERT_NE(TrailOf(tile), nullptr) << id;
        EXPECT_EQ(tile->TreasureTrail->Name(), "Shift12");
        EXPECT_TRUE(tile->TreasureTrailPrefabName.empty());  // not recorded
        // One more than the root's 6: a tutorial trail does not set the count back to 0.
        EXPECT_EQ(tile->Spec.TilesSinceLastLoot, 7);
        EXPECT_FALSE(TrailOf(tile)->LootObjects().empty());
    }
}

// r is the draw, tier the player's loot tier; index is the expected loot: 0 coin, 1 green, 2 blue,
// 3 red.
struct TierCase {
    float r;
    int totalTiles, tier, index;
};

class LootTierTest : public LootFixture, public ::testing::WithParamInterface<TierCase> {};

TEST_P(LootTierTest, GemsComeWithTheLootTierFromTheirMinTilesOn) {
    const TierCase c = GetParam();
    MakeRules({{"GreenGemWeightingCurve", {{0, 0.1}, {1, 0.1}}}, {"BlueGemWeightingCurve", {{0, 0.1}, {1, 0.1}}},
               {"RedGemWeightingCurve", {{0, 0.1}, {1, 0.1}}}, {"GreenGemMinTiles", 10}, {"GreenGemMaxTiles", 20},
               {"BlueGemMinTiles", 30}, {"BlueGemMaxTiles", 40}, {"RedGemMinTiles", 50}, {"RedGemMaxTiles", 60}});
    EXPECT_EQ(rules->LootIndexFor(c.r, c.totalTiles, c.tier), c.index);
}

// Pairs at the limits: green is refused at 9 tiles and given at 10, and at 29, one short of blue's
// 30, the lowest draw is green even at tier 3.
INSTANTIATE_TEST_SUITE_P(Draws, LootTierTest,
                         ::testing::Values(TierCase{0.0f, 1000, 0, 0}, TierCase{0.05f, 9, 3, 0}, TierCase{0.05f, 10, 1, 1},
                                           TierCase{0.05f, 35, 1, 1}, TierCase{0.15f, 35, 1, 0},
                                           TierCase{0.05f, 35, 2, 2}, TierCase{0.15f, 35, 2, 1},
                                           TierCase{0.25f, 35, 2, 0}, TierCase{0.05f, 29, 3, 1},
                                           TierCase{0.05f, 55, 3, 3}, TierCase{0.15f, 55, 3, 2},
                                           TierCase{0.25f, 55, 3, 1}, TierCase{0.35f, 55, 3, 0}),
                         [](const auto& info) {
                             const TierCase& c = info.param;
                             return "Draw" + std::to_string(int(c.r * 100.0f + 0.5f)) + "_Tiles" +
                                    std::to_string(c.totalTiles) + "_Tier" + std::to_string(c.tier);
                         });

TEST_F(LootChainTest, AtLootTierZeroEveryLootIsACoin) {
    // The curves, the least tiles and the path length all allow gems, so the tier alone holds them
    // back.
    MakeRules({{"MinTilesBetweenTrails", 0}, {"MaxTilesBetweenTrails", 0}, {"GreenGemWeightingCurve", {{0, 1}, {1, 1}}},
               {"BlueGemWeightingCurve", {{0, 1}, {1, 1}}}, {"RedGemWeightingCurve", {{0, 1}, {1, 1}}},
               {"GreenGemMinTiles", 0}, {"BlueGemMinTiles", 0}, {"RedGemMinTiles", 0}});
    PathTile* root = MakeTile(nullptr, TC::Straight, {});
    root->Spec.TotalTiles = 5000;
    PathTile* tile = MakeTile(root, TC::Straight, {"Lane1"});
    EXPECT_EQ(CountBeneath(tile, "Coin"), 5);
    // With every curve at 1 the red gem, tried first, takes all five points.
    SetUpgrade(UpgradeType::Loot, 6);  // loot tier 3
    Recycle(tile);
    tile = MakeTile(root, TC::Straight, {"Lane1"});
    EXPECT_EQ(CountBeneath(tile, "GemRed"), 5);
}

}  // namespace
}  // namespace brv::testing
