#include "dungeon/VisualizationData.h"

#include "core/EnumNames.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
template <class E>
bool ReadEnum(const nlohmann::json& f, const char* key, E& out, std::string* error) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    if (it->is_number_integer()) {
        out = static_cast<E>(it->get<int32_t>());
        return true;
    }
    if (it->is_string())
        if (auto v = EnumFromName<E>(it->get<std::string>())) {
            out = *v;
            return true;
        }
    if (error) *error = std::string("bad value for ") + key;
    return false;
}

bool ReadCurve(const nlohmann::json& f, const char* key, AuthoredCurve& out, std::string* error) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    if (!it->is_array()) {
        if (error) *error = std::string(key) + " must be a list of keys";
        return false;
    }
    std::vector<CurveKey> keys;
    for (const auto& k : *it) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            if (error) *error = std::string(key) + ": a key is [time, value] or [time, value, in, out]";
            return false;
        }
        for (const auto& v : k)
            if (!v.is_number()) {
                if (error) *error = std::string(key) + ": keys hold numbers";
                return false;
            }
        if (k.size() == 2) keys.emplace_back(k[0].get<float>(), k[1].get<float>());
        else keys.emplace_back(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
    }
    out = AuthoredCurve(std::move(keys));
    return true;
}
}  // namespace

bool VisualizationData::ReadJson(const nlohmann::json& f, std::string* error) {
    ValidTrails = f.value("ValidTrails", ValidTrails);
    InvalidPickUpPositions = f.value("InvalidPickUpPositions", InvalidPickUpPositions);
    SupressSupportBeam = f.value("SupressSupportBeam", SupressSupportBeam);
    SupressSign = f.value("SupressSign", SupressSign);
    SupressPowerUp = f.value("SupressPowerUp", SupressPowerUp);
    if (!ReadEnum(f, "VizClass", VizClass, error) || !ReadEnum(f, "VizTrapType", VizTrapType, error) ||
        !ReadEnum(f, "SafeLaneForResurrection", SafeLane, error) ||
        !ReadEnum(f, "SafePositionForResurrection", SafePosition, error))
        return false;
    StartTile = f.value("StartTile", StartTile);
    EndTile = f.value("EndTile", EndTile);
    if (auto it = f.find("DisallowedAltitudes"); it != f.end()) {
        DisallowedAltitudes.clear();
        for (const auto& a : *it) {
            auto v = a.is_string() ? EnumFromName<LevelAltitude>(a.get<std::string>()) : std::nullopt;
            if (!v) {
                if (error) *error = "DisallowedAltitudes holds level names (High, Middle, Low)";
                return false;
            }
            DisallowedAltitudes.push_back(*v);
        }
    }
    VisualizationsMustFollow = f.value("VisualizationsMustFollow", VisualizationsMustFollow);
    VisualizationsMustNotFollow = f.value("VisualizationsMustNotFollow", VisualizationsMustNotFollow);
    if (!ReadCurve(f, "WeightingCurve", WeightingCurve, error)) return false;
    FillWithTreasure = f.value("FillWithTreasure", FillWithTreasure);
    CanPrecedeTreasureRoom = f.value("CanPrecedeTreasureRoom", CanPrecedeTreasureRoom);
    TutorialVizOnly = f.value("TutorialVizOnly", TutorialVizOnly);
    GiveMadnessUponResurrection = f.value("GiveMadnessUponResurrection", GiveMadnessUponResurrection);
    if (int32_t(VizClass) <= 0 || int32_t(VizClass) >= int32_t(TileClassification::TileClassCount)) {
        if (error) *error = "VizClass must be a tile class";
        return false;
    }
    if (StartTile < 0 || EndTile < 0) {
        if (error) *error = "StartTile and EndTile must not be negative";
        return false;
    }
    return true;
}

bool VisualizationData::IsDisallowedAt(LevelAltitude altitude) const {
    return std::find(DisallowedAltitudes.begin(), DisallowedAltitudes.end(), altitude) != DisallowedAltitudes.end();
}

}  // namespace brv
