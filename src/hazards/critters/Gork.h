#pragma once
// The gork: a brute that walks its patrol loop, roars when the knight comes in range, and
// after a moment charges at it, as long as the floor ahead carries it.
#include "engine/scene/GameObject.h"
#include "hazards/critters/AbstractCritter.h"
#include "hazards/critters/CritterState.h"
#include "hazards/critters/CritterStorage.h"

#include <string>
#include <vector>

namespace brv {

class AnimationComponent;
class AudioSource;
class Spline;

class Gork : public AbstractCritter {
public:
    static constexpr float AlertTime = 0.5f;
    static constexpr float WalkSpeed = 1.0f;
    static constexpr float RunSpeed = 10.0f;
    static constexpr float Acceleration = 4.0f;
    static constexpr float PatrolStep = 0.01f;

    std::vector<Handle<AudioSource>> GorkAlertSounds;
    int SelectedSound = 0;
    CritterState CurrentState = CritterState::None;
    int currentPatrolPoint = 0;
    int nextPatrolPoint = 0;
    float alertTime = AlertTime;
    float CurrentSpeed = 0.0f;
    float AlertRange = 0.0f;
    ObjectHandle target;
    bool PlayingPatrolAnimation = false;
    uint32_t CastLayers = 0;
    Handle<Spline> patrolSpline;
    Handle<AnimationComponent> charAnimation;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnSpawned() override;
    void FixedUpdate() override;

    // One physics step of the state machine.
    void PhysicsStep(float dt);
    // The patrol loop, or nullptr: without a spline, or with one that maps no points.
    Spline* Patrol() const;

    bool RespondsToNoSword() const override { return true; }
    void NoSwordResponse() override;
    void ProcessDestructionEffects() override;

    GorkStorage SaveState() const;
    void LoadState(const GorkStorage& store);
    void ApplyState(const GorkStorage& store);

private:
    void FindParts();
    void SpeedToward(float cap, float dt);
    void TurnToward(glm::vec3 point, float factor);
    void Wander(Spline& spline, float dt);
    void Alert();
    void Attack(float dt);
    void PlayClip(const char* name);

    std::vector<std::string> alertSoundNames;  // children carrying the roars
};

}  // namespace brv
