// Reading and checking the loot rules' authored values.
#include "treasure/LootRuleManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace brv {
namespace {

// Checked reading: a wrong type is an authoring mistake to report, not something to guess around.
class Reader {
public:
    Reader(const nlohmann::json& fields, std::string* error) : f(fields), error(error) {}
    bool Ok() const { return ok; }

    void Int(const char* key, int32_t& out) {
        if (const auto* v = Get(key)) v->is_number_integer() ? void(out = v->get<int32_t>()) : Fail(key, "a whole number");
    }
    void Float(const char* key, float& out) {
        if (const auto* v = Get(key)) v->is_number() ? void(out = v->get<float>()) : Fail(key, "a number");
    }
    void String(const char* key, std::string& out) {
        if (const auto* v = Get(key)) v->is_string() ? void(out = v->get<std::string>()) : Fail(key, "a template name");
    }
    void Strings(const char* key, std::vector<std::string>& out) {
        const auto* v = Get(key);
        if (!v) return;
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const auto& e) { return e.is_string(); }))
            return Fail(key, "a list of template names");
        out.clear();
        for (const auto& e : *v) out.push_back(e.get<std::string>());
    }
    void Curve(const char* key, AuthoredCurve& out) {
        const auto* v = Get(key);
        if (!v) return;
        const char* shape = "a list of keys [time, value] or [time, value, in, out]";
        if (!v->is_array() || v->empty()) return Fail(key, shape);
        std::vector<CurveKey> keys;
        for (const auto& k : *v) {
            const bool good = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                              std::all_of(k.begin(), k.end(), [](const auto& n) { return n.is_number(); });
            if (!good) return Fail(key, shape);
            if (k.size() == 2) keys.emplace_back(k[0].get<float>(), k[1].get<float>());
            else keys.emplace_back(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        }
        out = AuthoredCurve(std::move(keys));
    }
    // A rule the values together must keep.
    void Require(bool holds, const std::string& why) {
        if (ok && !holds) {
            ok = false;
            if (error) *error = why;
        }
    }

private:
    const nlohmann::json* Get(const char* key) const {
        if (!ok) return nullptr;
        auto it = f.find(key);
        return it == f.end() ? nullptr : &*it;
    }
    void Fail(const char* key, const char* shape) {
        ok = false;
        if (error) *error = std::string(key) + " must be " + shape;
    }
    const nlohmann::json& f;
    std::string* error;
    bool ok = true;
};

void RequireRange(Reader& r, const char* name, int32_t min, int32_t max) {
    const std::string lo = std::string(name) + "MinTiles", hi = std::string(name) + "MaxTiles";
    r.Require(min >= 0, lo + " must not be negative");
    // The gem's curve is read at (tiles - min) / (max - min).
    r.Require(min != max, lo + " and " + hi + " must differ (the curve between them would divide by zero)");
    r.Require(min < max, lo + " must be below " + hi);
}

}  // namespace

bool LootRuleManager::Configure(const nlohmann::json& f, std::string* error) {
    Reader r(f, error);
    r.Strings("LootPrefabs", LootPrefabs);
    r.String("ChestPrefab", ChestPrefab);
    r.String("MimicPrefab", MimicPrefab);
    r.Curve("MimicWeightingCurve", MimicWeightingCurve);
    r.Curve("TreasureChestWeightingCurve", TreasureChestWeightingCurve);
    r.Curve("GreenGemWeightingCurve", GreenGemWeightingCurve);
    r.Curve("BlueGemWeightingCurve", BlueGemWeightingCurve);
    r.Curve("RedGemWeightingCurve", RedGemWeightingCurve);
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
    if (!r.Ok()) return false;

    r.Require(LootPrefabs.size() == 4, "LootPrefabs must name four templates: the coin, then the green, blue and red gems");
    r.Require(std::none_of(LootPrefabs.begin(), LootPrefabs.end(), [](const auto& s) { return s.empty(); }),
              "LootPrefabs must not hold an empty name");
    r.Require(!ChestPrefab.empty(), "ChestPrefab must name a template");
    // The path length is divided by these two.
    r.Require(MimicMaxTiles != 0, "MimicMaxTiles must not be 0 (the path length is divided by it)");
    r.Require(ChestMaxTiles != 0, "ChestMaxTiles must not be 0 (the path length is divided by it)");
    r.Require(MimicMaxTiles > 0, "MimicMaxTiles must be positive");
    r.Require(ChestMaxTiles > 0, "ChestMaxTiles must be positive");
    RequireRange(r, "GreenGem", GreenGemMinTiles, GreenGemMaxTiles);
    RequireRange(r, "BlueGem", BlueGemMinTiles, BlueGemMaxTiles);
    RequireRange(r, "RedGem", RedGemMinTiles, RedGemMaxTiles);
    r.Require(MinTilesInTrail >= 1, "MinTilesInTrail must be at least 1");
    r.Require(MinTilesInTrail <= MaxTilesInTrail, "MinTilesInTrail must not exceed MaxTilesInTrail");
    r.Require(MinTilesBetweenTrails >= 0, "MinTilesBetweenTrails must not be negative");
    r.Require(MinTilesBetweenTrails <= MaxTilesBetweenTrails, "MinTilesBetweenTrails must not exceed MaxTilesBetweenTrails");
    r.Require(TreasureRoomChestChance >= 0.0f && TreasureRoomChestChance <= 1.0f,
              "TreasureRoomChestChance must lie between 0 and 1");
    return r.Ok();
}

}  // namespace brv
