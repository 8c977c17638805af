#include "treasure/pickups/PowerPickups.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "knight/Character.h"
#include "progression/Loadout.h"
#include "treasure/pickups/PickUp.h"

namespace brv {

bool Rampage::OkayForPosition(int32_t position) {
    return position < PickUp::FirstPosition || position > 24 || PickUp::IsHighPosition(position);
}

void Rampage::HandleBeingPickedUp(Character& character) { character.StartRampage(); }

bool ArmsPickup::OkayForPosition(int32_t position) { return PickUp::IsFloorPosition(position); }

void ArmsPickup::OnSpawned() {
    ReadCharges();  // an upgrade bought since the last spawn counts at once
    // A pooled object spawns repeatedly; without this test each reuse would add another glow.
    if (!gloweffect) gloweffect = MakeBeneath(IndicatorGlow, glm::vec3(0.0f));
}

void ArmsPickup::FixedUpdate() {
    if (Loadout::Current().IsTrinketEquipped(TrinketType::CrystalBaller)) CheckForManaMadPickup();
}

void Shield::ReadCharges() { ShieldBlocks = Loadout::Current().ShieldBlocks(); }
void Shield::HandleBeingPickedUp(Character& character) { character.GetShield(ShieldBlocks); }

void Sword::ReadCharges() { SwordSwings = Loadout::Current().SwordSwings(); }
void Sword::HandleBeingPickedUp(Character& character) { character.GetSword(SwordSwings); }

bool ManaCrystal::OkayForPosition(int32_t position) { return PickUp::IsFloorPosition(position); }

void ManaCrystal::Start() {
    // A cosmetic turn from the cosmetic stream: drawn from the game's own it made the run's later
    // draws depend on whether the pool had a crystal resting, which a resumed run cannot know.
    const float yaw = GetTransform().LocalEulerAngles().y + CosmeticRandom().Range(-YawJitter, YawJitter);
    GetTransform().SetLocalRotation(QuatFromEuler(0.0f, yaw, 0.0f));
}

void ManaCrystal::HandleBeingPickedUp(Character& character) { character.CollectMana(); }

}  // namespace brv
