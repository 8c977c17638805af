#pragma once
// A burst of pieces thrown out round the knight when something first enters its trigger volume
// (a chest bursting open): each piece flies off in a cone ahead of the knight and is gone
// after a while.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace brv {

class Scatter : public Component {
public:
    static constexpr float PieceLifetime = 8.0f;
    static constexpr float ExplosionRadius = 10.0f;
    static constexpr float Reach = 0.5f;  // how far from the knight the pieces start

    std::vector<std::string> ScatterPrefabs;  // physics-body templates
    int32_t MinAmount = 1;
    int32_t MaxAmount = 20;
    ObjectHandle EmitPoint;  // authored; not read
    float MinExplosionMagnitude = 0.0f, MaxExplosionMagnitude = 0.0f;
    float MinConeAngle = 0.0f, MaxConeAngle = 0.0f;
    bool Scattered = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override { Scattered = false; }
    void OnTriggerEnter(Collider& other) override;
    // Throws the pieces now.
    void ScatterPieces();
};

}  // namespace brv
