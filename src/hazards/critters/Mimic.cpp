/*
 * Drives a chest that opens ahead of a running knight and kills one still in front of it at the
 * bite. Step tests the path ahead until hasChomped is set, then raises the box and plays the
 * attack; ChompCharacter, reached by message, tests again along a narrower path. The flag and the
 * raised box go together, since OnSpawned lowers the box only when the flag is set. On a restore,
 * LoadState sets the fields first and ApplyState then brings the objects in line with them.
 */
#include "hazards/critters/Mimic.h"

#include "core/MathUtils.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "knight/Character.h"
#include "services/AudioManager.h"
#include "treasure/Loot.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
// With the height dropped, distances are measured along the ground, so a knight in the air counts
// as near as one on the floor.
glm::vec3 Ground(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

bool Mimic::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractCritter::Configure(f, error)) return false;
    r.String("parentprefab", parentName);
    return r.Ok();
}

void Mimic::Awake() { FindParts(); }

void Mimic::Start() { FindParts(); }

void Mimic::FindParts() {
    if (!bcollider) bcollider = Object().GetComponent<Collider>();
    if (parentprefab) return;
    // An empty name takes the direct parent, any other the nearest ancestor that bears it. If none
    // matches, the handle stays empty, Treasure falls back to this object, and the next call
    // searches again.
    for (GameObject* o = Object().Parent(); o; o = o->Parent())
        if (parentName.empty() || o->Name() == parentName) {
            parentprefab = o;
            return;
        }
}

AnimationComponent* Mimic::Animation() const { return Object().GetComponentInChildren<AnimationComponent>(true); }

GameObject* Mimic::Treasure() const { return parentprefab ? parentprefab.Get() : &Object(); }

void Mimic::RaiseBox(float dy) {
    if (Collider* box = bcollider.Get()) {
        box->center.y += dy;
        box->Refresh();
    }
}

void Mimic::OnSpawned() {
    FindParts();
    if (hasChomped) {
        RaiseBox(-1.0f);
        hasChomped = false;
    }
    // Smashed or put to sleep at a resurrection in an earlier use: back.
    if (GameObject* t = Treasure(); !t->ActiveSelf()) t->SetActive(true);
    // The treasure and the mimic can be separate objects, each with its own active flag, and
    // ApplyState switches off both.
    if (!Object().ActiveSelf()) Object().SetActive(true);
    AbstractCritter::OnSpawned();
}

// Whether the knight came close enough to be bitten is judged where the knight moves.
void Mimic::FixedUpdate() { Step(); }

void Mimic::Step() {
    const Character* k = Knight();
    if (hasChomped || !k || k->Mode != CharacterMode::Run) return;
    const GameObject* viz = k->CharacterVisualization.Get();
    if (!viz) return;
    // At a RunSpeed of 12 the mimic looks 6 units ahead, so a faster knight sets it off from
    // further away.
    maxDist = k->RunSpeed * LookAheadFactor;
    const glm::vec3 from = Ground(GetTransform().Position());
    const glm::vec3 to = from + Ground(GetTransform().Forward()) * maxDist;
    comesClose = MathUtils::DoesPointGoNearLine(from, to, Ground(viz->transform.Position()), ProximityDistance);
    if (!comesClose) return;
    hasChomped = true;
    RaiseBox(1.0f);
    if (AnimationComponent* a = Animation()) {
        a->Play("attack");
        a->PlayQueued("idle");
    }
}

void Mimic::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "ChompCharacter") ChompCharacter();
}

void Mimic::ChompCharacter() {
    AudioManager::PlayAt("mimic_chomp", GetTransform().Position());
    Character* k = Knight();
    // Only a knight still running is bitten; one already dead or standing is left alone.
    if (!k || k->Mode != CharacterMode::Run || k->isSliding()) return;
    const GameObject* viz = k->CharacterVisualization.Get();
    if (!viz) return;
    const glm::vec3 from = Ground(GetTransform().Position());
    const glm::vec3 to = from + Ground(GetTransform().Forward()) * BiteReach;
    // The knight may have moved aside since the jaws opened, and the bite is narrower than the
    // trigger: 0.5 to the side of the path sets the mimic off but is not bitten.
    if (MathUtils::DoesPointGoNearLine(from, to, Ground(viz->transform.Position()), BiteWidth)) k->Die(&Object());
}

void Mimic::DespawnRecursively() {
    GameObject* treasure = Treasure();
    SpawnPool* loot = GetScene().Pools().Get(Loot::Pool);
    if (loot && loot->IsSpawned(treasure)) loot->Despawn(treasure);
    else treasure->SetActive(false);
}

void Mimic::DestroyObjects() {
    AudioManager::PlayAt("obstacle_smash", GetTransform().Position());
    ProcessDestructionEffects();
    DespawnRecursively();
    isDead = true;
}

void Mimic::ProcessDestructionEffects() {
    ThrowDebris(GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f), glm::quat(1, 0, 0, 0), 400.0f, 600.0f, 5.0f,
                10.0f);
}

MimicStorage Mimic::SaveState() const { return MimicStorage{hasChomped, isDead}; }

void Mimic::LoadState(const MimicStorage& s) {
    hasChomped = s.hasChomped;
    isDead = s.isDead;
}

void Mimic::ApplyState(const MimicStorage& s) {
    if (s.isDead) {
        Object().SetActive(false);
        if (GameObject* t = parentprefab.Get()) t->SetActive(false);
        return;
    }
    if (!s.hasChomped) return;
    // LoadState sets only the flag, so the box is raised here, to match the unit OnSpawned takes
    // off later. A second call would raise it by another unit.
    RaiseBox(1.0f);
    if (AnimationComponent* a = Animation()) {
        a->Play("Characters_attack");
        a->PlayQueued("idle");
    }
}

}  // namespace brv
