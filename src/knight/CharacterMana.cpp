// Mana madness: enough crystals and the knight runs faster, dodges by itself along the path's
// trigger volumes and smashes everything. When its time is up it lasts until the next straight
// tile, so it never ends in the middle of a corner, trap or obstacle.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

namespace brv {

void Character::CollectMana() {
    ManaCount += 1;
    // Also during a madness, which starts it afresh.
    if (ManaCount >= ManaReq - Loadout::Current().ManaMadMetabolismModifier()) StartManaMadness();
}

void Character::StartManaMadness() {
    if (Jumping) VerticalSpeed = 20.0f;  // slam down
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    switch (Loadout::Current().CurrentSkin()) {
        case SkinTypes::MarathonKnight: AudioManager::Play("Marathon_Mana1"); break;
        case SkinTypes::DreadKnight: AudioManager::Play("Dread_Mana1"); break;
        default: AudioManager::Play("Madness_01"); break;
    }
    ManaMad = true;
    autoAvoid = true;
    endManaMad = false;  // a fresh madness has its full time again
    ManaTimer = Loadout::Current().ManaDuration();
    ShiftSpeedFactor = 2.0f;
    if (AudioSource* loop = ManaLoopSound.Get(); loop && !loop->IsPlaying()) loop->Play();
    if (!ManaViz) ManaViz = MakePowerVisual(ManaMadTestPrefab, glm::vec3(0.0f));
    ManaMadCount += 1;
    AchievementFeed::Current().AddProgressToAchievement("A-21", 1, false);
    if (Rampaging) {
        AchievementFeed::Current().AddProgressToAchievement("A-24", 1, false);
        if (SwordBlocks > 0 && ShieldBlocks > 0) AchievementFeed::Current().AddProgressToAchievement("A-25", 1, false);
    }
}

void Character::StopManaMadness() {
    // Death stops the madness itself, and the madness pays for a resurrection.
    if (IsDead() && ManaMad) DiedDuringMana = true;
    ManaMad = autoAvoid = false;
    endManaMad = false;
    if (ManaCount == 4) ManaCount = 0;
    if (AudioSource* loop = ManaLoopSound.Get()) loop->Stop();
    ShiftSpeedFactor = 0.5f;
    TriggerIntent = InputIntention::None;
    tempJumpSp = JumpSpeed;
    if (GameObject* visual = ManaViz.Get()) GetScene().Destroy(visual);
    ManaViz.Reset();
}

void Character::ManaStep() {
    if (DebugForceManaMad) {
        if (!ManaMad) StartManaMadness();
        return;
    }
    ManaTimer -= GetScene().Time().DeltaTime();
    if (ManaTimer < 0.0f) endManaMad = true;
    else if (ManaTimer < ManaWarningTime) PlayPowerWarning(ManaViz.Get(), "mana_madness_pulse");
}

void Character::InsaneSpeedStep() {
    if (ManaMad || InsaneSpeedActivated || !Loadout::Current().PotionEquipped(PotionTypes::InsaneSpeed)) return;
    InsaneSpeedActivated = true;
    StartManaMadness();
    ManaTimer = InsaneSpeedMaxTime;
}

}  // namespace brv
