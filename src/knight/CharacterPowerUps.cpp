// What the pick-ups hand to the knight (swords and shields), the potions' companions, and the
// clean-ups at death, at the end of a run and at the end of the tutorial.
#include "core/Log.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

namespace brv {

// Returns null when the library, bone or model is missing; only a failed Instantiate is logged.
// The caller's handle then stays empty, and a later call can try again.
GameObject* Character::MakeHeld(const std::string& model, GameObject* bone, glm::vec3 position, glm::vec3 rotation) {
    TemplateLibrary* library = GetScene().Templates();
    if (!library || !bone || !library->Has(model)) return nullptr;
    std::string error;
    GameObject* held = library->Instantiate(GetScene(), model, bone, position, QuatFromEuler(rotation), &error);
    if (!held) Log::Warning("knight: " + error);
    return held;
}

void Character::GetSword(int blocks) {
    // Must come before the addition, since a count of zero is what says that no sword is showing
    // yet.
    if (SwordBlocks == 0) ShowSword();
    SwordBlocks += blocks;
    if (SwordBlocks >= 20) AchievementFeed::Current().AddProgressToAchievement("A-23", 1, false);
}

void Character::GetShield(int blocks) {
    if (ShieldBlocks == 0) ShowShield();
    ShieldBlocks += blocks;
}

// Does nothing if the level has no model or a sword is already held. SwordBlocks is not touched,
// so the knight can have blocks without a visible sword.
void Character::ShowSword() {
    const int index = Loadout::Current().SwordVisLevel();
    if (index < 0 || size_t(index) >= SwordPrefabs.size() || MySword) return;
    MySword = MakeHeld(SwordPrefabs[size_t(index)], SwordBone.Get(), SwordPositionOffset, SwordRotationOffset);
}

void Character::ShowShield() {
    const int index = Loadout::Current().ShieldVisLevel();
    if (index < 0 || size_t(index) >= ShieldPrefabs.size() || MyShield) return;
    MyShield = MakeHeld(ShieldPrefabs[size_t(index)], ShieldBone.Get(), ShieldPostionOffset, ShieldRotationOffset);
}

// Removes only the model; whoever also wants the protection gone has to clear SwordBlocks.
void Character::HideSword() {
    if (GameObject* sword = MySword.Get()) GetScene().Destroy(sword);
    MySword.Reset();
}

void Character::HideShield() {
    if (GameObject* shield = MyShield.Get()) GetScene().Destroy(shield);
    MyShield.Reset();
}

// Allows one fireball at a time. Null can mean that the potion is not equipped, that a fireball
// already exists or that the template could not be used.
GameObject* Character::SpawnFirePotion() {
    if (!Loadout::Current().PotionEquipped(PotionTypes::Fireball) || fireball) return nullptr;
    TemplateLibrary* library = GetScene().Templates();
    GameObject* viz = CharacterVisualization.Get();
    if (!library || !viz || !library->Has(FireballPotion)) return nullptr;
    // One unit above the model, following it.
    const glm::vec3 local = viz->transform.InverseTransformPoint(viz->transform.Position() + GetTransform().Up());
    fireball = library->Instantiate(GetScene(), FireballPotion, viz, local, glm::quat(1, 0, 0, 0), nullptr);
    return fireball.Get();
}

GameObject* Character::SpawnThunderclap() {
    if (!Loadout::Current().PotionEquipped(PotionTypes::Thunderclap) || mythunder) return nullptr;
    TemplateLibrary* library = GetScene().Templates();
    const std::string effect = Loadout::Current().ThunderclapEffectPrefab();
    if (!library || !library->Has(effect)) return nullptr;
    // In the sword hand, where the charge shows.
    GameObject* hand = SwordBone.Get();
    // Without a sword bone the effect hangs on the knight itself.
    mythunder = library->Instantiate(GetScene(), effect, hand ? hand : &Object(), glm::vec3(0.0f),
                                     glm::quat(1, 0, 0, 0), nullptr);
    return mythunder.Get();
}

void Character::HideFireball() {
    if (GameObject* f = fireball.Get()) GetScene().Destroy(f);
    fireball.Reset();
}

void Character::DespawnThunderclap() {
    // The charge goes together with its effect, so the knight does not keep a charge that no
    // longer shows.
    LightningCharged = false;
    if (GameObject* t = mythunder.Get()) GetScene().Destroy(t);
    mythunder.Reset();
}

// Die calls this once no resurrection is pending, so potions last through a death that the knight
// comes back from.
void Character::ClearPotions() {
    // The not-dying potion stays: it is paid for by the resurrection it gives.
    for (PotionTypes kind : {PotionTypes::Valor, PotionTypes::Power, PotionTypes::Fireball, PotionTypes::InsaneSpeed,
                             PotionTypes::Extortion, PotionTypes::Thunderclap, PotionTypes::ManaMetabolism})
        Loadout::Current().UnequipPotion(kind);
    // InsaneSpeedStep starts its madness only while this is false, so clearing it lets a newly
    // equipped potion work again.
    InsaneSpeedActivated = false;
    Loadout::Current().ClearTrinketPotionsUsed();
    HideFireball();
    DespawnThunderclap();
}

// Unlike ClearPotions, this takes the not-dying potion too, and it leaves the record of used
// trinket potions alone.
void Character::ClearAllPotions() {
    Loadout::Current().UnequipAllPotions();
    InsaneSpeedActivated = false;
    HideFireball();
    DespawnThunderclap();
}

// Used by Die, which passes false so that the voice is not cut off by this call. Whether the
// madness stopped here earns a resurrection depends on the knight already being marked dead, so
// callers must set Mode first.
void Character::StopEffects(bool stopVoice) {
    if (stopVoice)
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    if (AnimationComponent* anim = Animation()) anim->Stop();
    for (GameObject* effect : {Sparks.Get(), Feathers.Get()})
        if (effect)
            if (auto* particles = effect->GetComponent<ParticleEmitter>()) particles->Stop();
    StopManaMadness();
    StopRampage();
    RunSoundStop();
    SwordSwinging = 0.0f;
    if (GameObject* swing = MySwing.Get()) swing->SetActive(false);
    if (KnightLinks::TutorialMode()) {
        KnightLinks::TutorialStopLaneHighlight();
        KnightLinks::TutorialHideSwipeHint();
    }
}

// Speaks in roughly three of ten calls.
void Character::SlidePhrase() {
    if (CosmeticRandom().Range(1, 100) <= 30) AudioManager::Play("Slide_01");
}

// Sets the run's counters back to their starting values so that nothing gained in the tutorial
// counts afterwards.
void Character::ResetForTutorialEnd() {
    lootCollected = 0;
    distanceTraveled = 0.0f;
    SetScoreFloat(0.0f);
    PrevDistance = 0.0f;
    ManaCount = 0;
    ScoreMultiplier = MaximumScoreMultiplier = 1;
    CrittersKilled = ObstaclesSmashed = PrevLoot = PrevScore = 0;
    // Counts and models are cleared separately because HideShield and HideSword leave the counts
    // alone. With the counts at zero, the next pick-up shows its model again.
    ShieldBlocks = SwordBlocks = ManaMadCount = 0;
    HideShield();
    HideSword();
    KnightLinks::TutorialEndModes();
}

}  // namespace brv
