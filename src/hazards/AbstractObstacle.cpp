/*
 * Gives obstacles and traps their smash responses, which replace the base ones. Each response
 * marks the collision, calls DestroyObjects, which runs ProcessDestructionEffects on the parts it
 * removes, and then pays through the shared Pay helpers. An obstacle's effects end with its tile
 * getting a straight visualization, while a trap leaves the tile alone and throws debris. The
 * loadout's shield multiplier and rampage loot are copied at spawn and spent in those payments.
 */
#include "hazards/AbstractObstacle.h"

#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/physics/Collider.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool AbstractObstacle::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractDestroyable::Configure(f, error)) return false;
    r.Bool("ResetTurnFlags", ResetTurnFlags);
    return r.Ok();
}

// The copies hold until the next spawn, so a loadout change does not reach an obstacle already
// standing.
void AbstractObstacle::OnSpawned() {
    ShieldScoreMultiplier = Loadout::Current().ShieldMultiplier();
    RampageLootValue = Loadout::Current().RampageLoot();
}

// Withdraws both turn permissions, and only for obstacles configured to do so; the responses call
// it last.
void AbstractObstacle::TurnReset() {
    if (!ResetTurnFlags) return;
    if (Character* k = Knight()) k->allowLTurn = k->allowRTurn = false;
}

// Obstacles and traps pay the same for a smash; they differ in a phrase and the turn reset.
namespace {
// Loot is paid for a rampage only. Mana madness gets the same score, multiplier and count without
// it, and when both are active the rampage branch wins.
void PayRampage(AbstractDestroyable& d, Character& k) {
    d.AddDestructionScoreFor(k);
    if (k.Rampaging) {
        k.HitRampage();
        k.AddLoot(d.RampageLootValue);
    } else if (k.ManaMad) {
        k.HitMana();
    }
    k.AddScoreMultiplier(d.ScoreMultiplier);
    k.ObstaclesSmashed += 1;
    AchievementFeed::Current().CheckObstacleAchievements(1);
}

// Reports no achievement, unlike the other two helpers; the shield responses do that themselves,
// so adding it here would count a smash twice.
void PayShield(AbstractDestroyable& d, Character& k) {
    d.AddDestructionScoreFor(k);
    k.AddScoreMultiplier(d.ShieldScoreMultiplier);
    k.ObstaclesSmashed += 1;
}

void PayLightning(AbstractDestroyable& d, Character& k) {
    k.ObstaclesSmashed += 1;
    d.AddDestructionScoreFor(k);
    k.AddScoreMultiplier(2);
    AchievementFeed::Current().CheckObstacleAchievements(1);
}

// The smash effect ahead of the knight's centre, with its sound; neither without an effect.
void SmashEffect(const AbstractDestroyable& d, Scene& scene) {
    Character* k = Character::SharedInstance;
    TemplateLibrary* library = scene.Templates();
    if (!k || d.DestructionEffect.empty() || !library || !library->Has(d.DestructionEffect)) return;
    const GameObject* centre = k->CenterPoint.Get();
    // Two units in front of the knight: centred at z = 10 and facing +z, the effect appears at z =
    // 12. The knight's own position serves when it has no centre point.
    const glm::vec3 at = (centre ? centre->transform.Position() : k->GetTransform().Position()) +
                         2.0f * k->GetTransform().Forward();
    if (GameObject* fx = library->Instantiate(scene, d.DestructionEffect, nullptr, at, k->GetTransform().Rotation(), nullptr))
        scene.Destroy(fx, 2.0f);
    AudioManager::PlayAt("obstacle_smash", at);
}
}  // namespace

// The knight is dereferenced unchecked here and in the other responses, so they may run only once
// Collided has found one.
void AbstractObstacle::RampageResponse() {
    Handled();
    DestroyObjects();
    PayRampage(*this, *Knight());
    TurnReset();
}

void AbstractObstacle::ShieldResponse() {
    Handled();
    Knight()->HitShield();
    DestroyObjects();
    PayShield(*this, *Knight());
    DestructionPhrase(KnightPhrasesShield);
    AchievementFeed::Current().CheckObstacleAchievements(1);
    TurnReset();
}

void AbstractObstacle::LightningResponse() {
    Knight()->HitLightning();
    Handled();
    DestroyObjects();
    PayLightning(*this, *Knight());
    TurnReset();
}

// Runs once for each smashed part, so every part adds its effect while the swap happens for the
// first.
void AbstractObstacle::ProcessDestructionEffects() {
    AddFX();
    SwapWithStraight();
}

void AbstractObstacle::AddFX() { SmashEffect(*this, GetScene()); }

void AbstractObstacle::SwapWithStraight() {
    PathTile* tile = OwnTile();
    PathMaster* master = PathMaster::SharedInstance;
    TileVisualization* old = tile ? tile->Visualization.Get() : nullptr;
    // Several parts smashed together: the first swap already took the visualization they stood in.
    if (!tile || !master || !old || !Object().IsChildOf(&old->Object())) return;
    PathRuleManager* rules = PathRuleManager::SharedInstance;
    const VisualizationTemplate* straight = rules ? rules->StraightTileViz() : nullptr;
    if (!straight) return;
    // Carried over so that the straight piece lies on the tile the way the old one did.
    const glm::quat rotation = old->GetTransform().LocalRotation();
    tile->VisualizationPrefab = straight->name;
    Scene& scene = GetScene();
    SpawnPool& pool = scene.Pools().Create(PathMaster::VisualizationPool);
    GameObject* fresh = pool.Spawn(straight->templatePath, &tile->Object(), glm::vec3(0.0f), rotation, nullptr);
    if (fresh) {
        // The tile must point at the new visualization before the next part is processed, since
        // the test above compares that part with the tile's current one.
        tile->Visualization = fresh->GetComponent<TileVisualization>();
        master->TintForLevel(*fresh, tile->TileAltitude);
    }
    old->Clean();
    // Returned to the pool rather than destroyed: this obstacle is a descendant of the old
    // visualization, and DestroyObjects still deactivates it after this call.
    pool.Despawn(&old->Object());
}

bool AbstractTrap::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractDestroyable::Configure(f, error)) return false;
    r.Float("LocalDebrisYOffset", LocalDebrisYOffset);
    return r.Ok();
}

void AbstractTrap::OnSpawned() {
    ShieldScoreMultiplier = Loadout::Current().ShieldMultiplier();
    RampageLootValue = Loadout::Current().RampageLoot();
}

void AbstractTrap::RampageResponse() {
    Handled();
    DestroyObjects();
    PayRampage(*this, *Knight());
}

// As for an obstacle, but with no phrase and no turn reset.
void AbstractTrap::ShieldResponse() {
    Handled();
    Knight()->HitShield();
    DestroyObjects();
    PayShield(*this, *Knight());
    AchievementFeed::Current().CheckObstacleAchievements(1);
}

void AbstractTrap::LightningResponse() {
    Knight()->HitLightning();
    Handled();
    DestroyObjects();
    PayLightning(*this, *Knight());
}

void AbstractTrap::ProcessDestructionEffects() {
    SmashEffect(*this, GetScene());
    AddDebris();
}

// Without the knight's visualization there is no debris at all, because both the spawn point and
// the burst are worked out from it.
void AbstractTrap::AddDebris() {
    Character* k = Knight();
    TemplateLibrary* library = GetScene().Templates();
    GameObject* viz = k ? k->CharacterVisualization.Get() : nullptr;
    if (!viz || DebrisEffect.empty() || !library || !library->Has(DebrisEffect)) return;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0.0f, LocalDebrisYOffset, 0.0f) + viz->transform.Forward();
    GameObject* debris = library->Instantiate(GetScene(), DebrisEffect, nullptr, at, GetTransform().Rotation(), nullptr);
    if (!debris) return;
    GetScene().Destroy(debris, 5.0f);
    // One unit above and one behind the knight, so the burst drives the pieces onward. At z = 10
    // facing +z, the centre is at z = 9.
    const glm::vec3 centre = viz->transform.Position() + k->GetTransform().Up() - viz->transform.Forward();
    for (Rigidbody* rb : debris->GetComponentsInChildren<Rigidbody>()) {
        // The knight's running speed is the base and the burst adds to it; otherwise the knight
        // would overtake the pieces at once.
        rb->SetVelocity(k->GetTransform().Forward() * k->RunSpeed);
        rb->AddExplosionForce(CosmeticRandom().Range(600.0f, 900.0f), centre, 5.0f, 0.0f, ForceMode::Impulse);
    }
}

}  // namespace brv
