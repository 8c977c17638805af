#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv {

bool PhysicsSettings::Configure(const nlohmann::json& f, std::string* error) {
    gravity = JsonVec3(f, "gravity", gravity);
    if (auto it = f.find("ignore"); it != f.end()) {
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer()) {
                if (error) *error = "\"ignore\" lists pairs of layer numbers";
                return false;
            }
            ignoredLayerPairs.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
    }
    return true;
}

void PhysicsSettings::Awake() {
    PhysicsWorld& world = GetScene().Physics().World();
    world.SetGravity(gravity);
    for (auto [a, b] : ignoredLayerPairs) world.SetLayerCollision(a, b, false);
}

}  // namespace brv
