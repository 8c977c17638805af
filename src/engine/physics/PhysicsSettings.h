#pragma once
// Scene-wide physics settings from the scene data: gravity and the layer pairs that never touch.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace brv {

class PhysicsSettings : public Component {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
};

}  // namespace brv
