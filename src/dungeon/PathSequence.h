#pragma once
// Authored runs of visualizations laid one after another: the path rules start one now and
// then after a straight tile, the tutorial lays its lessons from them. A tracker object follows
// one sequence while its tiles are laid.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class VisualizationCatalog;
struct VisualizationTemplate;

struct PathSequence {
    std::vector<const VisualizationTemplate*> TileSequence;  // in the order they are laid
    float RandomWeight = 100.0f;
    std::vector<LevelAltitude> DisallowedAltitudes;  // may not start from a tile at these levels
    bool TutorialSequence = false;                   // only the tutorial lays it

    std::string name;                            // for messages
    std::vector<std::string> tileSequenceNames;  // authored names; TileSequence is made from them
    bool disabled = false;                       // refused at start-up; never chosen

    // Reads { "name", "TileSequence": [names], "RandomWeight", "DisallowedAltitudes": [level
    // names], "TutorialSequence" }. False with a message for values that make no sense.
    bool ReadJson(const nlohmann::json& fields, std::string* error);
    // Looks the authored names up. False, leaving the sequence disabled, when a name is unknown
    // (a run with a piece missing could join two hazards that were meant to be apart).
    bool Resolve(const VisualizationCatalog& catalog, std::string* missing);
    bool IsDisallowedAt(LevelAltitude altitude) const;
};

// Follows one sequence while its tiles are laid. It lives beneath the tile after which the
// sequence starts and dies with it; every tile of the sequence refers to it.
class PathSequenceTracker : public Component {
public:
    const PathSequence* trackedSequence = nullptr;
    int32_t currentSequencePosition = -1;
    bool completed = false;

    // Moves on one tile: the class of the next visualization, or Straight (and completed) once
    // the sequence is used up.
    TileClassification GetNextSequenceClass();
    // The visualization at the current position; nullptr outside the sequence.
    const VisualizationTemplate* GetNextSequenceViz() const;
};

}  // namespace brv
