// The knight between runs: reset, the start of a run with its voice line, and the hold pose.
#include "core/Log.h"
#include "core/Rotation.h"
#include "core/MathUtils.h"
#include "core/Random.h"
#include "dungeon/PathNetwork.h"
#include "dungeon/Scenery.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "progression/SkinManager.h"
#include "knight/InputManager.h"
#include "knight/KnightLinks.h"
#include "knight/RagdollAfterEffects.h"
#include "progression/Loadout.h"
#include "progression/PotionManager.h"
#include "run/GameMaster.h"
#include "progression/SaveGameState.h"
#include "services/AudioManager.h"
#include "ui/RunDisplayLinks.h"

namespace brv {

void Character::Reset() {
    Log::Info("Resetting character");
    SetEnabled(true);
    ResetCameraFOV();
    ManaCount = 0;
    // Leaving Dead here matters for StopManaMadness below, which would otherwise record the
    // madness as the payment for a death.
    Mode = CharacterMode::Hold;
    ClearPotions();
    if (SkinManager* skins = SkinManager::SharedInstance) skins->EquipAccessories();
    // A run left without a death leaves no power running into the next.
    if (ManaMad) StopManaMadness();
    StopRampage();
    GetTransform().SetPosition(StartPosition);
    GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    CurrentLane = NewLane = Lane::Middle;
    if (GameObject* stage = CharacterStage.Get()) stage->transform.SetLocalPosition(glm::vec3(0.0f));
    // An empty nextTile makes MoveForward start the new run from the tile after the path's root.
    nextTile.Reset();
    lootCollected = 0;
    distanceTraveled = 0.0f;
    Score = 0;
    ScoreFloat = 0.0f;
    PrevDistance = 0.0f;
    ScoreMultiplier = MaximumScoreMultiplier = 1;
    MultiplierDecay = 0.0f;
    CrittersKilled = ObstaclesSmashed = PrevLoot = PrevScore = 0;
    isChangingLanes = Falling = Jumping = false;
    playingFallSound = false;
    ResetTurnFlags();
    ResetTriggerIntent();
    Alive();
    EndSlide();
    ShieldBlocks = SwordBlocks = ManaCount = ManaMadCount = 0;
    HideShield();
    HideSword();
    turkey.Reset();
    SwordSwinging = 0.0f;
    chompcool = 0.0f;
    VerticalSpeed = 0.0f;
    TimeSinceLeavingGround = 0.0f;
    CurrentRunSpeed = 0.0f;
    GravityFactor = 1.0f;
    RunSoundStop();
    Fallen = false;
    if (RagdollAfterEffects* rag = RagDollBase.Get()) rag->DisableCollider();
    if (AnimationComponent* a = Animation()) a->Stop();
    if (GameObject* viz = CharacterVisualization.Get()) viz->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    KnightLinks::TutorialResetRun();
    AchievementsThisRun.clear();
    CollectablesThisRun.clear();
    TilesEntered = 0;
    // A pause left over from a resurrection would hold the next run still, since FixedUpdate moves
    // the knight only while this is near zero.
    RezTimer = 0.0f;
    DiedDuringMana = false;
}

void Character::StartClicked() {
    if (Mode != CharacterMode::Hold || KnightLinks::MenuShowing()) return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlayMusic();
    Loadout::Current().ResetMonkeyPaw();
    if (InputManager* input = InputManager::SharedInstance) {
        input->ResetIntent();
        input->StartInitialInputLockdown();
    }
    HighScoreBeaten = BestDistanceBeaten = false;
    myhighscore = KnightLinks::RecordHighScore();
    mybestdistance = KnightLinks::RecordHighestDistance();
    RunDisplayLinks::RunStarting();
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    AudioManager::Play(ChooseStartLine());
    // HoldBehavior, which otherwise clears the bottle away, stops running once the mode is Run.
    if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
    MyBottle.Reset();
    SpawnFirePotion();
    SpawnThunderclap();
    // Jumping ahead in the tutorial starts at full speed and leaves the doors alone. Otherwise the
    // knight starts from the zero speed set by Reset and MoveForward accelerates it.
    if (KnightLinks::TutorialJumpAhead()) CurrentRunSpeed = RunSpeed;
    else if (StartingArea* area = StartingArea::SharedInstance) area->StartOpeningDoors();
    Mode = CharacterMode::Run;
    Loadout::Current().CheckPotionPouchActive();
    if (PotionManager* potions = PotionManager::SharedInstance) potions->ConsumeEquippedPotions();
    if (GameMaster* gm = GameMaster::SharedInstance) gm->CurrentGameMode = GameMode::Running;
    // A new run: whatever snapshot is left belongs to a run that is gone.
    SaveGameState::ClearSaveGame();
    if (KnightLinks::RecordTutorialComplete()) Loadout::Current().ReportEquippedTrinkets();
}

// Draws until the number differs from the last two. With 7 last and 3 before it, a draw of 7 is
// thrown away and 12 accepted, after which 12 and 7 are the two to avoid.
int Character::RandomVOValue() {
    int value;
    do {
        value = CosmeticRandom().Range(1, 24);
    } while (value == LastVOValue || value == PrevVOValue);
    PrevVOValue = LastVOValue;
    LastVOValue = value;
    return value;
}

// The tutorial has its own lines. Otherwise the rare sets are tried in turn, about 0.3 percent for
// the first and 1 percent of what remains for the second. The common lines have a fixed zero in
// the name, so 14 gives Game_Start_014.
std::string Character::ChooseStartLine() {
    RandomGenerator& random = CosmeticRandom();
    if (KnightLinks::TutorialMode()) return "Tutorial_Start_" + std::to_string(random.Range(1, 3));
    if (random.Range(0.0f, 100.0f) <= 0.3f) return "Game_Start_VeryRare_" + std::to_string(random.Range(0, 2));
    if (random.Range(0.0f, 100.0f) <= 1.0f) return "Game_Start_Rare_" + std::to_string(random.Range(0, 3));
    return "Game_Start_0" + std::to_string(RandomVOValue());
}

void Character::PlaceInTile(PathTile* tile) {
    if (!tile) return;
    GetTransform().SetPosition(tile->Position());
    if (GameObject* camera = GameCamera.Get()) {
        // The camera jumps straight to its follow point, then turns to the focus; the turn depends
        // on where the camera stands, so it comes last.
        if (GameObject* follow = CameraFollow.Get()) camera->transform.SetPosition(follow->transform.Position());
        if (GameObject* focus = CameraFocus.Get()) camera->transform.LookAt(focus->transform.Position());
    }
}

void Character::ResetCameraFOV() {
    if (CameraComponent* camera = RunCamera()) camera->fieldOfView = CameraStartFOV;
}

void Character::RunSoundStart() {
    AudioSource* sound = RunSound.Get();
    // FixedUpdate calls this step after step, so a loop already playing is left alone. The speed
    // check keeps the sound from starting while a resurrected knight stands in its pause.
    if (sound && !sound->IsPlaying() && CurrentRunSpeed > 0.0f) sound->Play();
}

void Character::RunSoundStop() {
    if (AudioSource* sound = RunSound.Get()) sound->Stop();
}

void Character::DrinkPotionAnim() {
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    AudioManager::Play("potion_drink");
    // Any value above zero starts the clock in HoldBehavior. The old bottle goes first, because a
    // new one is made only when MyBottle is empty.
    PotionAnimTimer = 0.01f;
    if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
    MyBottle.Reset();
    CrossFadeClip("drink", 0.2f);
    PlayClip("drink");
}

void Character::UnDrinkPotionAnim() {
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    AudioManager::Play("potion_undrink");
    PotionAnimTimer = 0.01f;
    if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
    MyBottle.Reset();
    CrossFadeClip("undrink", 0.2f);
    PlayClip("undrink");
}

// Runs in each physics step of the Hold mode. A potion clip comes with a clock that times the
// bottle; when no clip is playing, a random idle is chosen. The two clip flags are read once at
// the top, so the decisions below agree within a step.
void Character::HoldBehavior() {
    const float dt = GetScene().Time().DeltaTime();
    const bool drinking = IsClipPlaying("drink");
    const bool undrinking = IsClipPlaying("undrink");
    if (PotionAnimTimer > 0.0f) {
        PotionAnimTimer += dt;
        // The bottle appears in the left hand about 0.3 seconds into the clip. Without a bone of
        // that name or a template library nothing is made, and the next step tries again.
        if (PotionAnimTimer > 0.3f && !MyBottle && !PotionBottle.empty()) {
            AnimationComponent* anim = Animation();
            GameObject* hand = anim ? anim->Bone("LeftHand") : nullptr;
            if (TemplateLibrary* library = GetScene().Templates(); hand && library) {
                std::string error;
                MyBottle = library->Instantiate(GetScene(), PotionBottle, hand, {-0.13f, 0.108f, 0.02f},
                                                QuatFromEuler(-90, 0, 0), &error);
                // The glass takes the potion's tint; textured parts (the cork) keep theirs.
                if (const Material* glass = Loadout::Current().PotionBottleMaterial(); glass && MyBottle)
                    for (MeshRenderer* m : MyBottle->GetComponentsInChildren<MeshRenderer>(true))
                        if (m->material.texture.empty()) m->material = *glass;
            }
        }
        if (PotionAnimTimer > 2.6f && drinking)
            if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
        if (PotionAnimTimer > 3.3f && undrinking)
            if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
    }
    // Covers a clip that ended as well as one that was cut off: bottle and clock are both cleared,
    // ready for the next potion.
    if (!drinking && !undrinking) {
        if (GameObject* bottle = MyBottle.Get()) GetScene().Destroy(bottle);
        MyBottle.Reset();
        PotionAnimTimer = 0.0f;
    }
    AnimationComponent* anim = Animation();
    // A new idle starts when nothing else is playing, so a potion clip is not cut short. The
    // number is padded to three digits: 3 gives idle_003.
    if (anim && !anim->IsPlaying()) {
        const int n = CosmeticRandom().Range(1, 6);
        char clip[16];
        std::snprintf(clip, sizeof clip, "idle_%03d", n);
        PlayClip(clip);
        // Of the idles, 1, 2 and 5 come with a sound, which is left out while the menu camera is
        // active.
        if ((n == 1 || n == 2 || n == 5) && !KnightLinks::MenuCameraActive())
            AudioManager::Play("knight_idle_" + std::to_string(n));
    }
}

}  // namespace brv
