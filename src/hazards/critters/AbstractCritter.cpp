/*
 * Adds to the base smash what is special to living hazards: the kill count, loot for a sword hit,
 * death by fireball and flying remains. Each response ends in one kill counted on the knight and
 * one reported to the achievements. DestroyObjects also sets isDead, which stays set until the
 * critter is spawned again. ThrowDebris is the helper for a critter's own
 * ProcessDestructionEffects.
 */
#include "hazards/critters/AbstractCritter.h"

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "rig/Biped.h"

#include <algorithm>

namespace brv {

// A pooled critter comes back with its old fields, so the death mark and the loadout's sword
// values must be renewed here.
void AbstractCritter::OnSpawned() {
    ReadSwordValues();
    isDead = false;
}

void AbstractCritter::ReadSwordValues() {
    LootValue = Loadout::Current().SwordLoot();
    SwordScoreMultiplier = Loadout::Current().SwordMultiplier();
}

void AbstractCritter::CountKill() const {
    if (Character* k = Knight()) k->CrittersKilled += 1;
    AchievementFeed::Current().CheckCritterAchievements(1);
}

void AbstractCritter::RampageResponse() {
    AbstractDestroyable::RampageResponse();
    CountKill();
}

void AbstractCritter::ShieldResponse() {
    AbstractDestroyable::ShieldResponse();
    CountKill();
}

// Does not go through the base response, which would pay ScoreMultiplier instead of the sword's
// own multiplier and give no loot.
void AbstractCritter::SwordResponse() {
    Character* k = Knight();
    Handled();
    k->HitSword();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    const Loadout& loadout = Loadout::Current();
    // The potion scales loot, not score: with LootValue 10 and an extortion multiplier of 3 the
    // knight gets 30, without the potion 10.
    const int m = loadout.PotionEquipped(PotionTypes::Extortion) ? loadout.ExtortionMultiplier() : 1;
    k->AddLoot(LootValue * m);
    k->AddScoreMultiplier(SwordScoreMultiplier);
    k->PlayCoinBurst();
    DestructionPhrase(KnightPhrasesSword);
    CountKill();
}

void AbstractCritter::LightningResponse() {
    Character* k = Knight();
    k->HitLightning();
    Handled();
    DestroyObjects();
    // Counts the kill directly, so a CountKill call here would count it twice.
    k->CrittersKilled += 1;
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(2);
    AchievementFeed::Current().CheckCritterAchievements(1);
}

// No collision is marked and no power is spent, since the fireball made the hit and not the
// knight's body. For the same reason the knight may be absent, and then only the achievements
// advance.
void AbstractCritter::FireballResponse() {
    DestroyObjects();
    if (Character* k = Knight()) {
        k->AddDestructionScore(ScoreValue);
        k->AddScoreMultiplier(1);
    }
    CountKill();
    AchievementFeed::Current().AddProgressToAchievement("A-28", 1, false);
}

void AbstractCritter::DestroyObjects() {
    AbstractDestroyable::DestroyObjects();
    isDead = true;
}

bool AbstractCritter::HasDestructionEffect() const {
    const TemplateLibrary* library = GetScene().Templates();
    return !DestructionEffect.empty() && library && library->Has(DestructionEffect);
}

GameObject* AbstractCritter::ThrowDebris(glm::vec3 at, glm::quat rotation, float minStrength, float maxStrength,
                                         float radius, float lifetime) {
    if (!HasDestructionEffect()) return nullptr;
    Scene& scene = GetScene();
    GameObject* fx = scene.Templates()->Instantiate(scene, DestructionEffect, nullptr, at, rotation, nullptr);
    if (!fx) return nullptr;
    scene.Destroy(fx, lifetime);
    Character* k = Knight();
    GameObject* viz = k ? k->CharacterVisualization.Get() : nullptr;
    // With no knight to push them, the pieces are still returned, without velocity or burst.
    if (!viz) return fx;
    const glm::vec3 centre = viz->transform.Position() + k->GetTransform().Up() - viz->transform.Forward();
    // A critter whose remains are its own skeleton goes limp, and the blow is shared by mass: the
    // whole body flies on together instead of tearing its light hands off.
    Biped* rig = fx->GetComponentInChildren<Biped>();
    // Done before the rigid bodies are gathered, so that those of the ragdoll get their push too.
    if (rig && !rig->isRagdoll() && rig->AutomateSetup(rig->automateFrom)) rig->CreateRagdoll();
    const bool limp = rig && rig->isRagdoll();
    for (Rigidbody* rb : fx->GetComponentsInChildren<Rigidbody>()) {
        rb->SetVelocity(k->GetTransform().Forward() * k->RunSpeed);
        // For a rig of mass 80, a hand of mass 2 takes 0.025 of the strength: 500 becomes 12.5. A
        // torso of mass 20 takes 125, and both gain the same speed. The floor of 1 keeps a tiny or
        // zero rig mass from inflating the share.
        const float share = limp ? rb->mass / std::max(rig->mass, 1.0f) : 1.0f;
        rb->AddExplosionForce(share * CosmeticRandom().Range(minStrength, maxStrength), centre, radius, 0.0f,
                              ForceMode::Impulse);
    }
    return fx;
}

}  // namespace brv
