// The knight's creation-time set-up: tuning values from the scene data, the objects it is
// made of, and a fresh start.
#include "core/Layers.h"
#include "core/Log.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "knight/Character.h"
#include "progression/SkinManager.h"
#include "knight/CharacterCollision.h"
#include "progression/Loadout.h"

#include <nlohmann/json.hpp>

namespace brv {
// Hands each member straight to the reader, so values are stored as they are read and nothing here
// puts the old ones back: after a false return the knight may hold a mixture. The range checks
// come last because they judge the finished values.
bool Character::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("RunSpeed", RunSpeed);
    r.Float("Acceleration", Acceleration);
    r.Float("ShiftSpeedFactor", ShiftSpeedFactor);
    r.Float("LaneWidth", LaneWidth);
    r.Float("SlideTime", SlideTime);
    r.Float("FallThresh", FallThresh);
    r.Float("MaxFallSpeed", MaxFallSpeed);
    r.Float("GravityAccel", GravityAccel);
    r.Float("JumpSpeed", JumpSpeed);
    r.Float("JumpForwardSpeed", JumpForwardSpeed);
    r.Bool("AgileMode", AgileMode);
    r.Float("AgileLaneShiftFactor", AgileLaneShiftFactor);
    r.Float("AgileDropQuickGravityFactor", AgileDropQuickGravityFactor);
    r.Float("AgileExtendJumpGravityFactor", AgileExtendJumpGravityFactor);
    r.Float("CameraFOVWhileRunning", CameraFOVWhileRunning);
    r.Vec3("SlideCameraOffset", SlideCameraOffset);
    // A mask with one bit per layer, set to the floor alone before the reader may replace it. A
    // layer numbered 3 would give 1 << 3 = 8.
    FloorCollideLayers = 1u << Layers::Floor;
    r.Layers("FloorCollideLayers", FloorCollideLayers);
    r.String("PotionBottle", PotionBottle);
    r.Float("IntentTimerMax", IntentTimerMax);
    r.Float("MultiplierDecayTime", MultiplierDecayTime);
    r.String("RezEffect", RezEffect);
    r.String("CharacterTrigger", CharacterTrigger);
    r.String("RagdollTrigger", RagdollTrigger);
    r.String("SwordSwingEffect", SwordSwingEffect);
    r.Strings("FallShoutSounds", FallShoutSounds);
    r.String("LavaDeathEffect", LavaDeathEffect);
    r.String("RezCameraEffect", RezCameraEffect);
    r.Float("SwordSwingEffectTimer", SwordSwingEffectTimer);
    r.Strings("SwordPrefabs", SwordPrefabs);
    r.Strings("ShieldPrefabs", ShieldPrefabs);
    r.Vec3("SwordPositionOffset", SwordPositionOffset);
    r.Vec3("SwordRotationOffset", SwordRotationOffset);
    r.Vec3("ShieldPostionOffset", ShieldPostionOffset);
    r.Vec3("ShieldRotationOffset", ShieldRotationOffset);
    r.String("SwordCoinBurst", SwordCoinBurst);
    r.String("TurkeyLegPrefab", TurkeyLegPrefab);
    r.String("TurkeyDebris", TurkeyDebris);
    r.String("RampageTestPrefab", RampageTestPrefab);
    r.Float("RampageWarningTime", RampageWarningTime);
    r.Float("RampageSpeedFactor", RampageSpeedFactor);
    r.String("ManaMadTestPrefab", ManaMadTestPrefab);
    r.Int("ManaReq", ManaReq);
    r.Float("ManaWarningTime", ManaWarningTime);
    r.Float("ManaSpeedFactor", ManaSpeedFactor);
    r.Bool("DebugForceManaMad", DebugForceManaMad);
    r.String("FireballPotion", FireballPotion);
    // The reader was given the same error string, so returning here keeps the range messages below
    // from overwriting its own.
    if (!r.Ok()) return false;
    // Has to follow the reading of JumpSpeed, or it would take the value from before. The snapshot
    // keeps tempJumpSp but not JumpSpeed.
    tempJumpSp = JumpSpeed;
    // Zero is refused along with negative values. A caller that passes no error string still gets
    // false, just without the reason.
    if (RunSpeed <= 0 || LaneWidth <= 0 || GravityAccel <= 0 || SlideTime <= 0) {
        if (error) *error = "RunSpeed, LaneWidth, GravityAccel and SlideTime must be positive";
        return false;
    }
    // ScaledMultiplierDecayTime multiplies by this time: a value of 3 gives 3 × 1 + 0.1 = 3.1 at
    // multiplier 2, while zero would give 0.1 at every multiplier.
    if (MultiplierDecayTime <= 0 || ManaReq < 1) {
        if (error) *error = "MultiplierDecayTime must be positive and ManaReq at least 1";
        return false;
    }
    return true;
}

// Finds the knight's parts by name, its own among its children and the shared ones in the whole
// scene. Start relies on the sounds and cameras found here, so this has to run first.
void Character::Awake() {
    SharedInstance = this;
    GameObject& root = Object();
    CharacterStage = root.FindChild("CharacterStage");
    // Looked for under the stage only, so a missing stage leaves the visualization null too.
    CharacterVisualization = CharacterStage ? CharacterStage->FindChild("CharacterVisualization") : nullptr;
    CameraFocus = root.FindChild("CameraFocus");
    CameraFollow = root.FindChild("CameraFollow");
    Scene& scene = GetScene();
    ShadowBlob = scene.FindAny("ShadowBlob");
    GameCamera = scene.FindAny("GameCamera");
    GUICamera = scene.FindAny("GUICamera");
    if (CharacterVisualization) {
        Sparks = CharacterVisualization->FindDescendant("Sparks");
        Feathers = CharacterVisualization->FindDescendant("Feathers");
    }
    if (GameObject* sound = root.FindChild("DungeonRunSound")) DungeonRunSound = sound->GetComponent<AudioSource>();
    if (GameObject* sound = root.FindChild("RampageLoopSound")) RampageLoopSound = sound->GetComponent<AudioSource>();
    if (GameObject* sound = root.FindChild("ManaLoopSound")) ManaLoopSound = sound->GetComponent<AudioSource>();
    // Only logged: set-up goes on, and Animation() then returns null, which turns the clip methods
    // into no-ops.
    if (!CharacterStage || !CharacterVisualization)
        Log::Error("knight: the scene data lacks CharacterStage/CharacterVisualization");
}

// Notes the view angle, the position and the camera offsets before Reset, so they record the
// placement that stood before it ran.
void Character::Start() {
    MyCollision = Object().GetComponent<CharacterCollision>();
    BuildCharacter();
    // Both handles now refer to one audio source, so the loop flag set through RunSound holds for
    // DungeonRunSound as well.
    RunSound = DungeonRunSound;
    if (AudioSource* s = RunSound.Get()) s->loop = true;
    if (CameraComponent* camera = RunCamera()) CameraStartFOV = camera->fieldOfView;
    StartPosition = GetTransform().Position();
    if (CameraFocus) CameraFocusOffset = CameraFocus->transform.LocalPosition();
    if (CameraFollow) CameraFollowOffset = CameraFollow->transform.LocalPosition();
    if (SkinManager* skins = SkinManager::SharedInstance) skins->EquipSavedSkin();
    Reset();
    InsaneSpeedMaxTime = Loadout::Current().InsaneSpeedMaxTime();
    MeatSoundSetup();
    // Emptied after Reset and the skin, so nothing either may have entered is carried into the
    // run.
    AchievementsThisRun.clear();
    CollectablesThisRun.clear();
}

// Another knight may have put itself in SharedInstance since; its entry must survive this one's
// end.
void Character::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Looked up afresh at each call and null when the object or its component is missing, so callers
// have to test the result.
CameraComponent* Character::RunCamera() const {
    GameObject* camera = GameCamera.Get();
    return camera ? camera->GetComponent<CameraComponent>() : nullptr;
}

AnimationComponent* Character::Animation() const {
    GameObject* viz = CharacterVisualization.Get();
    return viz ? viz->GetComponent<AnimationComponent>() : nullptr;
}

void Character::PlayClip(const std::string& name) {
    if (AnimationComponent* a = Animation()) a->Play(name);
}

void Character::CrossFadeClip(const std::string& name, float seconds) {
    if (AnimationComponent* a = Animation()) a->CrossFade(name, seconds);
}

// Without an animation component the answer is false, the same as for a clip that is not running.
bool Character::IsClipPlaying(const std::string& name) const {
    AnimationComponent* a = Animation();
    return a && a->IsPlaying(name);
}

}  // namespace brv
