// Authored fields and the tables built from them; the visualization pools made at start-up.
#include "dungeon/PathRuleTest.h"
#include "engine/pool/PoolManager.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv::testing {
namespace {

// Checks how authored lists become the tables that the rules read, and what start-up preloads.
// unserialize builds the unlock and spacing maps from the lists, serialize writes the maps back,
// and restore uses a marker object to decide whether a rebuild is due. Lists therefore have to be
// filled before unserialize or restore runs, and a later edit to them has no effect until the next
// rebuild. The remaining tests cover field defaults, reading fields from JSON and the pools.
class PathRuleTablesTest : public PathRuleFixture {};

TEST_F(PathRuleTablesTest, BuildingFillsEveryRuleClassAndLaterRowsWin) {
    OpenTables();
    Unlock(GC::Trap, 24);
    Spacing(GC::Trap, GC::Obstacle, 2);
    Spacing(GC::Trap, GC::Obstacle, 3);
    Spacing(GC::Straight, GC::Trap, 9);  // kept, though no rule reads it
    rules->unserialize();
    EXPECT_EQ(rules->TilesUntilTileClasses.at(GC::Trap), 24);
    EXPECT_EQ(rules->Spacing(GC::Trap, GC::Obstacle), 3);
    EXPECT_EQ(rules->Spacing(GC::Straight, GC::Trap), 9);
    // Keys 2 to 9 are the rule classes. Those without an authored row are filled with 0, so a
    // lookup finds an entry for each class and each of the 8 x 8 pairs.
    for (int k = 2; k <= 9; ++k) {
        ASSERT_TRUE(rules->TilesUntilTileClasses.count(GC(k))) << k;
        EXPECT_EQ(rules->TilesUntilTileClasses.at(GC(k)), GC(k) == GC::Trap ? 24 : 0) << k;
        for (int b = 2; b <= 9; ++b) EXPECT_TRUE(rules->TilesBetweenClasses.at(GC(k)).count(GC(b))) << k << "," << b;
    }
    // Straight lies outside 2 to 9: its spacing row is kept, but it gets no unlock entry, so the
    // size stays at 8.
    EXPECT_EQ(rules->TilesUntilTileClasses.size(), 8u);
}

TEST_F(PathRuleTablesTest, WritingBackGivesListsThatBuildTheSameTables) {
    OpenTables();
    Unlock(GC::Obstacle, 10);
    Unlock(GC::Critter, 29);
    Spacing(GC::Critter, GC::Critter, 6);
    rules->unserialize();
    const auto unlocks = rules->TilesUntilTileClasses;
    const auto spacing = rules->TilesBetweenClasses;
    rules->serialize();
    EXPECT_EQ(rules->TilesUntilTileClassKeys_s.size(), 8u);
    // The filled-in zeros are written out too, giving 8 unlock keys and 8 x 8 = 64 spacing rows,
    // although only two unlocks and one spacing were authored.
    EXPECT_EQ(rules->TilesBetweenClasses_s.size(), 64u);
    // Emptied first, so that the equality below can only come from the written lists.
    rules->TilesUntilTileClasses.clear();
    rules->TilesBetweenClasses.clear();
    rules->unserialize();
    EXPECT_EQ(rules->TilesUntilTileClasses, unlocks);
    EXPECT_EQ(rules->TilesBetweenClasses, spacing);
}

TEST_F(PathRuleTablesTest, RestoreRebuildsOnlyWhenTheMarkerIsMissing) {
    OpenTables();
    Unlock(GC::Turn, 6);
    rules->restore();
    ASSERT_TRUE(rules->compileDetector);
    EXPECT_EQ(rules->compileDetector->Parent(), &rules->Object());
    // Index 0 is Turn, the only unlock authored. The list now says 60 while the table holds 6; as
    // long as the marker exists, restore leaves the table alone, and once the marker is destroyed
    // it rebuilds and makes a new one.
    rules->TilesUntilTileClassValues_s[0] = 60;
    rules->restore();
    EXPECT_EQ(rules->TilesUntilTileClasses.at(GC::Turn), 6);  // current: not rebuilt
    scene.Destroy(rules->compileDetector.Get());
    rules->restore();
    EXPECT_EQ(rules->TilesUntilTileClasses.at(GC::Turn), 60);
    EXPECT_TRUE(rules->compileDetector);
}

TEST_F(PathRuleTablesTest, DefaultsBeforeAnyAuthoring) {
    EXPECT_TRUE(rules->AllowObstacleTiles);
    EXPECT_EQ(rules->TilesUntilDistanceSign, 0);
    EXPECT_EQ(rules->PathSequenceChance, 0.0f);
    EXPECT_EQ(rules->TreasureRoomMin, 0);
    EXPECT_EQ(rules->TreasureRoomMax, 100);
    EXPECT_EQ(rules->MinTilesBetweenTreasureRooms, 75);
    EXPECT_FLOAT_EQ(rules->TreasureRoomWeightingCurve.Evaluate(0), 0.1f);
    EXPECT_FLOAT_EQ(rules->TreasureRoomWeightingCurve.Evaluate(1), 1.0f);
    EXPECT_FALSE(rules->FastObstacleModeEnabled);
    EXPECT_FLOAT_EQ(rules->FastObstacleCurve.Evaluate(0), 1.0f);
    EXPECT_FLOAT_EQ(rules->FastObstacleCurve.Evaluate(1), 0.1f);
    EXPECT_EQ(rules->FastObstacleTileMax, 5);
    EXPECT_EQ(rules->FastObstacleBreakMax, 5);
    PathSequence sequence;
    EXPECT_EQ(sequence.RandomWeight, 100.0f);
    PathSequenceTracker* tracker = scene.CreateObject("t")->AddComponent<PathSequenceTracker>();
    // Minus one lies before index 0, the position of a sequence's first tile.
    EXPECT_EQ(tracker->currentSequencePosition, -1);
    EXPECT_FALSE(tracker->completed);
}

TEST_F(PathRuleTablesTest, ReadsAuthoredFieldsByMemberName) {
    // Enums may be given by name or by number, as with classA 4 for Obstacle, and a curve key may
    // have two numbers or four. The authored key VizPrefabs fills the member VizPrefabNames.
    const auto fields = nlohmann::json::parse(R"({
        "AllowObstacleTiles": false, "TilesUntilDistanceSign": 25,
        "TilesUntilTileClassKeys_s": ["Turn", "Trap"], "TilesUntilTileClassValues_s": [6, 24],
        "TilesBetweenClasses_s": [{"classA": "Trap", "classB": "Turn", "TilesBetween": 2}, {"classA": 4, "classB": 4, "TilesBetween": 3}],
        "VizPrefabs": ["a", "b"], "PathSequenceChance": 6.5,
        "PathSequences": [{"name": "s", "TileSequence": ["a"], "RandomWeight": 20, "DisallowedAltitudes": ["Low"]}],
        "FastObstacleCurve": [[0, 1], [2, 0.5, -0.1, -0.1]], "TrackerPrefab": "Other/Tracker"})");
    std::string error;
    ASSERT_TRUE(rules->Configure(fields, &error)) << error;
    EXPECT_FALSE(rules->AllowObstacleTiles);
    EXPECT_EQ(rules->TilesUntilDistanceSign, 25);
    EXPECT_EQ(rules->TilesUntilTileClassKeys_s, (std::vector<GC>{GC::Turn, GC::Trap}));
    ASSERT_EQ(rules->TilesBetweenClasses_s.size(), 2u);
    EXPECT_EQ(rules->TilesBetweenClasses_s[1].classA, GC::Obstacle);
    EXPECT_EQ(rules->TilesBetweenClasses_s[1].TilesBetween, 3);
    EXPECT_EQ(rules->VizPrefabNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(rules->PathSequenceChance, 6.5f);
    ASSERT_EQ(rules->PathSequences.size(), 1u);
    EXPECT_EQ(rules->PathSequences[0].RandomWeight, 20.0f);
    EXPECT_EQ(rules->PathSequences[0].DisallowedAltitudes, std::vector<LA>{LA::Low});
    EXPECT_EQ(rules->FastObstacleCurve.Keys().size(), 2u);
    EXPECT_EQ(rules->TrackerPrefab, "Other/Tracker");

    // Each text breaks one rule: key and value lists of unequal length, an unknown class name, a
    // missing classB, text in place of a number, a curve key with one number, text in place of a
    // list, an unknown level name.
    const char* bad[] = {
        R"({"TilesUntilTileClassKeys_s": ["Turn"], "TilesUntilTileClassValues_s": []})",
        R"({"TilesUntilTileClassKeys_s": ["Bridge"], "TilesUntilTileClassValues_s": [1]})",
        R"({"TilesBetweenClasses_s": [{"classA": "Trap", "TilesBetween": 2}]})",
        R"({"TilesUntilDistanceSign": "often"})",
        R"({"FastObstacleCurve": [[0]]})",
        R"({"PathSequences": [{"TileSequence": "a"}]})",
        R"({"PathSequences": [{"DisallowedAltitudes": ["Sky"]}]})",
    };
    for (const char* text : bad) EXPECT_FALSE(rules->Configure(nlohmann::json::parse(text), &error)) << text;
}

TEST_F(PathRuleTablesTest, PoolsPreloadStraightsMoreThanTheRest) {
    TemplateLibrary library;
    for (const char* name : {"dungeon_straight_02_prefab", "dungeon_critter_gork_prefab"})
        library.Add(std::string(VisualizationCatalog::Folder) + name, nlohmann::json::parse(R"({"name": "Viz"})"));
    // The templates must be in the scene before StartUp, which fills the pool: six copies of the
    // straight piece and two of the critter. The third catalog entry has no template, so it ends
    // up in the log by name.
    scene.SetTemplates(&library);
    Viz("dungeon_straight_02_prefab", TC::Straight);
    Viz("dungeon_critter_gork_prefab", TC::Critter);
    Viz("dungeon_not_authored_prefab", TC::Trap);
    rules->VizPrefabNames = {"dungeon_straight_02_prefab", "dungeon_critter_gork_prefab", "dungeon_not_authored_prefab"};
    MemoryLogSink log;
    StartUp();
    SpawnPool* pool = scene.Pools().Get("TileVisualizations");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->RestingCount("Prefabs/Dungeons/Terrain/dungeon_straight_02_prefab"), 6u);
    EXPECT_EQ(pool->RestingCount("Prefabs/Dungeons/Terrain/dungeon_critter_gork_prefab"), 2u);
    EXPECT_TRUE(log.ContainsSubstring("dungeon_not_authored_prefab"));
}

}  // namespace
}  // namespace brv::testing
