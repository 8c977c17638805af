#pragma once
// The authored fields of a tile visualization: what the path rules, the loot and pick-up
// rules and resurrection read. A template carries them on its TileVisualization component;
// every instance made from it carries the same values.
#include "core/AuthoredCurve.h"
#include "core/GameEnums.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

struct VisualizationData {
    std::vector<std::string> ValidTrails;         // treasure trail template names
    std::vector<int32_t> InvalidPickUpPositions;  // pick-up positions (1..27) not allowed here
    bool SupressSupportBeam = false;
    bool SupressSign = false;
    bool SupressPowerUp = false;
    TileClassification VizClass = TileClassification::Straight;
    GeneralTrapType VizTrapType = GeneralTrapType::None;
    int32_t StartTile = 0;
    int32_t EndTile = 100;
    std::vector<LevelAltitude> DisallowedAltitudes;
    std::vector<std::string> VisualizationsMustFollow;     // visualization names
    std::vector<std::string> VisualizationsMustNotFollow;  // visualization names
    AuthoredCurve WeightingCurve{{CurveKey(0.0f, 0.1f), CurveKey(1.0f, 1.0f)}};
    bool FillWithTreasure = false;
    bool CanPrecedeTreasureRoom = false;
    bool TutorialVizOnly = false;
    SafeLaneForResurrection SafeLane = SafeLaneForResurrection::None;
    SafePositionForResurrection SafePosition = SafePositionForResurrection::Beginning;
    bool GiveMadnessUponResurrection = false;

    // Reads the fields of a "TileVisualization" component in a template. Enumerations are
    // given by member name. False with a message for a value that makes no sense.
    bool ReadJson(const nlohmann::json& fields, std::string* error);
    bool IsDisallowedAt(LevelAltitude altitude) const;
};

// A visualization template as the path rules see it: its name, its authored fields, and the
// two working values of the weighted choice, which live on the template (shared by all tiles).
struct VisualizationTemplate : VisualizationData {
    std::string name;          // e.g. "dungeon_straight_01_prefab"
    std::string templatePath;  // "Prefabs/Dungeons/Terrain/" + name
    mutable float CurrentWeight = 0.0f;
    mutable float CurrentTimelinePos = 0.0f;
};

}  // namespace brv
