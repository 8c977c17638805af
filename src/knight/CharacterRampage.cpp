// The rampage: the knight gnaws a turkey leg, smashes everything it meets and multiplies the
// score multiplier until the time is up; then it throws the bone away.
#include "core/Random.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/TurkeySword.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

#include <algorithm>

namespace brv {

// Runs a rampage from its first bite to the thrown bone. StartRampage raises the score multiplier,
// fills RampageTimer and puts the turkey leg in the knight's hand; RampageStep drains the timer,
// gives the warning and finally calls StopRampage, which undoes all of this. StopRampage relies on
// the RampageMultiplier stored at the start to divide the score multiplier back down. ChompStep
// runs beside the timer, spacing the bites with its own clock, chompcool.
GameObject* Character::MakePowerVisual(const std::string& model, glm::vec3 localPosition) {
    TemplateLibrary* library = GetScene().Templates();
    GameObject* viz = CharacterVisualization.Get();
    if (!library || !viz || !library->Has(model)) return nullptr;
    // The template's own turn, at the given place on the model.
    GameObject* visual = library->Instantiate(GetScene(), model, viz, nullptr);
    if (visual) visual->transform.SetLocalPosition(localPosition);
    return visual;
}

void Character::StartRampage() {
    const SkinTypes skin = Loadout::Current().CurrentSkin();
    if (skin == SkinTypes::ChickenSuit) AchievementFeed::Current().AddProgressToAchievement("A-29", 1, false);
    chompcool = 0.01f;
    // During mana madness the rampage neither cuts off the current voice nor adds a line of its
    // own.
    if (!ManaMad) {
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
        switch (skin) {
            case SkinTypes::MayorKnight: AudioManager::Play("Mayor_Meat1"); break;
            case SkinTypes::ChickenSuit:
                AudioManager::Play(CosmeticRandom().Value() <= 0.5f ? "Chicken_Meat1" : "Meat_01");
                break;
            case SkinTypes::MarathonKnight: AudioManager::Play("Marathon_Meat1"); break;
            case SkinTypes::DreadKnight: AudioManager::Play("Dread_Meat1"); break;
            default: AudioManager::Play("Meat_01"); break;
        }
    }
    // A second rampage refills the time and the leg but multiplies only once.
    if (!Rampaging) {
        // Kept in a member so that StopRampage divides by the very factor used here, even if the
        // loadout's figure changes meanwhile. The floor of 1 keeps the product from falling to
        // zero.
        RampageMultiplier = std::max(Loadout::Current().RampageMultiplier(), 1);
        ScoreMultiplier *= RampageMultiplier;
        if (ScoreMultiplier > MaximumScoreMultiplier) {
            MaximumScoreMultiplier = ScoreMultiplier;
            AchievementFeed::Current().CheckMaximumMultiplierAchievements(MaximumScoreMultiplier);
        }
    }
    Rampaging = true;
    RampageTimer = Loadout::Current().RampageDuration();
    // A fifth of the duration separates the bites: a 10 second rampage gives a gap of 2 seconds.
    chompgap = RampageTimer / 5.0f;
    // A visual still alive from the running rampage is kept, so a refill does not stack a second
    // one.
    if (!RampageViz) RampageViz = MakePowerVisual(RampageTestPrefab, {0.0f, 1.0f, 0.0f});
    if (AudioSource* loop = RampageLoopSound.Get(); loop && !loop->IsPlaying()) loop->Play();
    ShowTurkey();
}

void Character::ShowTurkey() {
    HideSword();
    turkey = MakeHeld(TurkeyLegPrefab, SwordBone.Get(), SwordPositionOffset, SwordRotationOffset);
    // The leg takes the sword's place, so MySword and turkey name the same object during a
    // rampage.
    MySword = turkey;
}

// Does nothing outside a rampage, which lets Reset call it unconditionally and keeps the
// multiplier from being divided twice.
void Character::StopRampage() {
    if (!Rampaging) return;
    if (turkey && !IsDead()) {
        // The throw must come before HideSword, because ThrowTurkey reads the position and
        // rotation of the leg still in the hand.
        ThrowTurkey();
        HideSword();
    }
    Loadout::Current().BoneAmuletReset();
    Rampaging = false;
    // Whole-number division, never below 1. A multiplier of 4 under a factor of 3 became 12 and
    // returns to 4; had it decayed to 11 meanwhile, it would return to 3.
    ScoreMultiplier = std::max(ScoreMultiplier / std::max(RampageMultiplier, 1), 1);
    if (SwordBlocks > 0) ShowSword();
    if (AudioSource* loop = RampageLoopSound.Get()) loop->Stop();
    if (GameObject* visual = RampageViz.Get()) GetScene().Destroy(visual);
    // With the handle emptied, the next StartRampage builds a new visual.
    RampageViz.Reset();
}

void Character::ThrowTurkey() {
    PlayClip("attack");
    GameObject* leg = turkey.Get();
    GameObject* viz = CharacterVisualization.Get();
    if (IsDead() || !leg || !viz) return;
    RandomGenerator& random = CosmeticRandom();
    AudioManager::Play("Bone_0" + std::to_string(random.Range(1, 3)));
    AudioManager::Play("weapon_swing1");
    TemplateLibrary* library = GetScene().Templates();
    if (!library || !library->Has(TurkeyDebris)) return;
    const glm::vec3 at = leg->transform.Position() + 0.6f * viz->transform.Forward() + glm::vec3(0.0f, 1.2f, 0.0f);
    GameObject* debris = library->Instantiate(GetScene(), TurkeyDebris, nullptr, at, leg->transform.Rotation(), nullptr);
    if (!debris) return;
    GetScene().Destroy(debris, 5.0f);
    // The blast centre lies one unit up and one unit behind the model, so the force drives the
    // pieces forward, away from the knight.
    const glm::vec3 blast = viz->transform.Position() + GetTransform().Up() - viz->transform.Forward();
    for (Rigidbody* body : debris->GetComponentsInChildren<Rigidbody>()) {
        // The pieces first get the knight's running speed, then the blast on top; a force drawn
        // for each body spreads them out.
        body->SetVelocity(RunSpeed * GetTransform().Forward());
        body->AddExplosionForce(random.Range(900.0f, 1000.0f), blast, 5.0f);
    }
}

void Character::RampageStep() {
    RampageTimer -= GetScene().Time().DeltaTime();
    if (RampageTimer < 0.0f) StopRampage();
    else if (RampageTimer < RampageWarningTime) PlayPowerWarning(RampageViz.Get(), "rampage_ending_pulse");
}

// Zero in chompcool means the knight is ready to bite; a positive value is a running wait that
// ends at chompgap. The wait is counted before the Rampaging test, so it also runs out after the
// rampage is over.
void Character::ChompStep() {
    const float dt = GetScene().Time().DeltaTime();
    if (chompcool > 0.0f) {
        chompcool += dt;
        if (chompcool >= 0.5f) CrossFadeClip("arm_flail", 0.4f);
        if (chompcool >= chompgap) chompcool = 0.0f;
    }
    if (!Rampaging) {
        if (IsClipPlaying("arm_flail"))
            if (AnimationComponent* anim = Animation()) anim->Stop("arm_flail");
        return;
    }
    if (IsClipPlaying("chomp")) return;
    PlayClipIfIdle("arm_flail");
    RandomGenerator& random = CosmeticRandom();
    // When the wait is over, each step has about a 40 percent chance of a bite, which makes the
    // rhythm uneven. StartRampage sets chompcool to 0.01, so the first bite also waits out a full
    // gap.
    if (random.Value() > 0.4f || chompcool >= 0.0001f) return;
    // Set before the leg is checked, so a missing or fully bitten leg is not tried again until
    // another gap has passed.
    chompcool = 0.01f;
    GameObject* leg = turkey.Get();
    TurkeySword* sword = leg ? leg->GetComponent<TurkeySword>() : nullptr;
    if (!sword || sword->Bites >= TurkeySword::MaxBites) return;
    sword->Bite();
    PlayClip("chomp");
    // Draws from the first four sounds at most; an empty list leaves the bite silent.
    const size_t choices = std::min<size_t>(Chompsounds.size(), 4);
    if (choices > 0) AudioManager::Play(Chompsounds[size_t(random.Range(0, int(choices)))]);
}

}  // namespace brv
