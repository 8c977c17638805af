/*
 * Hands each potion question or command to PotionManager::SharedInstance, which is looked up
 * afresh on every call, so a manager that appears or goes away during play is noticed at once.
 * With no manager, the DefaultLoadout version of the same method answers. Discharging the
 * thunderclap is the exception: it depends on the object passed in, not on the manager.
 */
#include "progression/ManagedLoadout.h"

#include "engine/scene/GameObject.h"
#include "progression/PotionCompanions.h"
#include "progression/PotionManager.h"

namespace brv {

// The potion manager answers when the scene has one; else the default loadout's.
namespace {
PotionManager* Potions() { return PotionManager::SharedInstance; }
}  // namespace

bool ManagedLoadout::PotionEquipped(PotionTypes kind) const {
    if (const PotionManager* p = Potions()) return p->IsPotionEquipped(kind);
    return DefaultLoadout::PotionEquipped(kind);
}

void ManagedLoadout::UnequipPotion(PotionTypes kind) {
    // The called method's void result is returned only to end the call here, so the default
    // version below does not run as well.
    if (PotionManager* p = Potions()) return p->UnequipPotion(kind);
    DefaultLoadout::UnequipPotion(kind);
}

void ManagedLoadout::UnequipAllPotions() {
    if (PotionManager* p = Potions()) return p->UnequipAllPotions();
    DefaultLoadout::UnequipAllPotions();
}

int ManagedLoadout::ValorPotionMult() const {
    if (const PotionManager* p = Potions()) return p->ValorPotionMult;
    return DefaultLoadout::ValorPotionMult();
}

float ManagedLoadout::PowerPotionFactor() const {
    if (const PotionManager* p = Potions()) return p->PowerPotionFactor;
    return DefaultLoadout::PowerPotionFactor();
}

int ManagedLoadout::ExtortionMultiplier() const {
    if (const PotionManager* p = Potions()) return p->ExtortionMultiplier;
    return DefaultLoadout::ExtortionMultiplier();
}

float ManagedLoadout::InsaneSpeedMaxTime() const {
    if (const PotionManager* p = Potions()) return p->InsaneSpeedMaxTime;
    return DefaultLoadout::InsaneSpeedMaxTime();
}

std::string ManagedLoadout::ThunderclapEffectPrefab() const {
    if (const PotionManager* p = Potions()) return p->ThunderclapEffectPrefab;
    return DefaultLoadout::ThunderclapEffectPrefab();
}

std::string ManagedLoadout::ThunderclapExplosion() const {
    if (const PotionManager* p = Potions()) return p->ThunderclapExplosion;
    return DefaultLoadout::ThunderclapExplosion();
}

// Needs no potion manager. A null object, or one that carries no Thunderclap, goes on to the
// default loadout.
void ManagedLoadout::DischargeThunderclap(GameObject* thunderclap) {
    if (thunderclap)
        if (Thunderclap* t = thunderclap->GetComponent<Thunderclap>()) return t->DeactivateLightning();
    DefaultLoadout::DischargeThunderclap(thunderclap);
}

const Material* ManagedLoadout::PotionBottleMaterial() const {
    // Points at the manager's own working copy, so the caller sees later colour changes and must
    // not keep the pointer longer than the manager lives.
    if (const PotionManager* p = Potions()) return &p->mypotionmat;
    return DefaultLoadout::PotionBottleMaterial();
}

}  // namespace brv
