#pragma once
// A blade drum: spins about its own up axis and hums while the game runs; the hum pauses with
// the game.
#include "hazards/AbstractObstacle.h"

namespace brv {

class CarWash : public AbstractTrap {
public:
    float AngularVelocity = 10.0f;  // rad/s

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void FixedUpdate() override;
    void Update() override;
};

}  // namespace brv
