/*
 * Loads authored tile sequences and steps through them one tile at a time. ReadJson stores
 * visualization names, which Resolve must turn into catalog pointers before a tracker can follow
 * them. For each tile, GetNextSequenceClass moves the position on and GetNextSequenceViz reads the
 * entry it stopped at, so the class has to be asked for first.
 */
#include "dungeon/PathSequence.h"

#include "core/EnumNames.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/templates/FieldReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool PathSequence::ReadJson(const nlohmann::json& f, std::string* error) {
    if (!f.is_object()) {
        if (error) *error = "path sequence '" + name + "': must be an object";
        return false;
    }
    std::string why;
    FieldReader r(f, &why);
    r.String("name", name);
    r.Strings("TileSequence", tileSequenceNames, "a list of visualization names");
    r.Float("RandomWeight", RandomWeight);
    r.Require(RandomWeight >= 0.0f, "RandomWeight must be a number >= 0");
    r.Enums("DisallowedAltitudes", DisallowedAltitudes);
    r.Require(std::find(DisallowedAltitudes.begin(), DisallowedAltitudes.end(), LevelAltitude::AltitudeCount) ==
                  DisallowedAltitudes.end(),
              "DisallowedAltitudes holds High, Middle or Low");
    r.Bool("TutorialSequence", TutorialSequence);
    if (!r.Ok() && error) *error = "path sequence '" + name + "': " + why;
    return r.Ok();
}

// All or nothing: one unknown name empties the list, disables the sequence and is handed back
// through `missing`. The list keeps plain pointers from the catalog, which must outlive it.
bool PathSequence::Resolve(const VisualizationCatalog& catalog, std::string* missing) {
    TileSequence.clear();
    for (const std::string& n : tileSequenceNames) {
        const VisualizationTemplate* viz = catalog.Find(n);
        if (!viz) {
            if (missing) *missing = n;
            TileSequence.clear();
            disabled = true;
            return false;
        }
        TileSequence.push_back(viz);
    }
    return true;
}

bool PathSequence::IsDisallowedAt(LevelAltitude altitude) const {
    return std::find(DisallowedAltitudes.begin(), DisallowedAltitudes.end(), altitude) != DisallowedAltitudes.end();
}

// Advances before it reads: from -1 the first call gives entry 0, and with three entries the
// fourth call reaches 3, sets `completed` and falls back to Straight. No sequence or a null entry
// ends the same way.
TileClassification PathSequenceTracker::GetNextSequenceClass() {
    ++currentSequencePosition;
    if (trackedSequence && currentSequencePosition >= 0 &&
        size_t(currentSequencePosition) < trackedSequence->TileSequence.size())
        if (const VisualizationTemplate* viz = trackedSequence->TileSequence[size_t(currentSequencePosition)])
            return viz->VizClass;
    completed = true;
    return TileClassification::Straight;
}

// Leaves the position alone, so repeated calls agree; nullptr while it is negative or past the
// last entry.
const VisualizationTemplate* PathSequenceTracker::GetNextSequenceViz() const {
    if (!trackedSequence || currentSequencePosition < 0 ||
        size_t(currentSequencePosition) >= trackedSequence->TileSequence.size())
        return nullptr;
    return trackedSequence->TileSequence[size_t(currentSequencePosition)];
}

}  // namespace brv
