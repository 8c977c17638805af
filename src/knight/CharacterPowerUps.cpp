// What the pick-ups hand to the knight: swords and shields, the rampage, the mana crystals.
#include "knight/Character.h"

namespace brv {

void Character::GetSword(int blocks) { SwordBlocks += blocks; }
void Character::GetShield(int blocks) { ShieldBlocks += blocks; }
void Character::StartRampage() { Rampaging = true; }
void Character::StopRampage() { Rampaging = false; }
void Character::CollectMana() {
    if (++ManaCount >= 4) StartManaMadness();
}
void Character::StartManaMadness() { ManaMad = autoAvoid = true; }
void Character::StopManaMadness() { ManaMad = autoAvoid = false; }
void Character::PlayCoinBurst() {}
void Character::StopEffects(bool) {
    StopManaMadness();
    StopRampage();
}

}  // namespace brv
