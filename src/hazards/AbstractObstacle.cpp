#include "hazards/AbstractObstacle.h"

#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/physics/Collider.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool AbstractObstacle::Configure(const nlohmann::json& f, std::string* error) {
    if (!AbstractDestroyable::Configure(f, error)) return false;
    ResetTurnFlags = f.value("ResetTurnFlags", ResetTurnFlags);
    return true;
}

void AbstractObstacle::OnSpawned() {
    ShieldScoreMultiplier = KnightLinks::StoreShieldMultiplier();
    RampageLootValue = KnightLinks::StoreRampageLoot();
}

void AbstractObstacle::TurnReset() {
    if (!ResetTurnFlags) return;
    if (Character* k = Knight()) k->allowLTurn = k->allowRTurn = false;
}

void AbstractObstacle::RampageResponse() {
    Character* k = Knight();
    Handled();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    if (k->Rampaging) {
        k->HitRampage();
        k->AddLoot(RampageLootValue);
    } else if (k->ManaMad) {
        k->HitMana();
    }
    k->AddScoreMultiplier(ScoreMultiplier);
    k->ObstaclesSmashed += 1;
    KnightLinks::CheckObstacleAchievements(1);
    TurnReset();
}

void AbstractObstacle::ShieldResponse() {
    Character* k = Knight();
    Handled();
    k->HitShield();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(ShieldScoreMultiplier);
    k->ObstaclesSmashed += 1;
    DestructionPhrase(KnightPhrasesShield);
    KnightLinks::CheckObstacleAchievements(1);
    TurnReset();
}

void AbstractObstacle::LightningResponse() {
    Character* k = Knight();
    k->HitLightning();
    Handled();
    DestroyObjects();
    k->ObstaclesSmashed += 1;
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(2);
    KnightLinks::CheckObstacleAchievements(1);
    TurnReset();
}

void AbstractObstacle::ProcessDestructionEffects() {
    AddFX();
    SwapWithStraight();
}

void AbstractObstacle::AddFX() {
    Character* k = Knight();
    TemplateLibrary* library = GetScene().Templates();
    if (!k || DestructionEffect.empty() || !library || !library->Has(DestructionEffect)) return;
    const GameObject* centre = k->CenterPoint.Get();
    const glm::vec3 at = (centre ? centre->transform.Position() : k->GetTransform().Position()) +
                         2.0f * k->GetTransform().Forward();
    if (GameObject* fx = library->Instantiate(GetScene(), DestructionEffect, nullptr, at, k->GetTransform().Rotation(), nullptr))
        GetScene().Destroy(fx, 2.0f);
    AudioManager::Play("obstacle_smash");
}

void AbstractObstacle::SwapWithStraight() {
    PathTile* tile = OwnTile();
    PathMaster* master = PathMaster::SharedInstance;
    TileVisualization* old = tile ? tile->Visualization.Get() : nullptr;
    // Several parts smashed together: the first swap already took the visualization they stood in.
    if (!tile || !master || !old || !Object().IsChildOf(&old->Object())) return;
    PathRuleManager* rules = PathRuleManager::SharedInstance;
    const VisualizationTemplate* straight = rules ? rules->StraightTileViz() : nullptr;
    if (!straight) return;
    const glm::quat rotation = old->GetTransform().LocalRotation();
    tile->VisualizationPrefab = straight->name;
    Scene& scene = GetScene();
    SpawnPool& pool = scene.Pools().Create(PathMaster::VisualizationPool);
    GameObject* fresh = pool.Spawn(straight->templatePath, &tile->Object(), glm::vec3(0.0f), rotation, nullptr);
    if (fresh) {
        tile->Visualization = fresh->GetComponent<TileVisualization>();
        master->TintForLevel(*fresh, tile->TileAltitude);
    }
    old->Clean();
    pool.Despawn(&old->Object());
}

bool AbstractTrap::Configure(const nlohmann::json& f, std::string* error) {
    if (!AbstractDestroyable::Configure(f, error)) return false;
    LocalDebrisYOffset = f.value("LocalDebrisYOffset", LocalDebrisYOffset);
    return true;
}

void AbstractTrap::OnSpawned() {
    ShieldScoreMultiplier = KnightLinks::StoreShieldMultiplier();
    RampageLootValue = KnightLinks::StoreRampageLoot();
}

void AbstractTrap::RampageResponse() {
    Character* k = Knight();
    Handled();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    if (k->Rampaging) {
        k->HitRampage();
        k->AddLoot(RampageLootValue);
    } else if (k->ManaMad) {
        k->HitMana();
    }
    k->AddScoreMultiplier(ScoreMultiplier);
    k->ObstaclesSmashed += 1;
    KnightLinks::CheckObstacleAchievements(1);
}

void AbstractTrap::ShieldResponse() {
    Character* k = Knight();
    Handled();
    k->HitShield();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(ShieldScoreMultiplier);
    k->ObstaclesSmashed += 1;
    KnightLinks::CheckObstacleAchievements(1);
}

void AbstractTrap::LightningResponse() {
    Character* k = Knight();
    k->HitLightning();
    Handled();
    DestroyObjects();
    k->ObstaclesSmashed += 1;
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(2);
    KnightLinks::CheckObstacleAchievements(1);
}

void AbstractTrap::ProcessDestructionEffects() {
    // The same smash effect as an obstacle's, then the trap's debris.
    Character* k = Knight();
    TemplateLibrary* library = GetScene().Templates();
    if (k && !DestructionEffect.empty() && library && library->Has(DestructionEffect)) {
        const GameObject* centre = k->CenterPoint.Get();
        const glm::vec3 at = (centre ? centre->transform.Position() : k->GetTransform().Position()) +
                             2.0f * k->GetTransform().Forward();
        if (GameObject* fx = library->Instantiate(GetScene(), DestructionEffect, nullptr, at, k->GetTransform().Rotation(), nullptr))
            GetScene().Destroy(fx, 2.0f);
        AudioManager::Play("obstacle_smash");
    }
    AddDebris();
}

void AbstractTrap::AddDebris() {
    Character* k = Knight();
    TemplateLibrary* library = GetScene().Templates();
    GameObject* viz = k ? k->CharacterVisualization.Get() : nullptr;
    if (!viz || DebrisEffect.empty() || !library || !library->Has(DebrisEffect)) return;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0.0f, LocalDebrisYOffset, 0.0f) + viz->transform.Forward();
    GameObject* debris = library->Instantiate(GetScene(), DebrisEffect, nullptr, at, GetTransform().Rotation(), nullptr);
    if (!debris) return;
    GetScene().Destroy(debris, 5.0f);
    const glm::vec3 centre = viz->transform.Position() + k->GetTransform().Up() - viz->transform.Forward();
    for (Rigidbody* rb : debris->GetComponentsInChildren<Rigidbody>()) {
        rb->SetVelocity(k->GetTransform().Forward() * k->RunSpeed);
        rb->AddExplosionForce(GameRandom().Range(600.0f, 900.0f), centre, 5.0f, 0.0f, ForceMode::Impulse);
    }
}

}  // namespace brv
