// Reading and checking the loot rules' authored values.
#include "treasure/LootRuleManager.h"

#include "engine/templates/FieldReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace brv {
namespace {

// `name` is the field prefix: "BlueGem" gives messages about BlueGemMinTiles and BlueGemMaxTiles,
// so it must match the field names read in Configure.
void RequireRange(FieldReader& r, const char* name, int32_t min, int32_t max) {
    const std::string lo = std::string(name) + "MinTiles", hi = std::string(name) + "MaxTiles";
    r.Require(min >= 0, lo + " must not be negative");
    // The gem's curve is read at (tiles - min) / (max - min).
    r.Require(min != max, lo + " and " + hi + " must differ (the curve between them would divide by zero)");
    // Reversed bounds would make the divisor negative: with min 300 and max 100, a path of 400
    // tiles would read the curve at -0.5.
    r.Require(min < max, lo + " must be below " + hi);
}

}  // namespace

bool LootRuleManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("LootPrefabs", LootPrefabs, "a list of template names");
    r.String("ChestPrefab", ChestPrefab, "a template name");
    r.String("MimicPrefab", MimicPrefab, "a template name");
    r.Curve("MimicWeightingCurve", MimicWeightingCurve, false);
    r.Curve("TreasureChestWeightingCurve", TreasureChestWeightingCurve, false);
    r.Curve("GreenGemWeightingCurve", GreenGemWeightingCurve, false);
    r.Curve("BlueGemWeightingCurve", BlueGemWeightingCurve, false);
    r.Curve("RedGemWeightingCurve", RedGemWeightingCurve, false);
    r.Int("MimicMaxTiles", MimicMaxTiles);
    r.Int("ChestMaxTiles", ChestMaxTiles);
    r.Int("GreenGemMinTiles", GreenGemMinTiles);
    r.Int("GreenGemMaxTiles", GreenGemMaxTiles);
    r.Int("BlueGemMinTiles", BlueGemMinTiles);
    r.Int("BlueGemMaxTiles", BlueGemMaxTiles);
    r.Int("RedGemMinTiles", RedGemMinTiles);
    r.Int("RedGemMaxTiles", RedGemMaxTiles);
    r.Int("MinTilesInTrail", MinTilesInTrail);
    r.Int("MaxTilesInTrail", MaxTilesInTrail);
    r.Int("MinTilesBetweenTrails", MinTilesBetweenTrails);
    r.Int("MaxTilesBetweenTrails", MaxTilesBetweenTrails);
    r.Float("TreasureRoomChestChance", TreasureRoomChestChance);
    // The checks below compare values with each other, which means something only once every field
    // has been read properly.
    if (!r.Ok()) return false;

    // The order matches LootIndexFor, which answers 0 for the coin and 1, 2 and 3 for green, blue
    // and red.
    r.Require(LootPrefabs.size() == 4, "LootPrefabs must name four templates: the coin, then the green, blue and red gems");
    r.Require(std::none_of(LootPrefabs.begin(), LootPrefabs.end(), [](const auto& s) { return s.empty(); }),
              "LootPrefabs must not hold an empty name");
    // MimicPrefab gets no such check: MimicAvailable handles an empty name by warning and
    // answering false.
    r.Require(!ChestPrefab.empty(), "ChestPrefab must name a template");
    // The path length is divided by these two.
    r.Require(MimicMaxTiles != 0, "MimicMaxTiles must not be 0 (the path length is divided by it)");
    r.Require(ChestMaxTiles != 0, "ChestMaxTiles must not be 0 (the path length is divided by it)");
    // A negative length would turn the curve position negative, as 200 tiles over -400 gives -0.5.
    r.Require(MimicMaxTiles > 0, "MimicMaxTiles must be positive");
    r.Require(ChestMaxTiles > 0, "ChestMaxTiles must be positive");
    RequireRange(r, "GreenGem", GreenGemMinTiles, GreenGemMaxTiles);
    RequireRange(r, "BlueGem", BlueGemMinTiles, BlueGemMaxTiles);
    RequireRange(r, "RedGem", RedGemMinTiles, RedGemMaxTiles);
    r.Require(MinTilesInTrail >= 1, "MinTilesInTrail must be at least 1");
    // Equal bounds fix the greatest length: with both at 3, UpdateTileLoot lays trails on three
    // tiles in a row and stops on the fourth, or sooner if no trail fits.
    r.Require(MinTilesInTrail <= MaxTilesInTrail, "MinTilesInTrail must not exceed MaxTilesInTrail");
    r.Require(MinTilesBetweenTrails >= 0, "MinTilesBetweenTrails must not be negative");
    // Equal bounds take the chance out of the gap as well: below the value no trail starts, and
    // from it on one does.
    r.Require(MinTilesBetweenTrails <= MaxTilesBetweenTrails, "MinTilesBetweenTrails must not exceed MaxTilesBetweenTrails");
    r.Require(TreasureRoomChestChance >= 0.0f && TreasureRoomChestChance <= 1.0f,
              "TreasureRoomChestChance must lie between 0 and 1");
    return r.Ok();
}

}  // namespace brv
