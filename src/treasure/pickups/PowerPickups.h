#pragma once
// The four powers that lie on the path: the rampage (a leg of meat up high), the shield and the
// sword (on the floor, glowing, their charges as the store's upgrades give them) and the mana
// crystal (on the floor). Each knows the grid points that suit it.
#include "treasure/pickups/AbstractPickupable.h"

#include <cstdint>

namespace brv {

class Rampage : public AbstractPickupable {
public:
    // The high points; anything off the grid answers true as well.
    static bool OkayForPosition(int32_t position);
    void HandleBeingPickedUp(Character& character) override;
};

// Shields and swords: the glow, the charges read afresh at every spawn, and the pull of the
// CrystalBaller trinket during mana madness.
class ArmsPickup : public AbstractPickupable {
public:
    ObjectHandle gloweffect;

    static bool OkayForPosition(int32_t position);  // the floor points
    void OnSpawned() override;
    void FixedUpdate() override;

protected:
    virtual void ReadCharges() = 0;
};

class Shield : public ArmsPickup {
public:
    int32_t ShieldBlocks = 1;
    void HandleBeingPickedUp(Character& character) override;

protected:
    void ReadCharges() override;
};

class Sword : public ArmsPickup {
public:
    int32_t SwordSwings = 1;
    void HandleBeingPickedUp(Character& character) override;

protected:
    void ReadCharges() override;
};

class ManaCrystal : public AbstractPickupable {
public:
    static constexpr float YawJitter = 30.0f;
    static bool OkayForPosition(int32_t position);  // the floor points
    void Start() override;
    void HandleBeingPickedUp(Character& character) override;
};

}  // namespace brv
