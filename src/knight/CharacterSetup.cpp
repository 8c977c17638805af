// The knight's creation-time set-up: tuning values from the scene data, the objects it is
// made of, and a fresh start.
#include "core/Layers.h"
#include "core/Log.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "progression/Loadout.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
uint32_t MaskFromJson(const nlohmann::json& f, const char* key, uint32_t fallback) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_array()) return fallback;
    uint32_t mask = 0;
    for (const auto& layer : *it)
        if (layer.is_number_integer()) mask |= 1u << (layer.get<int>() & 31);
    return mask;
}
}  // namespace

bool Character::Configure(const nlohmann::json& f, std::string* error) {
    RunSpeed = f.value("RunSpeed", RunSpeed);
    Acceleration = f.value("Acceleration", Acceleration);
    ShiftSpeedFactor = f.value("ShiftSpeedFactor", ShiftSpeedFactor);
    LaneWidth = f.value("LaneWidth", LaneWidth);
    SlideTime = f.value("SlideTime", SlideTime);
    FallThresh = f.value("FallThresh", FallThresh);
    MaxFallSpeed = f.value("MaxFallSpeed", MaxFallSpeed);
    GravityAccel = f.value("GravityAccel", GravityAccel);
    JumpSpeed = f.value("JumpSpeed", JumpSpeed);
    tempJumpSp = JumpSpeed;
    JumpForwardSpeed = f.value("JumpForwardSpeed", JumpForwardSpeed);
    AgileMode = f.value("AgileMode", AgileMode);
    AgileLaneShiftFactor = f.value("AgileLaneShiftFactor", AgileLaneShiftFactor);
    AgileDropQuickGravityFactor = f.value("AgileDropQuickGravityFactor", AgileDropQuickGravityFactor);
    AgileExtendJumpGravityFactor = f.value("AgileExtendJumpGravityFactor", AgileExtendJumpGravityFactor);
    CameraFOVWhileRunning = f.value("CameraFOVWhileRunning", CameraFOVWhileRunning);
    SlideCameraOffset = JsonVec3(f, "SlideCameraOffset", SlideCameraOffset);
    FloorCollideLayers = MaskFromJson(f, "FloorCollideLayers", 1u << Layers::Floor);
    PotionBottle = f.value("PotionBottle", PotionBottle);
    IntentTimerMax = f.value("IntentTimerMax", IntentTimerMax);
    MultiplierDecayTime = f.value("MultiplierDecayTime", MultiplierDecayTime);
    RezEffect = f.value("RezEffect", RezEffect);
    CharacterTrigger = f.value("CharacterTrigger", CharacterTrigger);
    RagdollTrigger = f.value("RagdollTrigger", RagdollTrigger);
    SwordSwingEffect = f.value("SwordSwingEffect", SwordSwingEffect);
    FallShoutSounds = f.value("FallShoutSounds", FallShoutSounds);
    LavaDeathEffect = f.value("LavaDeathEffect", LavaDeathEffect);
    RezCameraEffect = f.value("RezCameraEffect", RezCameraEffect);
    SwordSwingEffectTimer = f.value("SwordSwingEffectTimer", SwordSwingEffectTimer);
    SwordPrefabs = f.value("SwordPrefabs", SwordPrefabs);
    ShieldPrefabs = f.value("ShieldPrefabs", ShieldPrefabs);
    SwordPositionOffset = JsonVec3(f, "SwordPositionOffset", SwordPositionOffset);
    SwordRotationOffset = JsonVec3(f, "SwordRotationOffset", SwordRotationOffset);
    ShieldPostionOffset = JsonVec3(f, "ShieldPostionOffset", ShieldPostionOffset);
    ShieldRotationOffset = JsonVec3(f, "ShieldRotationOffset", ShieldRotationOffset);
    SwordCoinBurst = f.value("SwordCoinBurst", SwordCoinBurst);
    TurkeyLegPrefab = f.value("TurkeyLegPrefab", TurkeyLegPrefab);
    TurkeyDebris = f.value("TurkeyDebris", TurkeyDebris);
    RampageTestPrefab = f.value("RampageTestPrefab", RampageTestPrefab);
    RampageWarningTime = f.value("RampageWarningTime", RampageWarningTime);
    RampageSpeedFactor = f.value("RampageSpeedFactor", RampageSpeedFactor);
    ManaMadTestPrefab = f.value("ManaMadTestPrefab", ManaMadTestPrefab);
    ManaReq = f.value("ManaReq", ManaReq);
    ManaWarningTime = f.value("ManaWarningTime", ManaWarningTime);
    ManaSpeedFactor = f.value("ManaSpeedFactor", ManaSpeedFactor);
    DebugForceManaMad = f.value("DebugForceManaMad", DebugForceManaMad);
    FireballPotion = f.value("FireballPotion", FireballPotion);
    if (RunSpeed <= 0 || LaneWidth <= 0 || GravityAccel <= 0 || SlideTime <= 0) {
        if (error) *error = "RunSpeed, LaneWidth, GravityAccel and SlideTime must be positive";
        return false;
    }
    if (MultiplierDecayTime <= 0 || ManaReq < 1) {
        if (error) *error = "MultiplierDecayTime must be positive and ManaReq at least 1";
        return false;
    }
    return true;
}

void Character::Awake() {
    SharedInstance = this;
    GameObject& root = Object();
    CharacterStage = root.FindChild("CharacterStage");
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
    if (!CharacterStage || !CharacterVisualization)
        Log::Error("knight: the scene data lacks CharacterStage/CharacterVisualization");
}

void Character::Start() {
    MyCollision = Object().GetComponent<CharacterCollision>();
    BuildCharacter();
    RunSound = DungeonRunSound;
    if (AudioSource* s = RunSound.Get()) s->loop = true;
    if (CameraComponent* camera = RunCamera()) CameraStartFOV = camera->fieldOfView;
    StartPosition = GetTransform().Position();
    if (CameraFocus) CameraFocusOffset = CameraFocus->transform.LocalPosition();
    if (CameraFollow) CameraFollowOffset = CameraFollow->transform.LocalPosition();
    Reset();
    InsaneSpeedMaxTime = Loadout::Current().InsaneSpeedMaxTime();
    MeatSoundSetup();
    AchievementsThisRun.clear();
    CollectablesThisRun.clear();
}

void Character::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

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

bool Character::IsClipPlaying(const std::string& name) const {
    AnimationComponent* a = Animation();
    return a && a->IsPlaying(name);
}

}  // namespace brv
