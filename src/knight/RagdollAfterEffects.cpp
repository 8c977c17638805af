/*
 * Swaps the active trigger volume between the knight and its ragdoll, and stages the death in
 * lava. EnableCollider and DisableCollider are a pair, each switching one volume on and the other
 * off. LavaExplosion is independent of them and is called by LavaTrigger.
 */
#include "knight/RagdollAfterEffects.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "services/AudioManager.h"

namespace brv {

void RagdollAfterEffects::Awake() { BoxColl = Object().GetComponent<Collider>(); }

void RagdollAfterEffects::EnableCollider() {
    // The box is made on first need and remembered, so later calls reuse it.
    if (!BoxColl) {
        Collider* box = Object().AddComponent<Collider>();
        box->size = {0.6f, 0.6f, 0.6f};
        box->Refresh();
        BoxColl = box;
    }
    BoxColl->SetEnabled(true);
    if (Character* knight = Character::SharedInstance)
        if (GameObject* own = knight->MyTrigger.Get())
            if (Collider* c = own->GetComponent<Collider>()) c->SetEnabled(false);
}

void RagdollAfterEffects::DisableCollider() {
    // With no volume here the knight's own trigger is left as it is.
    if (!BoxColl) return;
    BoxColl->SetEnabled(false);
    if (Character* knight = Character::SharedInstance)
        if (GameObject* own = knight->MyTrigger.Get())
            if (Collider* c = own->GetComponent<Collider>()) c->SetEnabled(true);
}

void RagdollAfterEffects::LavaExplosion() {
    AudioManager::Play("knight_death_lava");
    Character* knight = Character::SharedInstance;
    if (!knight) return;
    if (TemplateLibrary* library = GetScene().Templates(); library && library->Has(knight->LavaDeathEffect)) {
        LavaDeath = library->Instantiate(GetScene(), knight->LavaDeathEffect, nullptr, GetTransform().Position(),
                                         glm::quat(1, 0, 0, 0), nullptr);
        if (GameObject* fx = LavaDeath.Get()) GetScene().Destroy(fx, 5.0f);
    }
    // The knight is hidden even when the library or the effect template is absent.
    knight->SetVisible(false);
}

}  // namespace brv
