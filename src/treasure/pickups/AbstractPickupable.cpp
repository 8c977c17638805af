/*
 * Carries a pick-up from contact to its return to the pool. A hit reported by the dispatcher, or
 * mana madness within reach, ends in PickThisUp, which applies the kind's effect, plays sound and
 * particles and then gives the object back. Derived kinds supply HandleBeingPickedUp and may use
 * the two Make helpers for their visuals.
 */
#include "treasure/pickups/AbstractPickupable.h"

#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "services/AccessCues.h"
#include "services/AudioManager.h"
#include "services/EventDispatcher.h"

#include <nlohmann/json.hpp>

namespace brv {

bool AbstractPickupable::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("ParticleEffect", ParticleEffect, "a template name");
    r.String("ParticleEffect2", ParticleEffect2, "a template name");
    r.String("ManaMadPickupParticle", ManaMadPickupParticle, "a template name");
    r.String("IndicatorGlow", IndicatorGlow, "a template name");
    r.String("SoundEffect", SoundEffect, "a clip name");
    return r.Ok();
}

// Must be paired with OnDisable: the callback holds this object, and a parked pick-up that still
// listened could be taken from within the pool.
void AbstractPickupable::OnEnable() {
    collided.Enable(EventDispatcher::Collided(), this, [this](GameObject* hit) { Collided(hit); });
    AccessCues::SignIn(Object(), AccessCues::Kind::Pickup);
}

void AbstractPickupable::OnDisable() {
    collided.Disable();
    AccessCues::SignOut(Object());
}

Character* AbstractPickupable::Knight() { return Character::SharedInstance; }

void AbstractPickupable::Collided(GameObject* hitObject) {
    // Every enabled pick-up hears every hit, so each one lets through only those on its own
    // object.
    if (hitObject != &Object()) return;
    if (Character* knight = Knight())
        if (CharacterCollision* collision = knight->MyCollision.Get()) collision->CollisionHandled = true;
    PickThisUp();
}

// The order matters: sound and effects read this object's position, and ReturnToPool moves it
// beneath the pool. Without a knight the effect is skipped, but the pick-up still goes.
void AbstractPickupable::PickThisUp() {
    if (Character* knight = Knight()) HandleBeingPickedUp(*knight);
    if (!SoundEffect.empty()) AudioManager::PlayAt(SoundEffect, GetTransform().Position());
    MakeEffectHere(ParticleEffect, EffectSeconds);
    MakeEffectHere(ParticleEffect2, EffectSeconds);
    ReturnToPool();
}

void AbstractPickupable::CheckForManaMadPickup() {
    Character* knight = Knight();
    if (!knight || !knight->ManaMad) return;
    GameObject* stage = knight->CharacterStage.Get();
    // Reach is exclusive: at 7.9 units it is taken, at 8.0 it is not.
    if (!stage || glm::distance(GetTransform().Position(), stage->transform.Position()) >= ManaMadReach) return;
    MakeEffectHere(ManaMadPickupParticle, ManaMadEffectSeconds);
    PickThisUp();
}

void AbstractPickupable::DespawnRecursively() { ReturnToPool(); }

void AbstractPickupable::ReturnToPool() {
    SpawnPool* pool = GetScene().Pools().Get(Pool);
    if (pool && pool->IsSpawned(&Object())) {
        pool->Despawn(&Object());  // parks it beneath the pool
        return;
    }
    // Not one of the pool's (placed by hand): it must not be taken twice.
    Object().SetActive(false);
}

// Made without a parent, so the effect stays in the scene when the pick-up is parked, and is
// destroyed after the given seconds. An empty or unknown template name makes nothing and logs
// nothing.
void AbstractPickupable::MakeEffectHere(const std::string& effect, float seconds) {
    if (effect.empty()) return;
    TemplateLibrary* library = GetScene().Templates();
    if (!library || !library->Has(effect)) return;
    const glm::vec3 at = GetTransform().Position() + 0.1f * GetTransform().Up();
    if (GameObject* o = library->Instantiate(GetScene(), effect, nullptr, at, glm::quat(1, 0, 0, 0), nullptr))
        GetScene().Destroy(o, seconds);
}

GameObject* AbstractPickupable::MakeBeneath(const std::string& templ, glm::vec3 localPosition) {
    if (templ.empty()) return nullptr;
    TemplateLibrary* library = GetScene().Templates();
    if (!library || !library->Has(templ)) return nullptr;
    // Parented to the pick-up, so it moves with it and goes with it into the pool; callers that
    // keep it should not make it again at each spawn.
    return library->Instantiate(GetScene(), templ, &Object(), localPosition, glm::quat(1, 0, 0, 0), nullptr);
}

}  // namespace brv
