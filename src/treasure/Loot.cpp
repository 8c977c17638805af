/*
 * Handles a pooled piece of treasure from spawn to pick-up. Spawning turns it by the next entry of
 * a rotation table shared by all loot; picking it up shows an effect, credits the knight, flashes
 * the value, returns the object to its pool and plays the sounds. Whether the pool counts the
 * object as spawned is the single test for whether it can still be taken.
 */
#include "treasure/Loot.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/RunJuice.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

std::vector<glm::quat>& Loot::randomRotations() {
    static std::vector<glm::quat> rotations;
    return rotations;
}

// Table and index are reset together; the next spawn sees the empty table and draws a new one.
void Loot::ForgetRotations() {
    randomRotations().clear();
    currentRotIndex = 0;
}

bool Loot::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Int("lootValue", lootValue);
    r.String("SoundEffect", SoundEffect);
    r.String("ParticleEffect", ParticleEffect);
    r.String("ManaPickupEffect", ManaPickupEffect);
    r.Bool("PlayKnightLootCheer", PlayKnightLootCheer);
    if (lootValue < 0) {
        if (error) *error = "lootValue must not be negative";
        return false;
    }
    return r.Ok();
}

void Loot::OnSpawned() {
    auto& rotations = randomRotations();
    if (rotations.empty()) {
        for (int i = 0; i < RotationCount; ++i) rotations.push_back(QuatFromEuler(0.0f, CosmeticRandom().Range(0.0f, 360.0f), 0.0f));
        currentRotIndex = 0;
    }
    GetTransform().SetRotation(rotations[size_t(currentRotIndex)]);
    // Wraps from 19 to 0, so the 21st spawn gets the same turn as the first.
    currentRotIndex = (currentRotIndex + 1) % RotationCount;
}

bool Loot::IsSpawned() const {
    const SpawnPool* pool = GetScene().Pools().Get(Pool);
    return pool && pool->IsSpawned(&Object());
}

// The spawned check has to come first: without it a second call would credit lootValue again and
// despawn twice.
void Loot::PickUpLoot() {
    // Taken already (twice in one frame, or by a grabber that still lists it): nothing more.
    if (!IsSpawned()) return;
    Character* knight = Character::SharedInstance;
    const std::string& effect = knight && knight->ManaMad ? ManaPickupEffect : ParticleEffect;
    if (TemplateLibrary* library = GetScene().Templates(); library && !effect.empty() && library->Has(effect))
        if (GameObject* shown = library->Instantiate(GetScene(), effect, nullptr,
                                                     GetTransform().Position() + 0.1f * GetTransform().Up(),
                                                     glm::quat(1, 0, 0, 0), nullptr))
            GetScene().Destroy(shown, EffectLifetime);
    if (knight) knight->AddLoot(lootValue);
    RunJuice::FlashValue(GetScene(), GetTransform().Position(), lootValue);
    // The pool needs no null test here, because IsSpawned has already found it.
    GetScene().Pools().Get(Pool)->Despawn(&Object());
    if (!SoundEffect.empty()) AudioManager::PlayAt(SoundEffect, GetTransform().Position());
    // About one pick-up in five draws a cheer.
    if (PlayKnightLootCheer && CosmeticRandom().Range(0.0f, 1.0f) <= 0.2f)
        AudioManager::PlayAt("Chest_Pickup" + std::to_string(CosmeticRandom().Range(1, 6)), GetTransform().Position());
}

// Returns the loot to its pool without credit, effect or sound; loot already taken is left alone.
void Loot::DespawnRecursively() {
    if (IsSpawned()) GetScene().Pools().Get(Pool)->Despawn(&Object());
}

}  // namespace brv
