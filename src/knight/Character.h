#pragma once
// The player's knight: one scene object that owns the run. It stands before a run, starts it,
// and every physics step moves along its path tiles, shifts lanes, turns, jumps, slides and
// falls. The root travels the path's centre line; the stage (a child) carries the lane
// offset; the visualization (under the stage) is the animated model.
#include "core/GameEnums.h"
#include "dungeon/PathTile.h"
#include "engine/scene/Component.h"
#include "progression/ProgressEnums.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class AnimationComponent;
class AudioSource;
class CameraComponent;
class CharacterCollision;
class RagdollAfterEffects;
class ParticleEmitter;
class PathNetwork;
class RandomGenerator;
struct CharacterStorage;

class Character : public Component {
public:
    static inline Character* SharedInstance = nullptr;

    // --- movement ---
    CharacterMode Mode = CharacterMode::Hold;
    ObjectHandle CharacterStage, CharacterVisualization, CameraFocus, CameraFollow;
    ObjectHandle GameCamera, GUICamera;
    float RunSpeed = 20.0f;
    float CurrentRunSpeed = 0.0f;
    float Acceleration = 1.0f;
    float ShiftSpeedFactor = 1.5f;
    float HeightAboveGround = 0.0f;
    float LaneWidth = 10.0f / 3.0f;
    float SlideTime = 1.0f;
    TileHandle nextTile, currentTile;
    Lane CurrentLane = Lane::Left, NewLane = Lane::Left;
    bool isChangingLanes = false;
    bool allowTurns = false, allowLTurn = false, allowRTurn = false;
    bool Falling = false;
    float FallThresh = 0.25f;
    float VerticalSpeed = 0.0f;  // positive is down
    float MaxFallSpeed = 120.0f;
    float GravityAccel = 36.0f;
    float JumpSpeed = -17.0f;
    float JumpForwardSpeed = 20.0f;
    bool Jumping = false;
    uint32_t FloorCollideLayers = 0;
    ObjectHandle Sparks, Feathers;
    glm::vec3 CameraFocusOffset{0.0f}, CameraFollowOffset{0.0f};
    glm::vec3 SlideCameraOffset{0.0f, 1.0f, 0.0f};
    glm::vec3 PrevPosition{0.0f}, PrevStagePosition{0.0f};
    glm::vec3 StartPosition{0.0f};
    float distanceTraveled = 0.0f;
    float CameraFOVWhileRunning = 65.0f;
    bool AgileMode = true;
    float AgileLaneShiftFactor = 1.5f;
    float AgileDropQuickGravityFactor = 3.0f;
    float AgileExtendJumpGravityFactor = 0.75f;
    ObjectHandle ShadowBlob;
    Handle<AudioSource> RunSound, DungeonRunSound;
    std::string PotionBottle;  // template of the bottle shown while drinking in the hold pose
    ObjectHandle MyBottle;
    float PotionAnimTimer = 0.0f;
    int LastVOValue = -1, PrevVOValue = -1;

    // --- intents ---
    bool autoAvoid = false;
    InputIntention TriggerIntent = InputIntention::None;
    float intentTimer = 0.0f;
    float IntentTimerMax = 0.5f;
    bool DebugAllowMMLaneChange = false;

    // --- score ---
    int Score = 0;
    float ScoreFloat = 0.0f;
    int ScoreMultiplier = 1;
    int MaximumScoreMultiplier = 1;
    int lootCollected = 0;
    int CrittersKilled = 0, ObstaclesSmashed = 0;
    int PrevLoot = 0, PrevScore = 0;
    float PrevDistance = 0.0f;
    int ManaCount = 0, ManaMadCount = 0;
    int ShieldBlocks = 0, SwordBlocks = 0;
    bool ManaMad = false, Rampaging = false, endManaMad = false;
    float ManaSpeedFactor = 1.0f, RampageSpeedFactor = 1.0f;
    bool DebugForceManaMad = false;
    std::vector<std::string> AchievementsThisRun;
    std::vector<int32_t> CollectablesThisRun;
    bool FirstRunOfDay = false, JustFinishedARun = false;

    // --- death ---
    DeathType deathType = DeathType::None;
    DeathType LastDeathType = DeathType::None;  // of the latest death, kept past the reset
    std::string LastDeathTile;                 // the class of the tile it died on
    float RezTimer = 0.0f;
    bool DiedDuringMana = false;
    bool Fallen = false;
    bool playingFallSound = false;

    // Tiles entered this run (status and tests).
    int TilesEntered = 0;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    // Developer keys during a run: 1 sword, 2 shield, 3 rampage, 4 mana crystal.
    void Update() override;

    void Reset();
    void StartClicked();
    bool Jump();
    void Slide();
    void DownQuick();
    void DoubleJump();
    bool MoveLeft();
    bool MoveRight();
    void EndSlide();
    float Fall(float dt);
    void EndFall();
    glm::vec3 FindFloorPoint();
    glm::vec3 NewLanePosition() const;
    glm::vec3 CharStagePosition() const;
    void PlaceInTile(PathTile* tile);
    void ResetCameraFOV();
    void RunSoundStart();
    void RunSoundStop();
    bool IsJumping() const { return Jumping; }
    bool isSliding() const { return Sliding; }
    bool IsDead() const { return Mode == CharacterMode::Dead; }
    void DrinkPotionAnim();
    void UnDrinkPotionAnim();
    void SetTempJumpSpeed(float jv) { tempJumpSp = jv; }

    // Intents: the choice of this step's intention and its use.
    InputIntention GetIntent();
    void ProcessIntent();
    void SetTriggerIntent(InputIntention intent);
    void ResetTriggerIntent() { TriggerIntent = InputIntention::None; }

    // Score.
    void AddDistanceScore(float distance);
    void AddDestructionScore(int baseScore);
    void AddLoot(int amount);
    void AddLootScore(int lootAmount);
    void AddScoreMultiplier(int multi);
    float ScaledMultiplierDecayTime() const;
    void CheckLootScoreDistAchievements();
    float MultiplierDecay = 0.0f;
    float MultiplierDecayTime = 20.0f;
    int RampageMultiplier = 1;
    bool HighScoreBeaten = false, BestDistanceBeaten = false;
    int myhighscore = 0, mybestdistance = 0;
    int LastRunScore = 0, LastRunLoot = 0, LastRunDistance = 0, LastRunBoost = 0;
    void PopulateLastRun();
    // The end of a run: the loot booster's bonus, the records, the day's first run; saved.
    void ProcessEndGame();

    // Powers as the hazards ask for them.
    bool LightningCharged = false;
    float SwordSwinging = 0.0f;
    float SwordSwingEffectTimer = 0.5f;
    bool HasSword() const { return SwordBlocks > 0; }
    bool HasShield() const { return ShieldBlocks > 0; }
    bool IsRampaging() const { return Rampaging; }
    void HitSword();
    void HitShield();
    void HitLightning();
    void HitRampage();
    void HitMana();
    void PlayCoinBurst();
    static inline bool DeveloperKeys = false;  // keys 1-4 hand out sword, shield, rampage, mana
    // A sword or shield pick-up (or the equip-o-matic) hands over swings or blocks.
    void GetSword(int blocks);
    void GetShield(int blocks);
    void ShowSword();
    void ShowShield();
    void HideSword();
    void HideShield();
    void DropSword() { DropHeld(MySword); }
    void DropShield() { DropHeld(MyShield); }
    std::vector<std::string> SwordPrefabs, ShieldPrefabs;  // templates by look level
    glm::vec3 SwordPositionOffset{0.0f}, SwordRotationOffset{0.0f};
    glm::vec3 ShieldPostionOffset{0.0f}, ShieldRotationOffset{0.0f};
    std::string SwordCoinBurst;  // template
    ObjectHandle MySword, MyShield;  // the held sword (or turkey leg) and shield
    ObjectHandle droppedsword, droppedshield;

    // Rampage: a turkey leg to gnaw, everything smashed, the multiplier multiplied.
    void StartRampage();
    void StopRampage();
    std::string TurkeyLegPrefab, TurkeyDebris, RampageTestPrefab;  // templates
    ObjectHandle turkey, RampageViz;
    float RampageTimer = 0.0f;
    float RampageWarningTime = 2.0f;
    Handle<AudioSource> RampageLoopSound;

    // Mana madness: four crystals, then the knight runs faster and dodges by itself.
    void CollectMana();
    void StartManaMadness();
    void StopManaMadness();
    int ManaReq = 4;
    float ManaTimer = 0.0f;
    float ManaWarningTime = 3.0f;
    std::string ManaMadTestPrefab;  // template
    ObjectHandle ManaViz;
    Handle<AudioSource> ManaLoopSound;
    bool InsaneSpeedActivated = false;
    float InsaneSpeedMaxTime = 0.0f;

    // Potion companions.
    GameObject* SpawnFirePotion();
    GameObject* SpawnThunderclap();
    void HideFireball();
    void DespawnThunderclap();
    void ClearPotions();
    void ClearAllPotions();
    std::string FireballPotion;  // template
    ObjectHandle fireball;

    void StopEffects(bool stopVoice);
    void SlidePhrase();
    void ResetForTutorialEnd();

    // Death: the knight stops and the run ends unless a resurrection is pending.
    void Die(GameObject* hitObject);
    void Alive();
    bool ResurrectionPending() const;
    bool Resurrect();
    void PlayImpactDeathSound();
    // The voice line of an impact death in `skin`.
    static std::string ImpactDeathLine(SkinTypes skin, RandomGenerator& random);
    void SetVisible(bool visible);  // every renderer under the knight
    float deadtimer = 0.0f;
    bool ManaMadUponRez = false;
    std::string RezEffect, RezCameraEffect;  // templates
    Handle<CharacterCollision> MyCollision;

    // Set-up of the knight's parts: bones, animation layers, trigger objects, the swing trail.
    void BuildCharacter();
    void SetupAnimations();
    void CreateTriggers();
    void CreateSwordSwing();
    void MeatSoundSetup();
    // The run snapshot: written at any moment of a run; loaded before the path is rebuilt and
    // applied after it.
    CharacterStorage SaveCharacterData() const;
    void LoadSavedCharacter(const CharacterStorage& store);
    void ApplySaveData(const CharacterStorage& store);
    ObjectHandle SwordBone, ShieldBone, CenterPoint, Spine1Transform, RClavicleTransform, LClavicleTransform,
        HeadTransform, Spine0Transform;
    std::string CharacterTrigger, RagdollTrigger, SwordSwingEffect;  // templates
    ObjectHandle MyTrigger, MyRagTrig, MySwing;
    Handle<RagdollAfterEffects> RagDollBase;
    std::vector<std::string> Chompsounds;
    std::vector<std::string> FallShoutSounds;
    std::string LavaDeathEffect;  // template
    // The shout of a knight falling into a pit: once per run.
    void FallShout();

    // The start-of-run voice line; exposed for tests of its no-repeat rule.
    std::string ChooseStartLine();
    int RandomVOValue();

    PathNetwork* Path() const;
    AnimationComponent* Animation() const;
    const KnightStep LatestStep() const;

private:
    void MoveForward();
    void ArriveAtPathTile();
    void ShiftLanes();
    void HandleTurns();
    void TeleportForTurn(PathTile& tile);
    void ResetTurnFlags();
    void ResurrectionWait();
    void DecayMultiplier();
    void SwordTrailStep();
    void ShowTurkey();
    void ThrowTurkey();
    void RampageStep();
    void ChompStep();
    void ManaStep();
    void InsaneSpeedStep();
    GameObject* MakeHeld(const std::string& model, GameObject* bone, glm::vec3 position, glm::vec3 rotation);
    GameObject* MakePowerVisual(const std::string& model, glm::vec3 localPosition);
    void PlayPowerWarning(GameObject* visual, const char* pulseClip);
    void PlayPowerParticles(GameObject* visual);
    void DropHeld(ObjectHandle& held);
    void SetScoreFloat(float value);
    void ResurrectionPause();
    void CheckFalling();
    void HoldBehavior();
    float GetJumpSpeed();
    CameraComponent* RunCamera() const;
    void PlayClip(const std::string& name);
    void PlayClipIfIdle(const std::string& name);
    void CrossFadeClip(const std::string& name, float seconds);
    bool IsClipPlaying(const std::string& name) const;

    bool Sliding = false;
    float slideTimer = 0.0f;
    float tempJumpSp = -17.0f;
    float GravityFactor = 1.0f;
    float TimeSinceLeavingGround = 0.0f;
    float CameraStartFOV = 60.0f;
    float chompcool = 0.0f;
    float chompgap = 0.75f;
    ObjectHandle mythunder;
};

}  // namespace brv
