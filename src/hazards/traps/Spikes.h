#pragma once
// Floor spikes: three groups that rise one after the other once the trap is started, stay up,
// sink again, and after a pause rise again, until the tile goes back to its pool.
#include "hazards/AbstractObstacle.h"

#include <array>

namespace brv {

class Spikes : public AbstractTrap {
public:
    static constexpr const char* SpikeChildName = "trap_spikes_prefab";

    // The groups by their place along the corridor: slot 0 the farthest (local z > 0.5),
    // slot 2 the nearest (z < -0.5), slot 1 between.
    std::array<ObjectHandle, 3> spikes;
    bool Deployed = false;
    bool Deploying = false;
    bool Retracting = false;
    float Timer = 0.0f;
    float TimeBetweenDeploys = 1.5f;
    float DeployMinOffset = -0.5f;
    float DeployMaxOffset = 0.5f;
    float UpDuration = 2.0f;
    float TravelDistance = 2.0f;
    float SpikeVelocity = 50.0f;
    float RetractVelocity = 20.0f;
    float GravityAccel = 10.0f;
    bool Started = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;
    void FixedUpdate() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Play() { Started = true; }
    // One physics step of the cycle, `dt` seconds long.
    void Step(float dt);

private:
    void Deploy();
    void Rise(float dt);
    void Retract(float dt);
};

}  // namespace brv
