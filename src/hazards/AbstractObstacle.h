#pragma once
// Obstacles and the shared part of traps: they answer to a rampage or mana madness, to a shield
// and to charged lightning, never to the sword alone.
#include "hazards/AbstractDestroyable.h"

namespace brv {

class AbstractObstacle : public AbstractDestroyable {
public:
    bool ResetTurnFlags = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;

    bool RespondsToRampage() const override { return true; }
    bool RespondsToShield() const override { return true; }
    bool RespondsToLightning() const override { return true; }
    void RampageResponse() override;
    void ShieldResponse() override;
    void LightningResponse() override;
    void ProcessDestructionEffects() override;

    // The smash effect ahead of the knight, with its sound (neither when there is no effect).
    void AddFX();
    // The smashed obstacle's tile takes a plain straight visualization; only the first of
    // several parts smashed together swaps it.
    void SwapWithStraight();

private:
    void TurnReset();
};

class AbstractTrap : public AbstractDestroyable {
public:
    float LocalDebrisYOffset = 0.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;

    bool RespondsToRampage() const override { return true; }
    bool RespondsToShield() const override { return true; }
    bool RespondsToLightning() const override { return true; }
    void RampageResponse() override;
    void ShieldResponse() override;
    void LightningResponse() override;
    void ProcessDestructionEffects() override;
    void AddDebris();
};

}  // namespace brv
