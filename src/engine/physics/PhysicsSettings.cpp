/*
 * Reads gravity and the ignored layer pairs from JSON in Configure and holds them until Awake
 * applies them to the scene's physics world, so values configured after Awake do not reach it.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"

#include <nlohmann/json.hpp>

namespace brv {

bool PhysicsSettings::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Vec3("gravity", gravity);
    std::vector<std::pair<int, int>> pairs;
    r.List("ignore", pairs, "a list of pairs of layer numbers", [](const nlohmann::json& pair, std::pair<int, int>& out) {
        // Out-of-range layers are refused here because SetLayerCollision would clamp them: 40
        // would quietly become layer 31.
        const auto isLayer = [](const nlohmann::json& n) { return n.is_number_integer() && n >= 0 && n <= 31; };
        if (!pair.is_array() || pair.size() != 2 || !isLayer(pair[0]) || !isLayer(pair[1])) return false;
        out = {pair[0].get<int>(), pair[1].get<int>()};
        return true;
    });
    // Appended, so pairs already in the list stay.
    ignoredLayerPairs.insert(ignoredLayerPairs.end(), pairs.begin(), pairs.end());
    return r.Ok();
}

void PhysicsSettings::Awake() {
    PhysicsWorld& world = GetScene().Physics().World();
    world.SetGravity(gravity);
    for (auto [a, b] : ignoredLayerPairs) world.SetLayerCollision(a, b, false);
}

}  // namespace brv
