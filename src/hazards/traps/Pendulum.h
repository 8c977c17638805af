#pragma once
// A blade swinging from a pivot, side to side about its local z axis, from the moment it is
// switched on. Its phase is drawn at random unless a run snapshot restored it; the whoosh
// starts the first time the blade passes the bottom of its swing and then repeats each second.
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
    void Update() override;
    void OnSpawned() override;
    void OnDespawned() override;

    // Picks the phase (or keeps a restored one) and sets up the repeating whoosh.
    void StartUp();
    // The swing's angle about z, in degrees, at the current elapsed time.
    float SwingAngle() const;
    // Moves the swing on by `dt` seconds.
    void Step(float dt);

private:
    void SilenceSound();
};

}  // namespace brv
