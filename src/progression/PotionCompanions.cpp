/*
 * Runs the fireball ring, its homing shots, the lightning charge and the crackle of its sparks.
 * The ring regains charges over time, looks for a critter ahead and spawns a projectile, which
 * then steers itself until it strikes, is stopped or runs out of life. The lightning charge fills
 * on a timer and sets a flag on the knight, which stays set until DeactivateLightning is called.
 * Recharging, aiming and flight run in FixedUpdate; the ring's turning and the sparks run per
 * frame in Update. Recharge times come from the potion manager, with fixed values when there is
 * none.
 */
#include "progression/PotionCompanions.h"

#include "core/Layers.h"
#include "core/Log.h"
#include "core/MathUtils.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "hazards/critters/AbstractCritter.h"
#include "knight/Character.h"
#include "progression/PotionManager.h"
#include "services/AudioManager.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

void PlayAll(GameObject* object, bool play) {
    if (!object) return;
    for (ParticleEmitter* p : object->GetComponentsInChildren<ParticleEmitter>(true)) {
        if (play) p->Play();
        else p->Stop();
    }
}

// Returns null without a message when there is no library or the path is empty or unknown; only a
// failed instantiation is logged. Callers must therefore test the result.
GameObject* Spawn(Scene& scene, const std::string& path, GameObject* parent, glm::vec3 local, glm::quat rotation) {
    TemplateLibrary* library = scene.Templates();
    if (!library || path.empty() || !library->Has(path)) return nullptr;
    std::string error;
    GameObject* made = library->Instantiate(scene, path, parent, local, rotation, &error);
    if (!made) Log::Warning("potions: " + error);
    return made;
}

}  // namespace

// ---- FireballPotion

bool FireballPotion::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Strings("Fireballs", Fireballs, "a list of child names");
    r.String("Projectile", Projectile, "a template path");
    r.Float("Cooldown", Cooldown);
    r.Float("OrbitSpeed", OrbitSpeed);
    r.Int("charges", charges);
    if (!r.Ok()) return false;
    r.Require(Cooldown > 0.0f, "Cooldown must be above 0 seconds");
    r.Require(charges >= 0, "charges must be 0 or more");
    return r.Ok();
}

// Looks for each name among the direct children first, then deeper. A name not found is logged and
// left out, so the ring can be smaller than the list, and charges is lowered to fit: 3 charges
// with two fireballs found become 2.
void FireballPotion::Awake() {
    fireballs.clear();
    for (const std::string& name : Fireballs) {
        GameObject* f = Object().FindChild(name);
        if (!f) f = Object().FindDescendant(name);
        if (f) fireballs.emplace_back(f);
        else Log::Warning("fireball potion: no child called '" + name + "'");
    }
    // A ring of no fireballs could never fire.
    if (!fireballs.empty()) charges = std::min(charges, int(fireballs.size()));
}

// Asked on every physics step, so a changed manager value takes effect at once; 7 seconds apply
// without a manager.
float FireballPotion::RechargeTime() const {
    const PotionManager* potions = PotionManager::SharedInstance;
    return potions ? potions->FireballRechargeTime : 7.0f;
}

Character* FireballPotion::Knight() const { return Character::SharedInstance; }

GameObject* FireballPotion::Model() const {
    const Character* knight = Knight();
    return knight ? knight->CharacterVisualization.Get() : nullptr;
}

// FixedUpdate calls this on every step, so emitters are started or stopped only when their state
// differs from the wanted one.
void FireballPotion::ShowFireball(GameObject* fireball, bool shown) {
    for (ParticleEmitter* p : fireball->GetComponentsInChildren<ParticleEmitter>(true)) {
        if (shown && !p->IsPlaying()) p->Play();
        if (!shown && p->IsPlaying()) p->Stop();
    }
    if (LightComponent* light = fireball->GetComponentInChildren<LightComponent>(true)) light->SetEnabled(shown);
    for (MeshRenderer* m : fireball->GetComponentsInChildren<MeshRenderer>(true)) m->visible = shown;
}

void FireballPotion::FixedUpdate() {
    const float dt = GetScene().Time().DeltaTime();
    // The timer runs at two charges or fewer and is held at zero above that. A shot taken from
    // three charges therefore waits a full RechargeTime for its replacement, while a shot from two
    // leaves the running timer alone.
    if (charges <= 2) FireballTimer += dt;
    else FireballTimer = 0.0f;
    if (FireballTimer >= RechargeTime()) {
        FireballTimer = 0.0f;
        // With only two fireballs the timer still cycles at two charges, and this limit keeps the
        // count from passing the ring's size.
        charges = std::min(charges + 1, FireballCount());
    }

    const Character* knight = Knight();
    const bool dead = !knight || knight->IsDead();
    for (size_t i = 0; i < fireballs.size(); ++i) {
        GameObject* f = fireballs[i].Get();
        if (!f) continue;
        // With 2 charges, indices 0 and 1 are lit and index 2 is dark. A dead or absent knight
        // hides them all without changing the count.
        const bool shown = int(i) + 1 <= charges && !dead;
        const ParticleEmitter* p = f->GetComponentInChildren<ParticleEmitter>(true);
        // Read before ShowFireball changes it, so the forming sound plays only on the step a
        // fireball appears. One without an emitter counts as already shown and stays silent.
        const bool wasShown = p ? p->IsPlaying() : true;
        if (shown && !wasShown) AudioManager::Play("fireball_form");
        ShowFireball(f, shown);
    }

    // Zero means ready, so the clock advances only after a shot has made it non-zero. It runs
    // before the firing test below, which lets a new shot leave on the same step the cooldown
    // ends.
    if (HasFired > 0.0f) {
        HasFired += dt;
        if (HasFired >= Cooldown) HasFired = 0.0f;
    }
    if (charges > 0 && HasFired == 0.0f && !dead)
        if (GameObject* target = FindTarget()) ShootFireball(target);
}

void FireballPotion::Update() {
    // The ring turns about the knight's up axis.
    const float dt = GetScene().Time().DeltaTime();
    // At 180 degrees a second, a frame of 0.02 seconds turns the ring by 3.6 degrees.
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(OrbitSpeed * dt), glm::vec3(0, 1, 0)));
}

GameObject* FireballPotion::FindTarget() const {
    GameObject* model = Model();
    if (!model) return nullptr;
    const glm::vec3 at = model->transform.Position();
    const glm::vec3 forward = model->transform.Forward();
    // The search line starts 2 units ahead of the model and ends 20 units ahead.
    const glm::vec3 near = at + forward * 2.0f, far = at + forward * 20.0f;
    const glm::vec3 eye = at + glm::vec3(0, 2, 0);
    GameObject* chosen = nullptr;
    for (GameObject* critter : GetScene().FindAllWithTag("CritterChild")) {
        if (!critter->ActiveInHierarchy()) continue;
        const glm::vec3 p = critter->transform.Position();
        if (!MathUtils::DoesPointGoNearLine(near, far, p, 10.0f)) continue;
        // Only critters that face the knight: from behind they are already passed.
        if (critter->transform.InverseTransformPoint(near).z <= 0.0f) continue;
        // Nothing solid between the knight's head and the critter's.
        const glm::vec3 aim = p + glm::vec3(0, 2, 0);
        const glm::vec3 ray = aim - eye;
        const float length = glm::length(ray);
        // The length test keeps the division from running on a zero-length ray; a critter at that
        // same point is accepted without a raycast.
        if (length > 1e-4f &&
            GetScene().Physics().Raycast(eye, ray / length, length, LayerMask({Layers::Wall, Layers::Floor})))
            continue;
        // The loop goes on after a match, so the last critter to pass every test is returned: the
        // order of the tagged list decides, not distance.
        chosen = critter;
    }
    return chosen;
}

// Does nothing without a target, a knight and a model. It does not check charges or cooldown
// itself; FixedUpdate does that before calling. The charge is spent and the cooldown started
// before the shot is spawned, so a template that fails to spawn still uses both.
void FireballPotion::ShootFireball(GameObject* target) {
    Character* knight = Knight();
    GameObject* model = Model();
    if (!target || !knight || !model) return;
    if (AnimationComponent* anim = knight->Animation()) anim->Play("attack");
    charges -= 1;
    // Any small value above zero starts the cooldown clock, since zero would mean ready.
    HasFired = 0.01f;
    chosentarget = target;
    // Range leaves out its upper end for whole numbers, so the roll is 1 to 99 and 79 of those 99
    // values play a clip, numbered 01 to 05.
    if (CosmeticRandom().Range(1, 100) < 80) AudioManager::Play("Fireball_0" + std::to_string(CosmeticRandom().Range(1, 6)));
    AudioManager::Play("fireball_shoot");
    const glm::vec3 from = model->transform.Position() + GetTransform().Up() + model->transform.Forward();
    const glm::vec3 aim = target->transform.Position() + target->transform.Up();
    GameObject* shot = Spawn(GetScene(), Projectile, nullptr, from, glm::quat(1, 0, 0, 0));
    if (!shot) return;
    shot->transform.LookAt(aim);
    if (auto* projectile = shot->GetComponent<FireballProjectile>()) {
        projectile->Target = target;
        // Only the starting velocity: at a run speed of 10 this is 17.5, and the projectile's own
        // step raises it to 20 while its target is active.
        projectile->Velocity = shot->transform.Forward() * knight->CurrentRunSpeed * 1.75f;
    }
}

// ---- FireballProjectile

bool FireballProjectile::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Float("Life", Life);
    r.Float("Radius", Radius);
    r.String("Explosion", Explosion, "a template path");
    if (!r.Ok()) return false;
    r.Require(Life > 0.0f, "Life must be above 0 seconds");
    r.Require(Radius > 0.0f, "Radius must be above 0");
    return r.Ok();
}

void FireballProjectile::FixedUpdate() {
    // Set before the shot is destroyed, so a further step on the same object cannot move it or
    // strike again.
    if (spent) return;
    const float dt = GetScene().Time().DeltaTime();
    // Life is itself the countdown, so the configured value is used up as the shot flies.
    Life -= dt;
    if (Life <= 0.0f) {
        spent = true;
        GetScene().Destroy(&Object());
        return;
    }
    Transform& t = GetTransform();
    const Character* knight = Character::SharedInstance;
    // Aims again on each step while the target is active. Once the target is gone, Velocity keeps
    // its last value and the shot flies straight on.
    if (GameObject* target = Target.Get(); target && target->ActiveInHierarchy()) {
        const glm::vec3 aim = target->transform.Position() + target->transform.Up();
        t.LookAt(aim);
        Velocity = t.Forward() * (knight ? knight->CurrentRunSpeed : 0.0f) * 2.0f;
    }
    const float speed = glm::length(Velocity);
    // A shot that has been stopped ends its step here and waits for Life to run out; this also
    // avoids dividing by a zero speed.
    if (speed < 1e-5f) return;
    const glm::vec3 dir = Velocity / speed;
    const float step = speed * dt;
    // Sweeps the whole distance of the step, so a fast shot cannot skip over something thin: at
    // speed 20 and 0.02 seconds it covers 0.4 units.
    const auto hit = GetScene().Physics().SphereCast(t.Position(), Radius, dir, step,
                                                     LayerMask({Layers::Hazard, Layers::Wall, Layers::Floor}));
    if (!hit) {
        t.SetPosition(t.Position() + dir * step);
        return;
    }
    AbstractCritter* critter = hit->object ? hit->object->GetComponentInChildren<AbstractCritter>() : nullptr;
    // A critter that is already dead is treated like a wall and stops the shot.
    if (critter && !critter->isDead) return Strike(&critter->Object());
    // Anything else stops it where it touched; it burns out at the end of its life.
    t.SetPosition(t.Position() + dir * hit->distance);
    // Both must be cleared: with the target still set, the next step would aim again and set a new
    // velocity.
    Velocity = glm::vec3(0.0f);
    Target.Reset();
}

// The explosion is placed at the shot's position before this step's movement, not at the contact
// point, and is removed after 4 seconds.
void FireballProjectile::Strike(GameObject* critterObject) {
    spent = true;
    const glm::vec3 at = GetTransform().Position();
    if (AbstractCritter* critter = critterObject->GetComponentInChildren<AbstractCritter>()) critter->FireballResponse();
    if (GameObject* boom = Spawn(GetScene(), Explosion, nullptr, at, glm::quat(1, 0, 0, 0)))
        GetScene().Destroy(boom, 4.0f);
    GetScene().Destroy(&Object());
}

// ---- Thunderclap

bool Thunderclap::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.String("Sparks", Sparks, "a child name");
    r.String("RefreshEffect", RefreshEffect, "a template path");
    return r.Ok();
}

float Thunderclap::RechargeTime() const {
    const PotionManager* potions = PotionManager::SharedInstance;
    return potions ? potions->ThunderclapRechargeTime : 10.0f;
}

GameObject* Thunderclap::SparksObject() const {
    if (Sparks.empty()) return nullptr;
    GameObject* s = Object().FindChild(Sparks);
    return s ? s : Object().FindDescendant(Sparks);
}

void Thunderclap::Awake() {
    // Must come before the timer is set, because it resets ChargeTimer to zero.
    DeactivateLightning();
    // Ready at once: the first charge comes with the first step.
    ChargeTimer = RechargeTime();
}

// The charge decides smashes, so it counts physics steps: the same at any frame rate.
void Thunderclap::FixedUpdate() {
    ChargeTimer += GetScene().Time().DeltaTime();
    // The timer keeps growing while charged, and DeactivateLightning zeroes it, so the wait is
    // counted from the discharge.
    if (ChargeTimer > RechargeTime() && !activated) ActivateLightning();
}

void Thunderclap::PlayParticles(bool play) { PlayAll(&Object(), play); }

// Marks the knight as charged, then adds the visuals. A RefreshEffect set on this component wins
// over the potion manager's; if neither names a template, no flash is spawned.
void Thunderclap::ActivateLightning() {
    AudioManager::Play("lightningpotcharge");
    activated = true;
    if (Character* knight = Character::SharedInstance) knight->LightningCharged = true;
    std::string refresh = RefreshEffect;
    if (refresh.empty())
        if (const PotionManager* potions = PotionManager::SharedInstance) refresh = potions->ThunderclapRefresh;
    if (GameObject* flash = Spawn(GetScene(), refresh, &Object(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0)))
        GetScene().Destroy(flash, 1.5f);
    // The sparks are switched on before the particles are played, and DeactivateLightning undoes
    // the two in reverse order.
    if (GameObject* s = SparksObject()) s->SetActive(true);
    PlayParticles(true);
}

// Serves both as the reset at start-up and as the discharge that
// ManagedLoadout::DischargeThunderclap asks for.
void Thunderclap::DeactivateLightning() {
    PlayParticles(false);
    if (GameObject* s = SparksObject()) s->SetActive(false);
    ChargeTimer = 0.0f;
    activated = false;
    if (Character* knight = Character::SharedInstance) knight->LightningCharged = false;
}

// ---- ThunderSparks

bool ThunderSparks::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Strings("LightningTextures", LightningTextures, "a list of texture names");
    r.Strings("Pivots", Pivots, "a list of child names");
    r.Float("ChangeTime", ChangeTime);
    if (!r.Ok()) return false;
    r.Require(ChangeTime > 0.0f, "ChangeTime must be above 0 seconds");
    return r.Ok();
}

void ThunderSparks::Awake() {
    pivots.clear();
    ChangeCooldowns.clear();
    for (const std::string& name : Pivots) {
        GameObject* p = Object().FindChild(name);
        if (!p) p = Object().FindDescendant(name);
        if (!p) {
            Log::Warning("thunder sparks: no child called '" + name + "'");
            continue;
        }
        // The two lists grow together and share an index, so a missing child must add to neither.
        // The random starting time keeps the pivots from all changing on the same frame.
        pivots.emplace_back(p);
        ChangeCooldowns.push_back(CosmeticRandom().Range(0.0f, ChangeTime));
    }
}

void ThunderSparks::Update() {
    const float dt = GetScene().Time().DeltaTime();
    RandomGenerator& random = CosmeticRandom();
    for (size_t i = 0; i < pivots.size(); ++i) {
        ChangeCooldowns[i] += dt;
        if (ChangeCooldowns[i] < ChangeTime) continue;
        // Time past the limit is dropped, so a pivot changes at most once a frame: with a
        // ChangeTime of 0.03 and frames of 0.016 seconds, it changes on every second frame.
        ChangeCooldowns[i] = 0.0f;
        GameObject* pivot = pivots[i].Get();
        if (!pivot) continue;
        pivot->transform.SetLocalRotation(
            QuatFromEuler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)));
        if (LightningTextures.empty()) continue;
        const std::string& texture = LightningTextures[size_t(random.Range(0, int(LightningTextures.size())))];
        // One texture is drawn per pivot and given to all its meshes.
        for (MeshRenderer* m : pivot->GetComponentsInChildren<MeshRenderer>(true)) m->material.texture = texture;
    }
}

}  // namespace brv
