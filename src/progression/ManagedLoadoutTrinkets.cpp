/*
 * Passes the loadout's trinket calls to TrinketManager::SharedInstance, read anew on each call.
 * Without a manager, the methods that return a value ask DefaultLoadout instead, while the void
 * ones do nothing. Two of the void ones are called by the potion manager, so potion and trinket
 * state meet here.
 */
#include "progression/ManagedLoadout.h"
#include "progression/TrinketManager.h"

namespace brv {
namespace {
TrinketManager* Trinkets() { return TrinketManager::SharedInstance; }
}  // namespace

// The trinket manager answers when the scene has one; else the default loadout's answers.
bool ManagedLoadout::TrinketFeatureEnabled() const {
    const TrinketManager* t = Trinkets();
    return t ? t->TrinketFeatureEnabled : DefaultLoadout::TrinketFeatureEnabled();
}
bool ManagedLoadout::IsTrinketEquipped(TrinketType kind) const {
    const TrinketManager* t = Trinkets();
    return t ? t->IsTrinketEquipped(kind) : DefaultLoadout::IsTrinketEquipped(kind);
}
float ManagedLoadout::MoonMultiplier() const {
    const TrinketManager* t = Trinkets();
    return t ? t->GetMoonMultiplier() : DefaultLoadout::MoonMultiplier();
}
bool ManagedLoadout::MonkeyPawOffersResurrection() const {
    const TrinketManager* t = Trinkets();
    return t ? t->CheckMonkeyPawRez() : DefaultLoadout::MonkeyPawOffersResurrection();
}
void ManagedLoadout::ConsumeMonkeyPawRez() {
    // Like the other void methods here, this does not call the DefaultLoadout version when there
    // is no manager.
    if (TrinketManager* t = Trinkets()) t->ConsumeMonkeyPawRez();
}
void ManagedLoadout::ResetMonkeyPaw() {
    if (TrinketManager* t = Trinkets()) t->ResetMonkeyPaw();
}
void ManagedLoadout::CheckPotionPouchActive() {
    if (TrinketManager* t = Trinkets()) t->CheckPotionPouchActive();
}
void ManagedLoadout::ReportEquippedTrinkets() {
    if (TrinketManager* t = Trinkets()) t->ReportEquippedTrinkets();
}
void ManagedLoadout::IncrementEquipOMatic() {
    if (TrinketManager* t = Trinkets()) t->IncrementEquipOMatic();
}
float ManagedLoadout::BoneAmuletExtendRampage() const {
    const TrinketManager* t = Trinkets();
    return t ? t->BoneAmuletExtendRampage() : DefaultLoadout::BoneAmuletExtendRampage();
}
void ManagedLoadout::BoneAmuletReset() {
    if (TrinketManager* t = Trinkets()) t->BoneAmuletReset();
}
// PotionManager::ConsumeEquippedPotions calls this once for each equipped potion, including those
// a trinket supplied.
void ManagedLoadout::AddPotionToConsumedList(PotionTypes kind) {
    if (TrinketManager* t = Trinkets()) t->AddPotionToConsumedList(kind);
}
// PotionManager::UnequipAllPotions calls this last, once its loop has taken the potions off.
void ManagedLoadout::ClearTrinketPotionsUsed() {
    if (TrinketManager* t = Trinkets()) t->ClearUsedPotions();
}

}  // namespace brv
