#pragma once
// The guided first run. For now it only says whether it is running and whether a new run
// starts at once at full speed; its lessons, hints and checkpoints join later.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace brv {

class PathTile;
class TileVisualization;
struct VisualizationTemplate;

class TutorialManager : public Component {
public:
    static inline TutorialManager* SharedInstance = nullptr;

    bool TutorialMode = false;
    bool TutorialJumpAhead = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override {
        if (SharedInstance == this) SharedInstance = nullptr;
    }

    void UpdateForTutorialID(PathTile* /*tile*/) {}
    // The tutorial's own tile sequence, which it lays out when it runs.
    TileClassification GetNextTutorialClass() { return TileClassification::Straight; }
    const VisualizationTemplate* GetNextTutorialViz() { return nullptr; }
    void UpdateVisualizationTutorialID(TileVisualization* /*viz*/) {}
    void HideSwipeHint() {}
    void Reset() {}
    // Back to the first lesson (the lessons themselves join later, and switch the mode on).
    void FullReset() { TutorialJumpAhead = false; }
    void EndTutorialMode() {
        TutorialMode = false;
        TutorialJumpAhead = false;
    }
};

}  // namespace brv
