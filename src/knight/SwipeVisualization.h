#pragma once
// The glitter under the player's finger: while a touch is held it trails sparkles after the
// touch point; otherwise it rests.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

class ScreenSprite;

class SwipeVisualization : public Component {
public:
    int TrailLength = 8;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    bool IsPlaying() const { return playing; }

private:
    std::vector<Handle<ScreenSprite>> sparkles;
    std::vector<glm::vec2> trail;
    bool playing = false;
};

}  // namespace brv
