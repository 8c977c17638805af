/*
 * Turns contacts with path volumes into calls on the knight, the achievement feed, effects and
 * audio. The contact handlers first identify the other object, by a marker component or by
 * identity, so that unrelated colliders pass without effect. LavaTrigger and MoveTrigger each keep
 * a one-shot flag that OnEnable and OnSpawned rearm, which lets a reused volume act again.
 * DisableCollisionOnSlide works differently: slide events drive it, not contact.
 */
#include "knight/TriggerVolumes.h"

#include "core/EnumNames.h"
#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/CharTrigger.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "knight/RagdollAfterEffects.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"
#include "services/EventDispatcher.h"
#include "services/SceneEffects.h"

#include <nlohmann/json.hpp>

namespace brv {

void FallTrigger::OnTriggerEnter(Collider& other) {
    Character* knight = Character::SharedInstance;
    if (knight && other.Object().GetComponent<CharTrigger>()) knight->FallShout();
}

void FloorDeath::OnTriggerEnter(Collider& other) {
    Character* knight = Character::SharedInstance;
    // The knight's trigger and its ragdoll can both enter, so the death check keeps Die from being
    // called again.
    if (!knight || knight->IsDead()) return;
    if (other.Object().Carries<CharTrigger>() || other.Object().Carries<RagdollAfterEffects>()) knight->Die(nullptr);
}

void StairwaytoHeavenTrigger::OnTriggerEnter(Collider& other) {
    if (other.Object().Carries<CharTrigger>()) AchievementFeed::Current().AddProgressToAchievement("A-27", 1, false);
}

void WallHacker::OnTriggerEnter(Collider& other) {
    if (!other.Object().Carries<CharTrigger>()) return;
    AchievementFeed::Current().AddProgressToAchievement("A-22", 1, false);
    Character* knight = Character::SharedInstance;
    const Loadout& loadout = Loadout::Current();
    // The second achievement needs mana madness and both trinkets equipped at the moment of
    // contact; the first counts every entry by the knight.
    if (knight && knight->ManaMad && loadout.IsTrinketEquipped(TrinketType::CrystalBaller) &&
        loadout.IsTrinketEquipped(TrinketType::ArmoryKey))
        AchievementFeed::Current().AddProgressToAchievement("A-42", 1, false);
}

// Contact can be reported repeatedly while it lasts, so each branch guards itself: by the death
// check, by destroying the object, or by Exploded.
void LavaTrigger::OnTriggerStay(Collider& other) {
    Character* knight = Character::SharedInstance;
    GameObject& o = other.Object();
    // Matched by identity with the knight's ragdoll trigger. This branch does not return, so if
    // the same object also carries RagdollAfterEffects, the lava burst below follows in the same
    // call.
    if (knight && knight->MyRagTrig.Get() == &o && !knight->IsDead()) {
        if (CharacterCollision* collision = knight->MyCollision.Get()) collision->GoRagdoll();
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
        knight->Die(nullptr);
    }
    if (o.Carries<ExplodeOnLavaContact>()) {
        EffectsManager* effects = EffectsManager::SharedInstance;
        TemplateLibrary* library = GetScene().Templates();
        // Only the burst depends on the effects manager and template; the sound and the removal of
        // the object happen either way.
        if (effects && library && library->Has(effects->SmallLavaBurst))
            if (GameObject* burst = library->Instantiate(GetScene(), effects->SmallLavaBurst, nullptr, o.transform.Position(),
                                                         glm::quat(1, 0, 0, 0), nullptr))
                GetScene().Destroy(burst, 5.0f);
        AudioManager::Play("fireball_impact");
        GetScene().Destroy(&o);
        // The object has just been handed over for destruction, so it is not examined further.
        return;
    }
    if (!Exploded && o.Carries<RagdollAfterEffects>()) {
        if (RagdollAfterEffects* base = o.GetComponentInChildren<RagdollAfterEffects>(true)) base->LavaExplosion();
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
        // Limits this volume to one lava explosion until it is enabled or spawned again.
        Exploded = true;
    }
}

bool MoveTrigger::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Enum("intent", intent);
    r.Float("JumpSpeed", JumpSpeed);
    return r.Ok();
}

void MoveTrigger::OnTriggerEnter(Collider& other) {
    // Only the knight spends the dodge; a fireball, debris or a critter passing first does not.
    if (!isActive || !other.Object().Carries<CharTrigger>()) return;
    // Spent before the knight is looked up, so one entry uses up the volume even if there is no
    // knight to dodge.
    isActive = false;
    Character* knight = Character::SharedInstance;
    if (!knight) return;
    knight->SetTriggerIntent(intent);
    // The configured speed applies only to jumps during mana madness; for other intentions
    // JumpSpeed has no effect.
    if (intent == InputIntention::Jump && knight->ManaMad) knight->SetTempJumpSpeed(JumpSpeed);
}

bool DisableCollisionOnSlide::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("colliders", colliderNames);
    return r.Ok();
}

void DisableCollisionOnSlide::Awake() {
    for (const std::string& name : colliderNames) {
        // An empty name means this object; other names are sought among the descendants first,
        // then compared with this object's own name. A name that leads to no object or no collider
        // is skipped silently.
        GameObject* o = name.empty() ? &Object() : Object().FindDescendant(name);
        if (!o && Object().Name() == name) o = &Object();
        if (o)
            if (Collider* c = o->GetComponent<Collider>()) colliders.push_back(c);
    }
}

void DisableCollisionOnSlide::OnEnable() {
    // The callbacks capture this, so the subscriptions are held only while the component is
    // enabled and OnDisable drops them.
    begin.Enable(EventDispatcher::SlideBegin(), this, [this] { OnSlide(); });
    end.Enable(EventDispatcher::SlideEnd(), this, [this] { OnEndSlide(); });
}

void DisableCollisionOnSlide::OnDisable() {
    begin.Disable();
    end.Disable();
}

void DisableCollisionOnSlide::OnSlide() {
    // The handles are resolved at each event, so a collider that no longer exists is passed over.
    for (const Handle<Collider>& c : colliders)
        if (Collider* collider = c.Get()) collider->SetEnabled(false);
}

void DisableCollisionOnSlide::OnEndSlide() {
    for (const Handle<Collider>& c : colliders)
        if (Collider* collider = c.Get()) collider->SetEnabled(true);
}

}  // namespace brv
