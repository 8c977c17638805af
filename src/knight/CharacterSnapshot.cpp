// The knight's side of the run snapshot: what it writes, what it takes back before the path is
// rebuilt, and what it re-applies once the tiles are there again.
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "knight/CharacterStorage.h"
#include "knight/GameCamera.h"

#include "core/Log.h"
#include "core/Rotation.h"
#include "dungeon/PathMaster.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "progression/PotionCompanions.h"
#include "progression/PotionManager.h"
#include "progression/SkinManager.h"
#include "progression/TrinketManager.h"
#include "run/GameMaster.h"
#include "services/EventDispatcher.h"
#include "ui/RunDisplay.h"

#include <algorithm>

namespace brv {
namespace {

// Gives the run camera's own behaviour component, where Character::RunCamera gives the rendering
// one. Null when the camera object or the component is absent.
GameCamera* RunCameraOf(const Character& knight) {
    GameObject* camera = knight.GameCamera.Get();
    return camera ? camera->GetComponent<brv::GameCamera>() : nullptr;
}

}  // namespace

// Copies the state into a fresh record and leaves the knight untouched. Parts that hang on other
// objects (cameras, stage, managers, companions) are copied only when those exist; otherwise the
// record keeps its defaults, and LoadSavedCharacter cannot tell such a default from a saved value,
// except for the stage's local position.
CharacterStorage Character::SaveCharacterData() const {
    CharacterStorage s;
    const Transform& t = Object().transform;
    // The knight's own placement is kept relative to its parent and must go back through the local
    // setters; the game camera's further down is in world space.
    s.position = t.LocalPosition();
    s.rotation = t.LocalEulerAngles();
    s.scale = t.LocalScale();
    s.Mode = Mode;
    s.chompcool = chompcool;
    s.SwordSwinging = SwordSwinging;
    s.CurrentRunSpeed = CurrentRunSpeed;
    s.ShiftSpeedFactor = ShiftSpeedFactor;
    s.HeightAboveGround = HeightAboveGround;
    s.slideTimer = slideTimer;
    s.Sliding = Sliding;
    s.CurrentLane = CurrentLane;
    s.NewLane = NewLane;
    s.isChangingLanes = isChangingLanes;
    s.allowTurns = allowTurns;
    s.allowLTurn = allowLTurn;
    s.allowRTurn = allowRTurn;
    s.Falling = Falling;
    s.VerticalSpeed = VerticalSpeed;
    s.tempJumpSp = tempJumpSp;
    s.Jumping = Jumping;
    s.TimeSinceLeavingGround = TimeSinceLeavingGround;
    if (const GameObject* focus = CameraFocus.Get()) s.CameraFocusPosition = focus->transform.LocalPosition();
    if (const GameObject* follow = CameraFollow.Get()) s.CameraFollowPosition = follow->transform.LocalPosition();
    s.PrevPosition = PrevPosition;
    s.PrevStagePosition = PrevStagePosition;
    s.lootCollected = lootCollected;
    s.distanceTraveled = distanceTraveled;
    s.RezTimer = RezTimer;
    s.deadtimer = deadtimer;
    s.Score = Score;
    // Kept beside the whole-number Score because further gains are added to this one, fraction
    // included.
    s.ScoreFloat = ScoreFloat;
    s.ScoreMultiplier = ScoreMultiplier;
    s.MaximumScoreMultiplier = MaximumScoreMultiplier;
    s.MultiplierDecay = MultiplierDecay;
    s.MultiplierDecayTime = MultiplierDecayTime;
    s.CrittersKilled = CrittersKilled;
    s.ObstaclesSmashed = ObstaclesSmashed;
    s.Rampaging = Rampaging;
    s.RampageTimer = RampageTimer;
    s.RampageMultiplier = RampageMultiplier;
    s.ShieldBlocks = ShieldBlocks;
    s.SwordBlocks = SwordBlocks;
    s.ManaMad = ManaMad;
    s.ManaCount = ManaCount;
    s.ManaTimer = ManaTimer;
    s.endManaMad = endManaMad;
    s.ManaMadCount = ManaMadCount;
    s.chompgap = chompgap;
    s.autoAvoid = autoAvoid;
    s.TriggerIntent = TriggerIntent;
    s.intentTimer = intentTimer;
    s.Fallen = Fallen;
    s.InsaneSpeedActivated = InsaneSpeedActivated;
    s.AchievementsThisRun = AchievementsThisRun;
    // The knight holds the kinds as plain integers, the record as the enum; LoadSavedCharacter
    // casts them back.
    for (int32_t kind : CollectablesThisRun) s.CollectablesThisRun.push_back(CollectibleType(kind));
    if (const GameObject* camera = GameCamera.Get()) {
        s.GameCameraPosition = camera->transform.Position();
        s.GameCameraRotation = camera->transform.Rotation();
    }
    if (const GameMaster* gm = GameMaster::SharedInstance) s.GameMasterMode = gm->CurrentGameMode;
    // Tiles are kept by id, since a pointer would mean nothing once the path has been rebuilt.
    // ApplySaveData looks the ids up again.
    s.NextTileID = nextTile ? nextTile->Spec.UniqueID : CharacterStorage::NoTile;
    s.CurrentTileID = currentTile ? currentTile->Spec.UniqueID : CharacterStorage::NoTile;
    if (const GameObject* stage = CharacterStage.Get()) {
        s.CharacterStagePosition = stage->transform.Position();
        s.CharacterStageLocalPosition = stage->transform.LocalPosition();
        // Tells LoadSavedCharacter that the local position was really taken and is not just the
        // zero default.
        s.HasStageLocalPosition = true;
    }
    if (const SkinManager* skins = SkinManager::SharedInstance) s.CurrentSkin = skins->CurrentSkin;
    if (const PotionManager* potions = PotionManager::SharedInstance) {
        s.EquippedPotions = potions->EquippedPotions;
        s.TrinketEquippedPotions = potions->TrinketEquippedPotions;
    }
    if (const GameObject* f = fireball.Get())
        if (const auto* potion = f->GetComponent<brv::FireballPotion>()) {
            // The type needs its namespace here, because the knight's string member FireballPotion
            // hides the name inside the class.
            s.NumberOfFireballs = potion->charges;
            s.FireballTimer = potion->FireballTimer;
        }
    if (const GameObject* thunder = mythunder.Get())
        if (const auto* clap = thunder->GetComponent<Thunderclap>()) s.LightningTimer = clap->ChargeTimer;
    if (const TrinketManager* trinkets = TrinketManager::SharedInstance) {
        // The trinkets' state comes as one value and is spread over three fields; loading puts
        // them together again in the same order.
        const TrinketManager::RunState run = trinkets->GetRunState();
        s.MonkeyPawFirstRez = run.MonkeyPawFirstRez;
        s.MonkeyPawSecondRez = run.MonkeyPawSecondRez;
        s.PouchOPotion_PotionsUsed = run.PotionsUsed;
    }
    s.deathType = deathType;
    s.DiedDuringMana = DiedDuringMana;
    s.ManaMadUponRez = ManaMadUponRez;
    s.TilesEntered = TilesEntered;
    s.GravityFactor = GravityFactor;
    s.LightningCharged = LightningCharged;
    s.ManaSpeedFactor = ManaSpeedFactor;
    s.RampageSpeedFactor = RampageSpeedFactor;
    return s;
}

// First half of the restore: plain state, potions, trinkets, skin, companions and camera. Nothing
// here needs a tile. The tile pointers, the shield, sword and power visuals and the slide effect
// wait for ApplySaveData, which reads the members set here.
void Character::LoadSavedCharacter(const CharacterStorage& s) {
    Transform& t = GetTransform();
    t.SetLocalPosition(s.position);
    t.SetLocalEulerAngles(s.rotation);
    t.SetLocalScale(s.scale);
    Mode = s.Mode;
    chompcool = s.chompcool;
    SwordSwinging = s.SwordSwinging;
    CurrentRunSpeed = s.CurrentRunSpeed;
    // This factor, like MultiplierDecayTime, ManaSpeedFactor and RampageSpeedFactor below, was
    // also read by Configure; the saved value replaces the one from the scene data.
    ShiftSpeedFactor = s.ShiftSpeedFactor;
    HeightAboveGround = s.HeightAboveGround;
    slideTimer = s.slideTimer;
    Sliding = s.Sliding;
    CurrentLane = s.CurrentLane;
    NewLane = s.NewLane;
    isChangingLanes = s.isChangingLanes;
    allowTurns = s.allowTurns;
    allowLTurn = s.allowLTurn;
    allowRTurn = s.allowRTurn;
    Falling = s.Falling;
    VerticalSpeed = s.VerticalSpeed;
    tempJumpSp = s.tempJumpSp;
    Jumping = s.Jumping;
    TimeSinceLeavingGround = s.TimeSinceLeavingGround;
    if (GameObject* focus = CameraFocus.Get()) focus->transform.SetLocalPosition(s.CameraFocusPosition);
    if (GameObject* follow = CameraFollow.Get()) follow->transform.SetLocalPosition(s.CameraFollowPosition);
    PrevPosition = s.PrevPosition;
    PrevStagePosition = s.PrevStagePosition;
    lootCollected = s.lootCollected;
    distanceTraveled = s.distanceTraveled;
    RezTimer = s.RezTimer;
    deadtimer = s.deadtimer;
    // Both scores are assigned directly, not through SetScoreFloat, so they come back exactly as
    // the pair that was saved.
    Score = s.Score;
    ScoreFloat = s.ScoreFloat;
    // Set without AddScoreMultiplier, which would apply the potion and rampage factors again,
    // flash the display and zero MultiplierDecay. This way the decay goes on from where it stood.
    ScoreMultiplier = s.ScoreMultiplier;
    MaximumScoreMultiplier = s.MaximumScoreMultiplier;
    MultiplierDecay = s.MultiplierDecay;
    MultiplierDecayTime = s.MultiplierDecayTime;
    CrittersKilled = s.CrittersKilled;
    ObstaclesSmashed = s.ObstaclesSmashed;
    Rampaging = s.Rampaging;
    RampageTimer = s.RampageTimer;
    RampageMultiplier = s.RampageMultiplier;
    ShieldBlocks = s.ShieldBlocks;
    SwordBlocks = s.SwordBlocks;
    ManaMad = s.ManaMad;
    ManaCount = s.ManaCount;
    ManaTimer = s.ManaTimer;
    endManaMad = s.endManaMad;
    ManaMadCount = s.ManaMadCount;
    chompgap = s.chompgap;
    autoAvoid = s.autoAvoid;
    TriggerIntent = s.TriggerIntent;
    intentTimer = s.intentTimer;
    Fallen = s.Fallen;
    deathType = s.deathType;
    DiedDuringMana = s.DiedDuringMana;
    ManaMadUponRez = s.ManaMadUponRez;
    TilesEntered = s.TilesEntered;
    GravityFactor = s.GravityFactor;
    ManaSpeedFactor = s.ManaSpeedFactor;
    RampageSpeedFactor = s.RampageSpeedFactor;
    // The local placement when it was kept: through the world position it would come back a bit off.
    if (GameObject* stage = CharacterStage.Get()) {
        if (s.HasStageLocalPosition) stage->transform.SetLocalPosition(s.CharacterStageLocalPosition);
        else stage->transform.SetPosition(s.CharacterStagePosition);
    }
    InsaneSpeedActivated = s.InsaneSpeedActivated;
    AchievementsThisRun = s.AchievementsThisRun;
    // The loop below appends, so kinds left from an earlier run would otherwise stay in the list.
    CollectablesThisRun.clear();
    for (CollectibleType kind : s.CollectablesThisRun) CollectablesThisRun.push_back(int32_t(kind));

    PotionManager* potions = PotionManager::SharedInstance;
    // The pouch's count is worked out from the potions it equipped, so those come first.
    if (potions) {
        // Only the positions both lists share are copied, and the manager's list keeps its length:
        // with 3 saved flags and 5 in the manager, the last two stay as they are.
        const size_t n = std::min(s.TrinketEquippedPotions.size(), potions->TrinketEquippedPotions.size());
        for (size_t i = 0; i < n; ++i) potions->TrinketEquippedPotions[i] = s.TrinketEquippedPotions[i];
    }
    if (TrinketManager* trinkets = TrinketManager::SharedInstance)
        trinkets->SetRunState({s.MonkeyPawFirstRez, s.MonkeyPawSecondRez, s.PouchOPotion_PotionsUsed});
    if (SkinManager* skins = SkinManager::SharedInstance) skins->EquipSkin(s.CurrentSkin);
    if (potions) {
        // An index past either list names no potion.
        const size_t n = std::min(s.EquippedPotions.size(), potions->EquippedPotions.size());
        // Written after the skin is equipped, so the saved flags have the last word should
        // equipping have touched them.
        for (size_t i = 0; i < n; ++i) potions->EquippedPotions[i] = s.EquippedPotions[i];
    }
    // The companions of the run left, as they stood.
    HideFireball();
    // Both companions are removed before either is spawned again, so one from the run just left
    // does not linger beside its successor.
    DespawnThunderclap();
    // Spawning may yield nothing; the saved charges and timer are then dropped. When it does yield
    // a potion, they replace whatever it started with.
    if (GameObject* f = SpawnFirePotion())
        if (auto* potion = f->GetComponent<brv::FireballPotion>()) {
            potion->charges = s.NumberOfFireballs;
            potion->FireballTimer = s.FireballTimer;
        }
    if (GameObject* thunder = SpawnThunderclap())
        if (auto* clap = thunder->GetComponent<Thunderclap>()) clap->ChargeTimer = s.LightningTimer;
    // Comes after the thunderclap has been removed and spawned, so the saved flag stands whatever
    // those calls did to it.
    LightningCharged = s.LightningCharged;
    // The namespace is needed because the member GameCamera, a handle to an object, hides the
    // class of that name.
    if (brv::GameCamera* camera = RunCameraOf(*this)) {
        // The reset goes first; run after the two setters, it could undo the saved placement.
        camera->ResetForSaveGame();
        camera->GetTransform().SetPosition(s.GameCameraPosition);
        camera->GetTransform().SetRotation(s.GameCameraRotation);
    }
    if (GameMaster* gm = GameMaster::SharedInstance) gm->CurrentGameMode = s.GameMasterMode;
}

// Second half of the restore, for when the tiles exist. From the record it takes only the two tile
// ids; blocks, powers, slide and jump are read from the knight, so LoadSavedCharacter must have
// run before.
void Character::ApplySaveData(const CharacterStorage& s) {
    if (CharacterCollision* collision = MyCollision.Get())
        if (GameObject* viz = CharacterVisualization.Get()) {
            // Taken from the visualization's world position, which is right only once the knight
            // and its stage have been put back. Clearing the flag marks the position as usable.
            collision->LastGoodPosition = viz->transform.Position();
            collision->NoLastGoodPosition = false;
        }
    // One update ahead of the tile lookups, so they see the path as it leaves it.
    if (GameMaster* gm = GameMaster::SharedInstance) gm->Update();
    PathMaster* path = PathMaster::SharedInstance;
    // −1 is no tile; so is an id that names none (older snapshots wrote 0 for no tile).
    auto tileOf = [path](int32_t id) -> PathTile* {
        // Without a path, too, the result is null, and a null tile is saved as NoTile again.
        return path && id != CharacterStorage::NoTile ? path->GetTileByID(id) : nullptr;
    };
    currentTile = tileOf(s.CurrentTileID);
    nextTile = tileOf(s.NextTileID);
    if (CrystalIndiators* crystals = CrystalIndiators::SharedInstance) crystals->Reset();
    // Shield and sword are both hidden first, so one shown earlier does not stay when the restored
    // block count is zero.
    HideShield();
    HideSword();
    if (ShieldBlocks > 0) ShowShield();
    // A rampage goes before the sword: with Rampaging set and SwordBlocks at 2, ShowTurkey runs
    // and the sword stays hidden. The visual is made only if there is none, so a second one is
    // never laid over it.
    if (Rampaging) {
        if (!RampageViz) RampageViz = MakePowerVisual(RampageTestPrefab, {0.0f, 1.0f, 0.0f});
        ShowTurkey();
    } else if (SwordBlocks > 0) {
        ShowSword();
    }
    // Tested apart from the rampage, since both powers can be on at once.
    if (ManaMad && !ManaViz) ManaViz = MakePowerVisual(ManaMadTestPrefab, glm::vec3(0.0f));
    // Loading only set the Sliding flag; the listeners, the collision and the animation still have
    // to be told, as they would not learn of the slide otherwise.
    if (Sliding) {
        EventDispatcher::OnSlideStart();
        if (CharacterCollision* collision = MyCollision.Get()) collision->OnSlide();
        if (AnimationComponent* anim = Animation()) anim->Play("slide_loop");
        // Feathers for the chicken suit, sparks for any other skin and also when there is no skin
        // manager. Either may be missing, hence the test below.
        GameObject* effect = SkinManager::SharedInstance && SkinManager::SharedInstance->CurrentSkin == SkinTypes::ChickenSuit
                                 ? Feathers.Get()
                                 : Sparks.Get();
        if (effect)
            if (auto* particles = effect->GetComponent<ParticleEmitter>()) particles->Play();
    } else if (AnimationComponent* anim = Animation()) {
        // Reached only when not sliding, so a slide wins over a jump; a knight doing neither gets
        // the run clip.
        anim->Play(Jumping ? "jump" : "run");
    }
}

}  // namespace brv
