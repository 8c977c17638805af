#pragma once
// The guided first run. For now it only says whether it is running and whether a new run
// starts at once at full speed; its lessons, hints and checkpoints join later.
#include "engine/scene/Component.h"

namespace brv {

class PathTile;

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
    void HideSwipeHint() {}
    void Reset() {}
};

}  // namespace brv
