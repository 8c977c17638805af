// The knight's smashing blows: sword swings, shield bashes, the lightning strike, and the hits of
// a rampage or of mana madness; the swing trail and the coin burst they leave.
#include "core/Log.h"
#include "core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/PowerVisual.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

namespace brv {

// Carries out the knight's blows and the effects they leave behind. Each hit tells the loadout,
// plays its sound and starts a clip; sword and shield hits first give way to the lightning strike
// while LightningCharged is set. Sword and rampage hits also start the SwordSwinging clock, which
// SwordTrailStep then advances to show and hide the trail. A power's closing effect goes through
// its PowerVisual component if there is one, and otherwise through the particles of its
// "EndingVisualization" object.
PowerVisual* FindPowerVisual(GameObject* visual) {
    if (!visual) return nullptr;
    for (const auto& c : visual->Components())
        if (!c->IsRetired())
            if (auto* v = dynamic_cast<PowerVisual*>(c.get())) return v;
    return nullptr;
}

namespace {
// Gives null when the visual, its ending object or the emitter is absent, so callers need only one
// test.
ParticleEmitter* EndingParticles(GameObject* visual) {
    GameObject* ending = visual ? visual->FindDescendant("EndingVisualization") : nullptr;
    return ending ? ending->GetComponent<ParticleEmitter>() : nullptr;
}
}  // namespace

// RampageStep calls this on every step of the warning window, so the fallback path leaves a
// playing emitter alone; without that test the particles and the pulse sound would restart each
// time. With a PowerVisual, pulseClip goes unused here.
void Character::PlayPowerWarning(GameObject* visual, const char* pulseClip) {
    if (PowerVisual* v = FindPowerVisual(visual)) {
        v->PlayEndVisualization();
        return;
    }
    ParticleEmitter* ending = EndingParticles(visual);
    if (!ending || ending->IsPlaying()) return;
    ending->Play();
    AudioManager::Play(pulseClip);
}

void Character::PlayPowerParticles(GameObject* visual) {
    if (PowerVisual* v = FindPowerVisual(visual)) v->PlayEndingParticles();
    else if (ParticleEmitter* ending = EndingParticles(visual)) ending->Play();
}

void Character::HitSword() {
    // A charged thunderclap strikes instead, and the swing is kept.
    if (LightningCharged) {
        HitLightning();
        return;
    }
    Loadout::Current().IncrementEquipOMatic();
    SwordBlocks -= 1;
    AudioManager::Play("weapon_swing" + std::to_string(CosmeticRandom().Range(1, 3)));
    PlayClip("attack");
    // Any value above zero marks a swing in progress; SwordTrailStep counts on from here.
    SwordSwinging = 0.01f;
    if (SwordBlocks <= 0) HideSword();
}

// A charged thunderclap spares the shield block too. Otherwise the shield is hidden on the step
// from 1 to 0: with 3 blocks, the third bash hides it.
void Character::HitShield() {
    if (LightningCharged) {
        HitLightning();
        return;
    }
    Loadout::Current().IncrementEquipOMatic();
    PlayClip("shield_bash");
    AudioManager::Play("shield_bash1");
    const int before = ShieldBlocks;
    ShieldBlocks -= 1;
    if (before == 1) HideShield();
}

void Character::HitLightning() {
    Loadout::Current().IncrementEquipOMatic();
    PlayClip("attack");
    AudioManager::Play("lightningpotrelease");
    Loadout::Current().DischargeThunderclap(mythunder.Get());
    // The charge is spent before the template checks below, so a missing explosion costs only the
    // visual and the next hit is an ordinary one.
    LightningCharged = false;
    const std::string explosion = Loadout::Current().ThunderclapExplosion();
    TemplateLibrary* library = GetScene().Templates();
    GameObject* stage = CharacterStage.Get();
    if (!library || !stage || !library->Has(explosion)) return;
    // Three units ahead of the stage and one up: a stage at the origin with forward (0, 0, 1)
    // gives (0, 1, 3).
    const glm::vec3 at = stage->transform.Position() + 3.0f * stage->transform.Forward() + glm::vec3(0, 1, 0);
    if (GameObject* fx = library->Instantiate(GetScene(), explosion, nullptr, at, stage->transform.Rotation(), nullptr))
        GetScene().Destroy(fx, 3.0f);
}

void Character::HitRampage() {
    AudioManager::Play("knight_death_wall");
    PlayPowerParticles(RampageViz.Get());
    Loadout::Current().IncrementEquipOMatic();
    RandomGenerator& random = CosmeticRandom();
    switch (Loadout::Current().CurrentSkin()) {
        case SkinTypes::MayorKnight: AudioManager::Play("Mayor_Meat" + std::to_string(random.Range(2, 10))); break;
        case SkinTypes::ChickenSuit: AudioManager::Play("Chicken_Meat" + std::to_string(random.Range(2, 8))); break;
        default: AudioManager::Play("Meat_0" + std::to_string(random.Range(2, 9))); break;
    }
    PlayClip("attack");
    SwordSwinging = 0.01f;
    // Each smash can lengthen the rampage that RampageStep is counting down; chompgap keeps the
    // length set at the start.
    RampageTimer += Loadout::Current().BoneAmuletExtendRampage();
}

// Unlike a rampage hit, this leaves SwordSwinging alone, so it starts no swing trail.
void Character::HitMana() {
    AudioManager::Play("knight_death_wall");
    Loadout::Current().IncrementEquipOMatic();
    RandomGenerator& random = CosmeticRandom();
    switch (Loadout::Current().CurrentSkin()) {
        case SkinTypes::MarathonKnight:
            AudioManager::Play("Marathon_Mana" + std::to_string(random.Range(2, 10)));
            break;
        case SkinTypes::MayorKnight: AudioManager::Play("Mayor_Mana" + std::to_string(random.Range(2, 11))); break;
        default: AudioManager::Play("Madness_0" + std::to_string(random.Range(2, 12))); break;
    }
    PlayClip("attack");
}

void Character::PlayCoinBurst() {
    TemplateLibrary* library = GetScene().Templates();
    GameObject* viz = CharacterVisualization.Get();
    if (!library || !viz || !library->Has(SwordCoinBurst)) return;
    // Up comes from the knight's root and forward from the model, so the burst follows the way the
    // model faces.
    const glm::vec3 at = viz->transform.Position() + 0.1f * GetTransform().Up() + 2.0f * viz->transform.Forward();
    std::string error;
    GameObject* burst = library->Instantiate(GetScene(), SwordCoinBurst, nullptr, at, viz->transform.Rotation(), &error);
    if (!burst) {
        Log::Warning("coin burst: " + error);
        return;
    }
    // A burst lives a second, whether or not its own component sees to that.
    GetScene().Destroy(burst, 1.0f);
}

// SwordSwinging is both flag and clock, with zero meaning no swing. With an effect time of 0.3 and
// steps of 0.1 it runs 0.01, 0.11, 0.21, 0.31 and ends on the third step. A new hit during the
// swing sets it back to 0.01 and so prolongs the trail. The clock runs even when there is no trail
// object.
void Character::SwordTrailStep() {
    GameObject* swing = MySwing.Get();
    if (SwordSwinging <= 0.0f) return;
    if (swing) swing->SetActive(true);
    SwordSwinging += GetScene().Time().DeltaTime();
    if (SwordSwinging >= SwordSwingEffectTimer) {
        SwordSwinging = 0.0f;
        if (swing) swing->SetActive(false);
    }
}

}  // namespace brv
