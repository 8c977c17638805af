/*
 * Reads the authored fields that visualization templates and live tile visualizations share, and
 * answers which levels a visualization is barred from. The reader gathers the outcome of all
 * fields and checks, and ReadJson reports it once at the end.
 */
#include "dungeon/VisualizationData.h"

#include "core/EnumNames.h"
#include "engine/templates/FieldReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool VisualizationData::ReadJson(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("ValidTrails", ValidTrails);
    r.Ints("InvalidPickUpPositions", InvalidPickUpPositions);
    r.Bool("SupressSupportBeam", SupressSupportBeam);
    r.Bool("SupressSign", SupressSign);
    r.Bool("SupressPowerUp", SupressPowerUp);
    r.Enum("VizClass", VizClass);
    r.Enum("VizTrapType", VizTrapType);
    // This key and the next differ from the names of the members they fill, SafeLane and
    // SafePosition.
    r.Enum("SafeLaneForResurrection", SafeLane);
    r.Enum("SafePositionForResurrection", SafePosition);
    r.Int("StartTile", StartTile);
    r.Int("EndTile", EndTile);
    r.Enums("DisallowedAltitudes", DisallowedAltitudes);
    r.Strings("VisualizationsMustFollow", VisualizationsMustFollow);
    r.Strings("VisualizationsMustNotFollow", VisualizationsMustNotFollow);
    r.Curve("WeightingCurve", WeightingCurve);
    r.Bool("FillWithTreasure", FillWithTreasure);
    r.Bool("CanPrecedeTreasureRoom", CanPrecedeTreasureRoom);
    r.Bool("TutorialVizOnly", TutorialVizOnly);
    r.Bool("GiveMadnessUponResurrection", GiveMadnessUponResurrection);
    // Both ends are excluded: neither 0 nor TileClassCount itself passes. The check follows the
    // reads, so it also covers a VizClass that was not authored.
    r.Require(int32_t(VizClass) > 0 && int32_t(VizClass) < int32_t(TileClassification::TileClassCount),
              "VizClass must be a tile class");
    r.Require(StartTile >= 0 && EndTile >= 0, "StartTile and EndTile must not be negative");
    return r.Ok();
}

// An empty list bars no level.
bool VisualizationData::IsDisallowedAt(LevelAltitude altitude) const {
    return std::find(DisallowedAltitudes.begin(), DisallowedAltitudes.end(), altitude) != DisallowedAltitudes.end();
}

}  // namespace brv
