// The knight's smashing blows: sword swings, shield bashes, the lightning strike, and the hits of
// a rampage or of mana madness. What gives the powers (pick-ups, potions, the store) joins later.
#include "core/Random.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "services/AudioManager.h"

namespace brv {

void Character::HitSword() {
    if (LightningCharged) {
        HitLightning();
        return;
    }
    SwordBlocks -= 1;
    AudioManager::Play("weapon_swing" + std::to_string(GameRandom().Range(1, 3)));
    PlayClip("attack");
    SwordSwinging = 0.01f;
    if (SwordBlocks <= 0) HideSword();
}

void Character::HitShield() {
    if (LightningCharged) {
        HitLightning();
        return;
    }
    PlayClip("shield_bash");
    AudioManager::Play("shield_bash1");
    const int before = ShieldBlocks;
    ShieldBlocks -= 1;
    if (before == 1) HideShield();
}

void Character::HitLightning() {
    PlayClip("attack");
    AudioManager::Play("lightningpotrelease");
    LightningCharged = false;  // the thunderclap's own charge timer joins with the potions
}

void Character::HitRampage() {
    AudioManager::Play("knight_death_wall");
    AudioManager::Play("Meat_0" + std::to_string(GameRandom().Range(2, 9)));
    PlayClip("attack");
    SwordSwinging = 0.01f;
}

void Character::HitMana() {
    AudioManager::Play("knight_death_wall");
    AudioManager::Play("Madness_0" + std::to_string(GameRandom().Range(2, 12)));
    PlayClip("attack");
}

void Character::HideSword() {
    if (GameObject* sword = MySword.Get()) GetScene().Destroy(sword);
    MySword.Reset();
}

void Character::HideShield() {
    if (GameObject* shield = MyShield.Get()) GetScene().Destroy(shield);
    MyShield.Reset();
}

void Character::SwordTrailStep() {
    GameObject* swing = MySwing.Get();
    if (SwordSwinging <= 0.0f) return;
    if (swing) swing->SetActive(true);
    SwordSwinging += GetScene().Time().DeltaTime();
    if (SwordSwinging >= SwordSwingEffectTimer) {
        SwordSwinging = 0.0f;
        if (swing) swing->SetActive(false);
    }
}

}  // namespace brv
