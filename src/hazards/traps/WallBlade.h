#pragma once
// Wall blades: the saw discs spin about their own up axis; the holder that carries them out of
// the wall (moved by its tween) throws sparks and grinds while it is out.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class ParticleEmitter;

class WallBlade : public Component {
public:
    float AngularVelocity = 10.0f;  // rad/s

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void FixedUpdate() override;
};

class WallBladeContainer : public Component {
public:
    // Out of the wall once its local x passes this (the holders are authored on the left wall;
    // those of the right wall hang under a parent turned about).
    static constexpr float OutOfWallX = -3.5f;

    bool SparksPlaying = false;
    Handle<ParticleEmitter> Sparks;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnSpawned() override;

private:
    std::string sparksName;  // a child or descendant carrying the emitter
};

}  // namespace brv
