#pragma once
// Small visual companions of the powers: the ending pulses of mana madness and the rampage, the
// coin burst of a paying sword blow, the loot and mana sparkles, and the camera-facing god ray.
// Effects are named children of the object carrying a particle emitter (or a light).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "knight/PowerVisual.h"

#include <string>

namespace brv {

class LightComponent;
class ParticleEmitter;

// On the knight's mana madness effect.
class ManaVis : public Component, public PowerVisual {
public:
    std::string MainVisualization, EndingVisualization;  // child names

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    // As mana madness runs out: the ending pulse, unless it is already playing.
    void PlayEndVisualization() override;
    void PlayEndingParticles() override;
    ParticleEmitter* Main() const;
    ParticleEmitter* Ending() const;
};

class RampageVis : public Component, public PowerVisual {
public:
    static constexpr float FadePerSecond = 16.0f;
    std::string EndingVisualization;  // child names
    std::string RampageGlow;
    bool ending = false;
    float glow = 0.0f, glowmax = 0.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void Update() override;
    // As the rampage runs out: the glow fades again and again and the ending pulse plays.
    void PlayEndVisualization() override;
    void PlayEndingParticles() override;
    ParticleEmitter* Ending() const;
    LightComponent* Glow() const;
};

// Made by the knight two units in front of its model when a sword blow pays loot.
class SwordCoinBurst : public Component {
public:
    static constexpr float Lifetime = 1.0f;
    std::string Coins, Gems, Gems2;  // child names

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
};

class LootSparkle : public Component {
public:
    static constexpr float Lifetime = 0.75f;
    void Start() override;
};

class ManaSparkle : public Component {
public:
    static constexpr float Lifetime = 2.0f;
    static constexpr float TurnPerSecond = 1000.0f;
    void Start() override;
    void Update() override;
};

// Stands upright facing the run camera (turned about the vertical only).
class GodParticle : public Component {
public:
    void Update() override;
};

}  // namespace brv
