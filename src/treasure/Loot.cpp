#include "treasure/Loot.h"

#include "core/Random.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool Loot::Configure(const nlohmann::json& f, std::string* error) {
    lootValue = f.value("lootValue", lootValue);
    SoundEffect = f.value("SoundEffect", SoundEffect);
    ParticleEffect = f.value("ParticleEffect", ParticleEffect);
    ManaPickupEffect = f.value("ManaPickupEffect", ManaPickupEffect);
    PlayKnightLootCheer = f.value("PlayKnightLootCheer", PlayKnightLootCheer);
    if (lootValue < 0) {
        if (error) *error = "lootValue must not be negative";
        return false;
    }
    return true;
}

void Loot::PickUpLoot() {
    SpawnPool* pool = GetScene().Pools().Get(Pool);
    if (!pool || !pool->IsSpawned(&Object())) return;
    Character* knight = Character::SharedInstance;
    const std::string& effect = knight && knight->ManaMad ? ManaPickupEffect : ParticleEffect;
    if (TemplateLibrary* library = GetScene().Templates(); library && library->Has(effect))
        library->Instantiate(GetScene(), effect, nullptr, GetTransform().Position() + 0.1f * GetTransform().Up(),
                             glm::quat(1, 0, 0, 0), nullptr);
    if (knight) knight->AddLoot(lootValue);
    pool->Despawn(&Object());
    if (!SoundEffect.empty()) AudioManager::Play(SoundEffect);
    if (PlayKnightLootCheer && GameRandom().Range(0.0f, 1.0f) <= 0.2f)
        AudioManager::Play("Chest_Pickup" + std::to_string(GameRandom().Range(1, 6)));
}

void Loot::DespawnRecursively() {
    if (SpawnPool* pool = GetScene().Pools().Get(Pool); pool && pool->IsSpawned(&Object())) pool->Despawn(&Object());
}

std::vector<Loot*> TreasureTrail::LootObjects() const { return Object().GetComponentsInChildren<Loot>(); }

void TreasureTrail::DespawnRecursively() {
    for (Loot* loot : LootObjects()) loot->DespawnRecursively();
    if (SpawnPool* pool = GetScene().Pools().Get(Pool); pool && pool->IsSpawned(&Object())) pool->Despawn(&Object());
}

}  // namespace brv
