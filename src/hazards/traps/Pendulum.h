#pragma once
// A blade swinging from a pivot, side to side about its local z axis, from the moment it is
// switched on. It kills, so it swings in the physics step. Its phase is drawn at random once
// each time it is taken from its pool (a run snapshot may restore another); the whoosh starts
// the first time the blade passes the bottom of its swing and then repeats each second.
#include "engine/scene/Handle.h"
#include "hazards/AbstractObstacle.h"

namespace brv {

class PlayTriggerSound;

class Pendulum : public AbstractTrap {
public:
    float AngularVelocity = 1.0f;  // rad/s
    float maxAngle = 60.0f;        // degrees
    float initialAngle = 0.0f;     // rad
    bool SoundIsPlaying = false;
    Handle<PlayTriggerSound> PlaySoundScript;
    float elapsedTime = 0.0f;
    bool StateLoaded = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnSpawned() override;
    void OnDespawned() override;

    // Keeps the phase (drawn or restored), sets up the repeating whoosh and poses the blade.
    void StartUp();
    // A new random phase, swinging from its start.
    void DrawPhase();
    // The swing's angle about z, in degrees, at the current elapsed time.
    float SwingAngle() const;
    // Moves the swing on by `dt` seconds.
    void Step(float dt);

private:
    void Pose();
    void SilenceSound();
    bool phaseDrawn = false;  // since it was last taken from its pool
};

}  // namespace brv
