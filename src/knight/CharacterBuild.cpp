// The knight's parts, made once at creation: its bones, animation layers, trigger objects and
// the sword's swing trail.
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "knight/RagdollAfterEffects.h"
#include "services/AudioManager.h"

namespace brv {

// The order matters: the bones come first because the animation limits and the attached objects
// depend on them, and the ragdoll base is found last, inside the trigger object that
// CreateTriggers has just made. Without an animation component the bone handles keep what they
// held.
void Character::BuildCharacter() {
    if (AnimationComponent* anim = Animation()) {
        SwordBone = anim->Bone("RightHand");
        ShieldBone = anim->Bone("LeftHand");
        // One bone serves as both handles.
        Spine1Transform = CenterPoint = anim->Bone("Spine1");
        RClavicleTransform = anim->Bone("RightShoulder");
        LClavicleTransform = anim->Bone("LeftShoulder");
        HeadTransform = anim->Bone("Head");
        Spine0Transform = anim->Bone("Spine");
    }
    SetupAnimations();
    CreateTriggers();
    CreateSwordSwing();
    if (GameObject* rag = MyRagTrig.Get()) RagDollBase = rag->GetComponentInChildren<RagdollAfterEffects>(true);
    if (CharacterCollision* collision = MyCollision.Get())
        if (RagdollAfterEffects* base = RagDollBase.Get()) collision->RagdollFocusPoint = &base->Object();
}

void Character::SetupAnimations() {
    AnimationComponent* anim = Animation();
    if (!anim) return;
    anim->SetLayer("run", 0);
    anim->SetLayer("attack", 2);
    anim->SetLayer("chomp", 1);
    anim->SetLayer("arm_flail", 1);
    anim->SetLayer("shield_bash", 1);
    // Ties a clip to a bone by name; a bone that was not found adds no limit. A second call for
    // the same clip, as for chomp, names a further bone.
    auto limit = [&](const char* clip, const ObjectHandle& bone) {
        if (GameObject* b = bone.Get()) anim->AddMixingTransform(clip, b->Name());
    };
    limit("attack", Spine1Transform);
    limit("chomp", RClavicleTransform);
    limit("chomp", HeadTransform);
    limit("arm_flail", RClavicleTransform);
    limit("shield_bash", LClavicleTransform);
    anim->SetSpeed("attack", 0.1f);
    anim->SetSpeed("shield_bash", 0.1f);
}

// Replaces both trigger objects, so it can run again without leaving doubles. Each handle is reset
// before the template check, so a missing template or parent leaves it empty rather than pointing
// at the old object.
void Character::CreateTriggers() {
    Scene& scene = GetScene();
    TemplateLibrary* library = scene.Templates();
    if (GameObject* old = MyTrigger.Get()) scene.Destroy(old);
    MyTrigger.Reset();
    GameObject* viz = CharacterVisualization.Get();
    if (library && viz && library->Has(CharacterTrigger))
        MyTrigger = library->Instantiate(scene, CharacterTrigger, viz, {0.0f, 0.9f, 0.0f}, glm::quat(1, 0, 0, 0), nullptr);
    if (GameObject* old = MyRagTrig.Get()) scene.Destroy(old);
    MyRagTrig.Reset();
    if (GameObject* spine = Spine0Transform.Get(); library && spine && library->Has(RagdollTrigger))
        MyRagTrig = library->Instantiate(scene, RagdollTrigger, spine, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
}

// Replaced in the same way as the triggers, but left inactive, so the trail stays hidden until
// something activates it.
void Character::CreateSwordSwing() {
    Scene& scene = GetScene();
    if (GameObject* old = MySwing.Get()) scene.Destroy(old);
    MySwing.Reset();
    TemplateLibrary* library = scene.Templates();
    if (GameObject* hand = SwordBone.Get(); library && hand && library->Has(SwordSwingEffect)) {
        MySwing = library->Instantiate(scene, SwordSwingEffect, hand, {0.906f, 0.201f, 0.691f},
                                       QuatFromEuler(12.48f, 273.006f, 353.86f), nullptr);
        if (GameObject* swing = MySwing.Get()) swing->SetActive(false);
    }
}

// Adds to the list without clearing it, so a second call would double the entries.
void Character::MeatSoundSetup() {
    for (const char* name : {"knight_chomp", "meaty_chomp1", "meaty_chomp2", "meaty_chomp3", "meaty_chomp3"})
        Chompsounds.push_back(name);
}

void Character::FallShout() {
    // Fallen is the once-only latch; it is set even when there are no shouts to play.
    if (Fallen) return;
    Fallen = true;
    playingFallSound = true;
    // The index relies on Range leaving out its upper bound: with three shouts it must give 0, 1
    // or 2.
    if (!FallShoutSounds.empty())
        AudioManager::Play(FallShoutSounds[size_t(CosmeticRandom().Range(0, int(FallShoutSounds.size())))]);
}

}  // namespace brv
