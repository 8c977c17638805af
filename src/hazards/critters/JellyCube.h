#pragma once
// The jelly cube: a block of jelly that now and then rolls to a neighbouring lane, and holds a
// knight that runs into it, bobbing and rocking it gently. It stands under a parent that faces
// the knight: its local +x is the knight's left.
#include "core/GameEnums.h"
#include "hazards/critters/AbstractCritter.h"
#include "hazards/critters/CritterStorage.h"

namespace brv {

class AnimationComponent;

class JellyCube : public AbstractCritter {
public:
    static constexpr float FloatSpeed = 1.25f;
    static constexpr float FloatHeight = 0.12f;
    static constexpr float RockSpeed = 0.57f;
    static constexpr float RockAngle = 5.0f;
    static constexpr float LaneOffset = 3.2f;

    bool CharacterTrapped = false;
    float elapsedTime = 0.0f;
    Lane CurrentLane = Lane::Middle;
    Lane NewLane = Lane::Middle;
    float LaneChangeTimer = 0.0f;
    float LaneChangeTimerMax = 0.0f;
    int PercChanceToChangeLane = 0;
    bool isChangingLanes = false;
    float ShiftSpeed = 0.0f;
    glm::vec3 targetPos{0.0f};
    Handle<AnimationComponent> anim;

    // Local position of a lane in the parent's space.
    static glm::vec3 LanePosition(Lane lane);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnSpawned() override;
    void FixedUpdate() override;

    // One physics step of `dt` seconds.
    void Step(float dt);
    // The knight died in the cube: it holds it from now on.
    void TrapCharacter();

    bool RespondsToNoSword() const override { return true; }
    void ProcessDestructionEffects() override;

    JellyCubeStorage SaveState() const;
    void LoadState(const JellyCubeStorage& store);
    void ApplyState(const JellyCubeStorage& store);

private:
    void HoldKnight(float dt);
    void Roll(float dt);
    void Decide();
    void Shift(int direction);  // +1 to the knight's right, -1 to its left
};

}  // namespace brv
