// The pick-up rules on grown paths: gaps and their rounding, suppressed tiles, the knight's
// powers shutting kinds out, positions, collectibles, the tutorial's weapons.
#include "treasure/pickups/PickUp.h"
#include "treasure/pickups/PickUpRuleFixture.h"
#include "tutorial/TutorialManager.h"

#include <map>
#include <set>

namespace brv::testing {
namespace {

// Grows paths tile by tile under chosen gaps and tables and watches what the rules lay on them.
// The settings go in first, StartUp then works out the gaps, and each new tile takes its counters
// from the tile before it. The knight's state is set on the character itself and read while tiles
// are handled, so it may change between paths without another StartUp. Other tests call the
// position, placement and table functions directly. kNever lies far beyond the longest path here,
// 400 tiles, and so switches a kind off.
constexpr int32_t kNever = 1000000;

class PickUpRulesTest : public PickUpRuleFixture {};

struct GapCase {
    const char* name;
    bool potion;
    // The share taken off the gap, not the share kept: 0.25 on a gap of 6 leaves 6 * 0.75 = 4.5,
    // which rounds to 4. It has no effect without the potion.
    float factor;
    int32_t gap;  // both the fewest and the most tiles between pick-ups
    int32_t rounded;
};

// With fewest = most = g, a pick-up comes on the g-th tile after the last (half the time) or on
// the one after (always): the tile counts at placement show the rounded gap.
TEST_F(PickUpRulesTest, ThePowerPotionShortensTheGapRoundingHalvesToEven) {
    const GapCase cases[] = {
        {"no potion", false, 0.25f, 5, 5},         {"half of 5 is 2.5: 2", true, 0.5f, 5, 2},
        {"half of 7 is 3.5: 4", true, 0.5f, 7, 4}, {"half of 3 is 1.5: 2", true, 0.5f, 3, 2},
        {"0.75 of 6 is 4.5: 4", true, 0.25f, 6, 4}, {"0.75 of 10 is 7.5: 8", true, 0.25f, 10, 8},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        loadout.SetPotion(PotionTypes::Power, c.potion);
        loadout.powerPotionFactor = c.factor;
        Gaps(c.gap, c.gap, kNever, kNever);  // no crystal is ever due
        Tables({kNever, 0, kNever, kNever}, {0, 0, 0, 0});  // shields only
        // Has to come after the potion and the gaps are set, since the shortened gaps are worked
        // out here.
        StartUp();
        const auto gaps = rules->CurrentGaps();
        EXPECT_EQ(gaps.minPU, c.rounded);
        EXPECT_EQ(gaps.maxPU, c.rounded);
        std::set<int32_t> countsAtPlacement;
        int placed = 0;
        Grow(200, [&](PathTile* t, PathTile* before) {
            if (!t->pickup) return;
            ++placed;
            // The tile's own counter is already back at 0 when the pick-up lies on it, so the
            // count it had reached is taken from the tile before, plus one.
            countsAtPlacement.insert(before->Spec.TilesSinceLastPickUp + 1);
        });
        EXPECT_GT(placed, 10);
        // Equality also demands that both counts turn up. For a rounded gap of 2 the set is {2,
        // 3}, and a gap rounded up to 3 would give {3, 4}.
        EXPECT_EQ(countsAtPlacement, (std::set<int32_t>{c.rounded, c.rounded + 1}));
    }
}

TEST_F(PickUpRulesTest, TheManaUpgradeShortensOnlyTheCrystalGap) {
    SetUpgradeLevel(Progress(), UpgradeType::Mana, 5);  // gaps 0.3 shorter
    Gaps(10, 10, 10, 10);
    StartUp();
    const auto gaps = rules->CurrentGaps();
    EXPECT_EQ(gaps.minPU, 10);
    // 10 * (1 - 0.3) = 7 for crystals, while the gap for the other pick-ups keeps its 10.
    EXPECT_EQ(gaps.maxMana, 7);
}

TEST_F(PickUpRulesTest, ASuppressingTileGetsNothingButItsCountersAdvance) {
    Gaps(0, 0, 0, 0);  // everything due at once
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    WithCollectibles();
    rules->CollectibleSpamDebugMode = true;
    rules->CollectibleMinTiles = 0;
    StartUp();
    // Both rounds run under the same settings. The second proves that something was due, so the
    // empty tile of the first can only come from the suppression.
    for (bool suppressed : {true, false}) {
        SCOPED_TRACE(suppressed ? "suppressed" : "not suppressed");
        PathTile* before = Tile(nullptr);
        before->Spec.TotalTiles = 40;
        before->Spec.TilesSinceLastPickUp = 50;
        // Four different counts, so that a counter copied from the wrong kind would show.
        before->Spec.TilesSincePickUpType = {{PickUpType::Rampage, 50}, {PickUpType::Shield, 51},
                                             {PickUpType::Sword, 52}, {PickUpType::ManaCrystal, 53}};
        PathTile* t = Next(before, [&](TileVisualization& v) { v.SupressPowerUp = suppressed; });
        if (suppressed) {
            EXPECT_FALSE(t->pickup);
            EXPECT_FALSE(t->collectible);
            EXPECT_EQ(t->Spec.TilesSinceLastPickUp, 51);
            EXPECT_EQ(t->Spec.TilesSincePickUpType,
                      (std::map<PickUpType, int32_t>{{PickUpType::Rampage, 51}, {PickUpType::Shield, 52},
                                                     {PickUpType::Sword, 53}, {PickUpType::ManaCrystal, 54}}));
        } else {
            // Either will do, as chance decides between a power and a collectible. Both set the
            // common counter back to 0.
            EXPECT_TRUE(t->pickup || t->collectible);
            EXPECT_EQ(t->Spec.TilesSinceLastPickUp, 0);
        }
    }
}

TEST_F(PickUpRulesTest, TheFirstTileOfAPathStartsEveryCountAtZero) {
    StartUp();
    PathTile* t = Tile(nullptr);
    // A value the rules would not produce by themselves, which shows that a tile with nothing
    // before it does not have this counter written, while the counts by kind are filled in.
    t->Spec.TilesSinceLastPickUp = 9;
    rules->UpdateTilePickUp(t, nullptr);
    EXPECT_EQ(t->Spec.TilesSinceLastPickUp, 9);  // left as it was
    EXPECT_EQ(t->Spec.TilesSincePickUpType,
              (std::map<PickUpType, int32_t>{{PickUpType::Rampage, 0}, {PickUpType::Shield, 0},
                                             {PickUpType::Sword, 0}, {PickUpType::ManaCrystal, 0}}));
    EXPECT_FALSE(t->pickup);
}

struct KnightState {
    const char* name;
    bool manaMad, rampaging;
    // Compared for equality with what was seen, so an allowed kind that never turns up fails the
    // test just as a forbidden one does.
    std::set<std::string> kinds;  // what may be placed
};

TEST_F(PickUpRulesTest, TheKnightsPowersShutKindsOut) {
    const KnightState states[] = {
        {"ordinary", false, false, {"Rampage", "Shield", "Sword", "ManaCrystal", "Collectible"}},
        {"mana madness", true, false, {"Shield", "Sword"}},
        {"rampaging", false, true, {"Shield", "Sword", "ManaCrystal", "Collectible"}},
    };
    Gaps(1, 2, 1, 3);
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    WithCollectibles();
    // The twelve chances add up to 0.005, and the debug mode's hundredfold makes that 0.5 a try.
    rules->CollectibleSpamDebugMode = true;  // about every other try finds one
    rules->CollectibleMinTiles = 0;
    StartUp();
    for (const KnightState& s : states) {
        SCOPED_TRACE(s.name);
        // The knight is only created by the first call here, after StartUp, so the rules have to
        // look it up when they handle a tile.
        Knight().ManaMad = s.manaMad;
        Knight().Rampaging = s.rampaging;
        std::map<std::string, int> placed;
        Grow(400, [&](PathTile* t, PathTile*) {
            if (t->pickup) ++placed[KindOf(t->pickup.Get())];
            if (t->collectible) ++placed[KindOf(t->collectible.Get())];
        });
        std::set<std::string> kinds;
        for (const auto& [kind, n] : placed) kinds.insert(kind);
        EXPECT_EQ(kinds, s.kinds);
    }
}

TEST_F(PickUpRulesTest, OnceACollectibleIsTakenNoOtherIsOfferedThatRun) {
    Gaps(1, 1, kNever, kNever);
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    WithCollectibles();
    rules->CollectibleSpamDebugMode = true;
    rules->CollectibleMinTiles = 0;
    StartUp();
    // A single collectible taken shuts out all twelve kinds, not just its own.
    Knight().CollectablesThisRun = {int32_t(CollectibleType::MingVase)};
    int powers = 0, collectibles = 0;
    Grow(300, [&](PathTile* t, PathTile*) {
        powers += bool(t->pickup);
        collectibles += bool(t->collectible);
    });
    EXPECT_EQ(collectibles, 0);
    // Shows that the path was still being supplied, so the missing collectibles are not the result
    // of an idle path.
    EXPECT_GT(powers, 50);
}

TEST_F(PickUpRulesTest, ACollectibleCountsAsAPickUpButLeavesTheKindsCounting) {
    Gaps(1, 1, kNever, kNever);
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    WithCollectibles();
    rules->CollectibleSpamDebugMode = true;
    rules->CollectibleMinTiles = 0;
    StartUp();
    int seen = 0;
    Grow(200, [&](PathTile* t, PathTile* before) {
        if (!t->collectible) return;
        ++seen;
        EXPECT_FALSE(t->pickup);
        EXPECT_EQ(t->Spec.TilesSinceLastPickUp, 0);
        // A collectible resets the shared counter only. Each power's own count goes on by one, so
        // its spacing is not started over.
        for (const auto& [kind, n] : t->Spec.TilesSincePickUpType)
            EXPECT_EQ(n, before->Spec.TilesSincePickUpType.at(kind) + 1);
        // On a far floor point, lifted, beneath its tile.
        EXPECT_EQ(t->collectible->Parent(), &t->Object());
        const glm::vec3 at = t->collectible->transform.LocalPosition();
        // The floor height of 0.5 plus the lift. The tile faces North, so the local offset is the
        // authored one without a turn.
        EXPECT_FLOAT_EQ(at.y, 0.5f + PickUpRuleManager::CollectibleLift);
        EXPECT_FLOAT_EQ(at.z, 5.0f);
    });
    EXPECT_GT(seen, 5);
}

TEST_F(PickUpRulesTest, NoCollectibleUpToTheFirstTilesOfARun) {
    Gaps(1, 1, kNever, kNever);
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    WithCollectibles();
    rules->CollectibleSpamDebugMode = true;
    rules->CollectibleMinTiles = 60;
    StartUp();
    // Zero stands for none found yet. It also makes the final check fail if no collectible turns
    // up on the whole path.
    int32_t first = 0;
    Grow(200, [&](PathTile* t, PathTile*) {
        if (t->collectible && !first) first = t->Spec.TotalTiles;
    });
    EXPECT_GT(first, 60);
}

TEST_F(PickUpRulesTest, OwnedCollectiblesAndThoseNotYetDueAreNotOffered) {
    WithCollectibles();
    rules->CollectibleSpamDebugMode = true;
    StartUp();
    // Everything but the idol is owned, which leaves a single kind that may be offered and makes
    // its share countable.
    for (int i = 0; i < int(CollectibleType::Max); ++i)
        if (CollectibleType(i) != CollectibleType::TempleIdol)
            Progress().ProgressStore.Collectibles.push_back(CollectibleType(i));
    PathTile* tile = Tile(nullptr);
    tile->Spec.TotalTiles = 100;
    int offered = 0;
    for (int i = 0; i < 400; ++i)
        if (const auto* c = rules->GetRandomCollectible(tile)) {
            ++offered;
            EXPECT_EQ(c->MyType, CollectibleType::TempleIdol);
        }
    // The idol's 0.00125 times 100 is 0.125, so about 50 of the 400 tries should succeed. The
    // limit of 20 leaves ample room for chance.
    EXPECT_GT(offered, 20);  // 100 times its chance: one in eight
    // Not before its start tile.
    rules->Collectibles[size_t(CollectibleType::TempleIdol)] = "T/LateIdol";
    library.Add("T/LateIdol", {{"name", "Idol"},
                               {"components", {{{"type", "Collectible"}, {"MyType", "TempleIdol"}, {"StartTile", 101}}}}});
    // The entries are read from the templates, so a changed list has no effect until they are read
    // again. The idol now starts at tile 101 and the tile is number 100, so with the rest owned
    // nothing is left to offer.
    rules->ReadCollectibles();
    for (int i = 0; i < 400; ++i) EXPECT_EQ(rules->GetRandomCollectible(tile), nullptr);
}

struct PositionCase {
    PickUpType kind;
    bool manaMad, rampaging;
    std::set<int32_t> accepted;
};

TEST_F(PickUpRulesTest, EachKindIsCheckedForItsPointsAndTheKnightsState) {
    const std::set<int32_t> high{7, 8, 9, 16, 17, 18, 25, 26, 27};
    const std::set<int32_t> floor{1, 2, 3, 10, 11, 12, 19, 20, 21};
    // Mana madness refuses Rampage and crystals, rampaging refuses Rampage alone, and shields and
    // swords take their floor points in either state. None is accepted nowhere.
    const PositionCase cases[] = {
        {PickUpType::Rampage, false, false, high},     {PickUpType::Rampage, true, false, {}},
        {PickUpType::Rampage, false, true, {}},        {PickUpType::Shield, true, true, floor},
        {PickUpType::Sword, true, false, floor},       {PickUpType::ManaCrystal, false, true, floor},
        {PickUpType::ManaCrystal, true, false, {}},    {PickUpType::None, false, false, {}},
    };
    StartUp();
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.kind)) + (c.manaMad ? " mana mad" : "") + (c.rampaging ? " rampaging" : ""));
        Knight().ManaMad = c.manaMad;
        Knight().Rampaging = c.rampaging;
        std::set<int32_t> accepted;
        for (int32_t p = 1; p <= 27; ++p)
            if (rules->CheckPickUpForPosition(c.kind, p)) accepted.insert(p);
        EXPECT_EQ(accepted, c.accepted);
    }
}

TEST_F(PickUpRulesTest, PositionsKeepOffTheVisualizationsInvalidPoints) {
    StartUp();
    struct Case {
        PickUpType kind;
        std::vector<int32_t> invalid;
        std::set<int32_t> expected;  // empty: the zero vector
    };
    const Case cases[] = {
        {PickUpType::Shield, {1, 2, 3, 10, 11}, {12, 19, 20, 21}},
        {PickUpType::Sword, {1, 2, 3, 10, 11, 12, 19, 20, 21}, {}},
        {PickUpType::ManaCrystal, {1, 2, 3, 10, 11, 12, 19, 20, 21}, {}},
        {PickUpType::Rampage, {1, 2, 3, 10, 11, 12, 19, 20, 21, 7, 8}, {9, 16, 17, 18, 25, 26, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind));
        PathTile* tile = Tile(nullptr, CardinalDirection::North,
                              [&](TileVisualization& v) { v.InvalidPickUpPositions = c.invalid; });
        std::set<int32_t> seen;
        // The point is picked at random among the free ones, so many draws are needed before every
        // expected point has been seen.
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 at = rules->GetValidPickupPosition(c.kind, tile);
            // The zero vector means that no point was free. It is noted as 0, which is no grid
            // number, and so can be compared along with the real points.
            if (at == glm::vec3(0.0f)) {
                seen.insert(0);
                continue;
            }
            // Turns the offset back into its number, which works because the 27 offsets all
            // differ.
            for (int32_t p = 1; p <= 27; ++p)
                if (PickUp::VectorPositionForPickUpPosition(p) == at) seen.insert(p);
        }
        EXPECT_EQ(seen, c.expected.empty() ? std::set<int32_t>{0} : c.expected);
    }
    // Collectibles: the far floor points the visualization leaves free.
    PathTile* tile = Tile(nullptr, CardinalDirection::North,
                          [](TileVisualization& v) { v.InvalidPickUpPositions = {19, 21}; });
    WithCollectibles();
    // The list was filled after StartUp, so the entries used below have to be read here.
    rules->ReadCollectibles();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rules->GetValidCollectiblePosition(rules->CollectibleEntries()[0], tile), glm::vec3(0, 0.5f, 5));
    // Changed on the live visualization: with the last free far floor point barred, the answer
    // becomes the zero vector.
    tile->Visualization->InvalidPickUpPositions = {19, 20, 21};
    EXPECT_EQ(rules->GetValidCollectiblePosition(rules->CollectibleEntries()[0], tile), glm::vec3(0.0f));
}

// Offsets are authored for a tile facing North and turn with the tile.
TEST_F(PickUpRulesTest, PickUpsTurnWithTheirTile) {
    StartUp();
    WithCollectibles();
    rules->ReadCollectibles();
    // A quarter turn to the East takes (x, z) to (z, -x), so (-3, 5) becomes (5, 3). South negates
    // both and gives (3, -5), and West takes (x, z) to (-z, x), giving (-5, -3). The height never
    // changes.
    const std::pair<CardinalDirection, glm::vec3> cases[] = {
        {CardinalDirection::North, {-3, 0.5f, 5}},
        {CardinalDirection::East, {5, 0.5f, 3}},
        {CardinalDirection::South, {3, 0.5f, -5}},
        {CardinalDirection::West, {-5, 0.5f, -3}},
    };
    const glm::vec3 farLeft = PickUp::VectorPositionForPickUpPosition(PickUp::PickUpPosition::FarLeftFloor);
    for (auto [facing, expected] : cases) {
        SCOPED_TRACE(EnumName(facing));
        PathTile* tile = Tile(nullptr, facing);
        // Away from the origin, so that a placement forgetting the tile's own position would fail.
        tile->Object().transform.SetPosition({40, 0, 60});
        GameObject* sword = rules->InstantiateAndPlacePickUp(PickUpType::Sword, farLeft, tile);
        ASSERT_TRUE(sword);
        EXPECT_EQ(tile->pickup.Get(), sword);
        const glm::vec3 at = sword->transform.Position() - tile->Position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        GameObject* c = rules->InstantiateAndPlaceCollectible(rules->CollectibleEntries()[3], farLeft, tile);
        ASSERT_TRUE(c);
        EXPECT_EQ(tile->collectible.Get(), c);
        const glm::vec3 cAt = c->transform.Position() - tile->Position();
        EXPECT_NEAR(cAt.x, expected.x, 1e-4f);
        // The lift is added straight up and is not affected by the turn.
        EXPECT_NEAR(cAt.y, expected.y + PickUpRuleManager::CollectibleLift, 1e-4f);
        EXPECT_NEAR(cAt.z, expected.z, 1e-4f);
    }
}

TEST_F(PickUpRulesTest, TheTutorialLaysItsSwordAndShieldWhereItsTilesAsk) {
    Gaps(0, 0, 0, 0);  // anything would be due
    Tables({0, 0, 0, 0}, {0, 0, 0, 0});
    StartUp();
    scene.CreateObject("Tutorial")->AddComponent<TutorialManager>()->TutorialMode = true;
    // Only the ids 22 and 18 ask for a weapon. The other two tiles stay empty although the gaps
    // and tables would let anything through.
    const std::pair<int32_t, std::string> cases[] = {{22, "Sword"}, {18, "Shield"}, {0, ""}, {5, ""}};
    for (auto [id, kind] : cases) {
        SCOPED_TRACE(id);
        PathTile* before = Tile(nullptr);
        before->Spec.TilesSinceLastPickUp = 30;
        before->Spec.TilesSincePickUpType = {{PickUpType::Sword, 30}, {PickUpType::Shield, 30}};
        // The id is copied into the capture under its own name because a structured binding can't
        // be captured directly before C++20.
        PathTile* t = Next(before, [id = id](TileVisualization& v) { v.TutorialID = id; });
        EXPECT_EQ(KindOf(t->pickup.Get()), kind);
        EXPECT_FALSE(t->collectible);
        if (t->pickup) {
            EXPECT_EQ(t->pickup->transform.LocalPosition(), glm::vec3(0, 0.5f, 0));
        }
        // Weapons laid for the tutorial do not count as pick-ups, so the counters run on from 30
        // to 31 even on a tile that received one.
        EXPECT_EQ(t->Spec.TilesSinceLastPickUp, 31);  // counted on, not reset
        EXPECT_EQ(t->Spec.TilesSincePickUpType[PickUpType::Sword], 31);
    }
}

TEST_F(PickUpRulesTest, KindsWaitForTheirFirstTileAndKeepTheirOwnSpacing) {
    Gaps(0, 0, kNever, kNever);  // a power on every tile that can take one
    Tables({kNever, 10, kNever, kNever}, {0, 3, 0, 0});  // shields from tile 10, four tiles apart
    StartUp();
    std::vector<int32_t> at;
    Grow(40, [&](PathTile* t, PathTile*) {
        if (t->pickup) at.push_back(t->Spec.TotalTiles);
    });
    ASSERT_FALSE(at.empty());
    // The first tile at which a kind is allowed counts as open, so a shield on tile 10 itself is
    // right.
    EXPECT_GE(at.front(), 10);
    // A spacing of 3 means three tiles without a shield in between: after one on tile 10 the
    // counts 1, 2 and 3 are refused and tile 14 is next.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 4);
}

TEST_F(PickUpRulesTest, TablesFillMissingKindsWithZeroAndWriteBackForTheTools) {
    // The keys are given out of order and two kinds are left out. The built table is sorted by
    // kind and holds 0 for the missing ones.
    rules->TilesUntilPickupTypeKeys_s = {PickUpType::Shield, PickUpType::Rampage};
    rules->TilesUntilPickupTypeValues_s = {7, 30};
    rules->TilesBetweenPickupTypeKeys_s = {PickUpType::Sword};
    rules->TilesBetweenPickupTypeValues_s = {4};
    rules->restore();
    EXPECT_TRUE(rules->compileDetector);
    const std::map<PickUpType, int32_t> until{{PickUpType::Rampage, 30}, {PickUpType::Shield, 7},
                                              {PickUpType::Sword, 0}, {PickUpType::ManaCrystal, 0}};
    EXPECT_EQ(rules->TilesUntilPickupType, until);
    EXPECT_EQ(rules->TilesBetweenPickupType.at(PickUpType::Sword), 4);
    EXPECT_EQ(rules->TilesBetweenPickupType.size(), 4u);
    // With the marker present the built tables stand.
    rules->TilesUntilPickupTypeValues_s = {1, 1};
    // The marker set by the first restore is still there, so the new values 1 and 1 are ignored.
    // The serialize that follows then overwrites them with the built table, all four kinds in
    // order.
    rules->restore();
    EXPECT_EQ(rules->TilesUntilPickupType, until);
    rules->serialize();
    EXPECT_EQ(rules->TilesUntilPickupTypeKeys_s, (std::vector<PickUpType>{PickUpType::Rampage, PickUpType::Shield,
                                                                         PickUpType::Sword, PickUpType::ManaCrystal}));
    EXPECT_EQ(rules->TilesUntilPickupTypeValues_s, (std::vector<int32_t>{30, 7, 0, 0}));
}

TEST_F(PickUpRulesTest, ARestoredTileGetsItsPickUpsWhereTheyWereWithoutATurn) {
    WithCollectibles();
    StartUp();
    PathTile* tile = Tile(nullptr, CardinalDirection::West);
    tile->Object().transform.SetPosition({20, -5, 40});
    // Turned once more for a tile facing West, this would end up at (-3, 0.5, 5), so the test
    // would notice a second turn.
    const glm::vec3 stored{5, 0.5f, 3};  // already in the tile's real facing
    GameObject* crystal = rules->InstantiateAndPlacePickUpLoadState(PickUpType::ManaCrystal, stored, tile);
    ASSERT_TRUE(crystal);
    EXPECT_EQ(tile->pickup.Get(), crystal);
    EXPECT_EQ(crystal->transform.LocalPosition(), stored);
    GameObject* c = rules->InstantiateAndPlaceCollectibleLoadState(CollectibleType::SilverAnkh, stored, tile);
    ASSERT_TRUE(c);
    EXPECT_EQ(tile->collectible.Get(), c);
    EXPECT_EQ(c->transform.LocalPosition(), stored);
    // A restored collectible must come back at twice its unit scale.
    EXPECT_EQ(c->transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(c->GetComponent<Collectible>()->MyType, CollectibleType::SilverAnkh);
    // Max is the count of types and not a collectible itself, so there is no entry for it and
    // nothing is laid.
    EXPECT_EQ(rules->InstantiateAndPlaceCollectibleLoadState(CollectibleType::Max, stored, tile), nullptr);
}

}  // namespace
}  // namespace brv::testing
