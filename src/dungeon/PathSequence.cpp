#include "dungeon/PathSequence.h"

#include "core/EnumNames.h"
#include "dungeon/VisualizationCatalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool PathSequence::ReadJson(const nlohmann::json& f, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "path sequence '" + name + "': " + why;
        return false;
    };
    if (!f.is_object()) return fail("must be an object");
    if (auto it = f.find("name"); it != f.end() && it->is_string()) name = it->get<std::string>();
    if (auto it = f.find("TileSequence"); it != f.end()) {
        if (!it->is_array()) return fail("TileSequence must list visualization names");
        tileSequenceNames.clear();
        for (const auto& n : *it) {
            if (!n.is_string()) return fail("TileSequence must list visualization names");
            tileSequenceNames.push_back(n.get<std::string>());
        }
    }
    if (auto it = f.find("RandomWeight"); it != f.end()) {
        if (!it->is_number() || it->get<float>() < 0.0f) return fail("RandomWeight must be a number >= 0");
        RandomWeight = it->get<float>();
    }
    if (auto it = f.find("DisallowedAltitudes"); it != f.end()) {
        if (!it->is_array()) return fail("DisallowedAltitudes must list levels");
        DisallowedAltitudes.clear();
        for (const auto& a : *it) {
            auto v = a.is_string() ? EnumFromName<LevelAltitude>(a.get<std::string>()) : std::nullopt;
            if (!v || *v == LevelAltitude::AltitudeCount) return fail("DisallowedAltitudes holds High, Middle or Low");
            DisallowedAltitudes.push_back(*v);
        }
    }
    if (auto it = f.find("TutorialSequence"); it != f.end()) {
        if (!it->is_boolean()) return fail("TutorialSequence must be true or false");
        TutorialSequence = it->get<bool>();
    }
    return true;
}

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

TileClassification PathSequenceTracker::GetNextSequenceClass() {
    ++currentSequencePosition;
    if (trackedSequence && currentSequencePosition >= 0 &&
        size_t(currentSequencePosition) < trackedSequence->TileSequence.size())
        if (const VisualizationTemplate* viz = trackedSequence->TileSequence[size_t(currentSequencePosition)])
            return viz->VizClass;
    completed = true;
    return TileClassification::Straight;
}

const VisualizationTemplate* PathSequenceTracker::GetNextSequenceViz() const {
    if (!trackedSequence || currentSequencePosition < 0 ||
        size_t(currentSequencePosition) >= trackedSequence->TileSequence.size())
        return nullptr;
    return trackedSequence->TileSequence[size_t(currentSequencePosition)];
}

}  // namespace brv
