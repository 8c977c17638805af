#pragma once
// The mimic: a treasure chest that snaps open when the knight is about to reach it and bites
// when its jaws close (the "attack" clip calls ChompCharacter). Open, its box rises one unit:
// a sliding knight passes beneath. Smashed, it goes back with its treasure object.
#include "engine/scene/GameObject.h"
#include "hazards/critters/AbstractCritter.h"
#include "hazards/critters/CritterStorage.h"

#include <string>

namespace brv {

class AnimationComponent;
class Collider;

class Mimic : public AbstractCritter {
public:
    static constexpr float LookAheadFactor = 0.5f;  // of the knight's run speed
    static constexpr float ProximityDistance = 1.0f;
    static constexpr float BiteReach = 2.0f;
    static constexpr float BiteWidth = 0.2f;

    bool hasChomped = false;
    ObjectHandle parentprefab;
    Handle<Collider> bcollider;
    float maxDist = 0.0f;
    bool comesClose = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnSpawned() override;
    void FixedUpdate() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    // One step's look ahead for the knight.
    void Step();
    void ChompCharacter();
    // The treasure object back to the pool "Loot" when it came from there, else switched off.
    void DespawnRecursively();
    AnimationComponent* Animation() const;

    bool RespondsToNoSword() const override { return true; }
    void DestroyObjects() override;
    void ProcessDestructionEffects() override;

    MimicStorage SaveState() const;
    void LoadState(const MimicStorage& store);
    void ApplyState(const MimicStorage& store);

private:
    void FindParts();
    void RaiseBox(float dy);
    GameObject* Treasure() const;
    std::string parentName;  // the ancestor that is the treasure object; empty: the parent
};

}  // namespace brv
