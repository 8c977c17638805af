// The knight's physics step and its moves: forward along the tiles, lane shifts, turns,
// gravity and landing, jumps and slides.
#include "core/MathUtils.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "dungeon/PathNetwork.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "services/AccessOptions.h"
#include "knight/CharacterCollision.h"
#include "knight/InputManager.h"
#include "knight/KnightLinks.h"
#include "knight/RagdollAfterEffects.h"
#include "progression/Loadout.h"
#include "rig/Biped.h"
#include "services/AudioManager.h"
#include "services/EventDispatcher.h"

namespace brv {
namespace {
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

PathNetwork* Character::Path() const { return PathNetwork::SharedInstance; }

// Lane values 0, 1 and 2 become -1, 0 and 1 lane widths, so a LaneWidth of 2 gives x offsets of
// -2, 0 and 2. They are used as the stage's local position.
glm::vec3 Character::NewLanePosition() const { return {LaneWidth * float(int(NewLane) - 1), 0.0f, 0.0f}; }

glm::vec3 Character::CharStagePosition() const {
    GameObject* stage = CharacterStage.Get();
    return stage ? stage->transform.Position() : GetTransform().Position();
}

// Spans the last forward move: MoveForward stores the earlier position just before it moves the
// knight. HandleTurns hands this to the tile to judge whether a turn is possible yet.
const KnightStep Character::LatestStep() const { return {LaneWidth, PrevStagePosition, CharStagePosition()}; }

void Character::FixedUpdate() {
    const float dt = GetScene().Time().DeltaTime();
    if (GameObject* shadow = ShadowBlob.Get()) {
        shadow->transform.SetPosition(FindFloorPoint() + glm::vec3(0.0f, 0.04f, 0.0f));
        shadow->transform.SetEulerAngles({0.0f, 180.0f, 0.0f});
    }
    switch (Mode) {
        case CharacterMode::Hold: HoldBehavior(); return;
        case CharacterMode::Dead: {
            if (GameObject* shadow = ShadowBlob.Get())
                if (auto* r = shadow->GetComponent<MeshRenderer>()) r->visible = false;
            ResurrectionWait();
            if (IsClipPlaying("jelly_death"))
                if (GameObject* viz = CharacterVisualization.Get()) viz->transform.Rotate({0.0f, 0.2f, 0.0f});
            return;
        }
        case CharacterMode::Run: break;
    }
    // Reduced motion keeps the view still: no widening as the knight gets going.
    if (CameraComponent* camera = RunCamera();
        camera && camera->fieldOfView < CameraFOVWhileRunning && !AccessOptions::Current().ReducedMotion)
        camera->fieldOfView += 0.1f;
    SwordTrailStep();
    DecayMultiplier();
    ResurrectionPause();
    if (RezTimer < 0.001f) MoveForward();
    if (Mode != CharacterMode::Run) return;  // the step ended in a death
    InsaneSpeedStep();
    if (GameObject* viz = CharacterVisualization.Get(); viz && viz->transform.Position().y < -11.0f)
        if (RagdollAfterEffects* rag = RagDollBase.Get()) rag->EnableCollider();
    intentTimer -= dt;
    if (intentTimer <= 0.0f) TriggerIntent = InputIntention::None;
    if (isChangingLanes) ShiftLanes();
    // ShiftLanes may have finished in this very step, in which case a waiting intent is taken up
    // without losing a step. Outside AgileMode intents also wait until the knight is on the
    // ground.
    if (!isChangingLanes && (AgileMode || (!Jumping && !Falling))) ProcessIntent();
    if (Rampaging) RampageStep();
    if (ManaMad || DebugForceManaMad) ManaStep();
    CheckFalling();
    if (slideTimer > 0.0f) {
        slideTimer -= dt;
        if (slideTimer <= 0.0f) EndSlide();
    }
    if (Sliding || Jumping || Falling) {
        RunSoundStop();
    } else {
        // Below full speed the cross-fade that MoveForward began is left to bring the clip in.
        if (CurrentRunSpeed >= RunSpeed) PlayClipIfIdle("run");
        // The stride keeps pace with the ground the knight covers, powers' speed included.
        const float speedFactor = ManaMad ? ManaSpeedFactor : (Rampaging ? RampageSpeedFactor : 1.0f);
        if (AnimationComponent* anim = Animation())
            anim->SetSpeed("run", CurrentRunSpeed * speedFactor / RunSpeed * 1.65f);
        RunSoundStart();
    }
    ChompStep();
}

void Character::PlayClipIfIdle(const std::string& name) {
    // Starting a looping clip again every step would hold it on its first frame.
    if (!IsClipPlaying(name)) PlayClip(name);
}

// Moves the knight along its facing and keeps two tile handles up to date: currentTile is the one
// it is on, nextTile the one it heads for. On a turn tile both are the same until HandleTurns
// picks a branch, or until the knight has gone too far past the centre.
void Character::MoveForward() {
    const float dt = GetScene().Time().DeltaTime();
    PathNetwork* path = Path();
    if (!nextTile && path) nextTile = path->GetForwardPathTile(path->RootPathTile());
    if (CurrentRunSpeed < RunSpeed) {
        if (MathUtils::RoundToEven(CurrentRunSpeed) == 0) CrossFadeClip("run", 0.5f);
        CurrentRunSpeed = std::min(RunSpeed, CurrentRunSpeed + Acceleration * dt);
    }
    // The two powers do not multiply: a madness during a rampage uses the mana factor alone.
    // Jumping replaces the run speed but keeps the factor.
    const float speedFactor = ManaMad ? ManaSpeedFactor : (Rampaging ? RampageSpeedFactor : 1.0f);
    const float step = (Jumping ? JumpForwardSpeed : CurrentRunSpeed) * dt * speedFactor;
    PrevPosition = GetTransform().Position();
    PrevStagePosition = CharStagePosition();
    GetTransform().SetPosition(PrevPosition + GetTransform().Forward() * step);
    distanceTraveled += step;
    AddDistanceScore(step);

    PathTile* current = currentTile.Get();
    PathTile* next = nextTile.Get();
    // The tiles are the same when a turn tile was entered and no turn has been made. More than 10
    // units from its centre the forward tile is taken instead; where there is none the knight dies
    // below.
    if (current && next == current && FlatDistance(GetTransform().Position(), current->Position()) > 10.0f) {
        nextTile = path ? path->GetForwardPathTile(current) : nullptr;
        next = nextTile.Get();
    }
    if (!next) {
        Die(nullptr);
        return;
    }
    const float d = FlatDistance(GetTransform().Position(), next->Position());
    if (d < 20.0f && KnightLinks::TutorialMode()) KnightLinks::TutorialApproachingTile(next);
    if (d < 10.0f && current != next) {
        // Has to come before currentTile changes, because it passes the tile being left to the
        // path's cleanup and reads nextTile as the one being entered. Without a current tile there
        // is nothing to leave, and the path is not extended.
        if (current) ArriveAtPathTile();
        currentTile = nextTile;
        current = next;
        ++TilesEntered;
        allowLTurn = allowRTurn = false;
        // Tiles outside these cases need no choice, so nextTile moves on at once. The turn cases
        // leave it on the tile just entered, which is how the check above recognizes an open turn.
        switch (current->TileClass) {
            case TileClassification::TJunction: allowLTurn = allowRTurn = true; break;
            case TileClassification::LTurn:
            case TileClassification::LeftT: allowLTurn = true; break;
            case TileClassification::RTurn:
            case TileClassification::RightT: allowRTurn = true; break;
            default: nextTile = path ? path->GetForwardPathTile(current) : nullptr; break;
        }
        allowTurns = allowLTurn || allowRTurn;
    }
    if (PathTile* tile = currentTile.Get()) {
        const GeneralTileClassification g = tile->GeneralClass();
        if (g == GeneralTileClassification::Turn || g == GeneralTileClassification::SpecialTurn) HandleTurns();
    }
}

void Character::ArriveAtPathTile() {
    CheckLootScoreDistAchievements();
    PathNetwork* path = Path();
    if (path) {
        path->ExtendPath();
        path->CleanupPath(currentTile.Get());
    }
    PathTile* entering = nextTile.Get();
    // endManaMad is set by ManaStep when the time is up; the madness itself goes on until a
    // straight tile is entered. StopManaMadness clears a count of 4, so the line after it drops
    // any other number of crystals too.
    if (endManaMad && entering && entering->TileClass == TileClassification::Straight) {
        StopManaMadness();
        ManaCount = 0;
    }
}

void Character::ShiftLanes() {
    const float dt = GetScene().Time().DeltaTime();
    GameObject* stage = CharacterStage.Get();
    if (!stage) return;
    const float factor = (AgileMode && !ManaMad) ? ShiftSpeedFactor * AgileLaneShiftFactor : ShiftSpeedFactor;
    const glm::vec3 before = stage->transform.LocalPosition();
    // MoveLeft and MoveRight change the lane by one, so this is -1 or 1. The shift also scales
    // with CurrentRunSpeed: at a factor of 0.5, a speed of 20 and a step of 0.02 seconds the stage
    // moves 0.2 units.
    const float direction = float(int(NewLane) - int(CurrentLane));
    stage->transform.Translate(GetTransform().Right() * (dt * factor * CurrentRunSpeed * direction), true);
    const glm::vec3 after = stage->transform.LocalPosition();
    const glm::vec3 target = NewLanePosition();
    // The positions before and after the step are both passed, so that a fast shift is not judged
    // by its end point alone. With autoAvoid a waiting intent ends the shift at once, and the
    // stage jumps to its lane to be free for the next move.
    if (MathUtils::DoesPointGoNearLine(before, after, target, 0.1f) ||
        (autoAvoid && TriggerIntent != InputIntention::None)) {
        stage->transform.SetLocalPosition(target);
        isChangingLanes = false;
        CurrentLane = NewLane;
    }
}

bool Character::MoveLeft() {
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    if (CurrentLane == Lane::Left) return false;
    NewLane = Lane(int(CurrentLane) - 1);
    isChangingLanes = true;
    return true;
}

bool Character::MoveRight() {
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    if (CurrentLane == Lane::Right) return false;
    NewLane = Lane(int(CurrentLane) + 1);
    isChangingLanes = true;
    return true;
}

void Character::HandleTurns() {
    PathTile* tile = currentTile.Get();
    if (!tile || tile->TurnPerformed) return;
    const InputIntention intent = GetIntent();
    if (intent != InputIntention::TurnLeft && intent != InputIntention::TurnRight &&
        intent != InputIntention::TurnRandom)
        return;
    TriggerIntent = InputIntention::None;
    // An early swipe stays pending and turns the knight as soon as the tile accepts it.
    if (!tile->AllowsIntendedTurnAtPosition(int32_t(CurrentLane), intent, LatestStep())) return;
    PathNetwork* path = Path();
    nextTile = path ? (intent == InputIntention::TurnRight ? path->GetRightPathTile(tile) : path->GetLeftPathTile(tile))
                    : nullptr;
    GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    if (PathTile* next = nextTile.Get()) GetTransform().SetRotation(QuatFromEuler(next->VisualizationRotation()));
    TeleportForTurn(*tile);
    ResetTurnFlags();
    tile->TurnPerformed = true;
    if (KnightLinks::TutorialMode()) KnightLinks::TutorialHideSwipeHint();
}

void Character::TeleportForTurn(PathTile& tile) {
    // The height is kept so that a jump or fall carries on through the corner. The lane is set
    // outright, with no shift left to finish, and a LaneTeleport of 5 would be clamped to 2.
    const glm::vec3 p = GetTransform().Position();
    GetTransform().SetPosition({tile.TeleportPosition.x, p.y, tile.TeleportPosition.z});
    NewLane = Lane(glm::clamp(tile.LaneTeleport, 0, 2));
    if (GameObject* stage = CharacterStage.Get()) stage->transform.SetLocalPosition(NewLanePosition());
    isChangingLanes = false;
    CurrentLane = NewLane;
}

void Character::ResetTurnFlags() {
    allowTurns = allowLTurn = allowRTurn = false;
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
}

// VerticalSpeed is positive downwards, and the moon multiplier applies to the descent alone. The
// return value is the signed change in height: a speed of 4 over 0.02 seconds gives -0.08.
float Character::Fall(float dt) {
    Falling = true;
    float a = GravityAccel * GravityFactor * dt;
    if (VerticalSpeed > 0.0f) a *= Loadout::Current().MoonMultiplier();
    VerticalSpeed = std::min(MaxFallSpeed, VerticalSpeed + a);
    GetTransform().Translate({0.0f, -VerticalSpeed * dt, 0.0f}, true);
    return -VerticalSpeed * dt;
}

void Character::EndFall() {
    if (Jumping) AudioManager::Play("jump_landing");
    Jumping = Falling = false;
    VerticalSpeed = 0.0f;
    TimeSinceLeavingGround = 0.0f;
    GravityFactor = 1.0f;
}

// Gravity is applied in every step, also on the ground. Fall sets Falling, and EndFall clears it
// again in the same step if the knight is within FallThresh and moving down, so a running knight
// does not count as falling. A rising one passes through the threshold without landing.
void Character::CheckFalling() {
    const float dt = GetScene().Time().DeltaTime();
    const float h = CharStagePosition().y - FindFloorPoint().y;
    HeightAboveGround = h;
    const float moved = Fall(dt);
    if (h + moved > FallThresh) {
        TimeSinceLeavingGround += dt;
        if (!Jumping && HeightAboveGround > 3.0f) PlayClipIfIdle("jump");
    } else {
        TimeSinceLeavingGround = 0.0f;
        if (VerticalSpeed > 0.0f) EndFall();
    }
    // A negative height means the stage was below the floor when measured, so the knight is lifted
    // by that amount: -0.2 raises it 0.2.
    if (HeightAboveGround < 0.0f) GetTransform().Translate({0.0f, -HeightAboveGround, 0.0f}, true);
}

glm::vec3 Character::FindFloorPoint() {
    PhysicsScene& physics = GetScene().Physics();
    const glm::vec3 stage = CharStagePosition();
    // A limp knight's floor is under its pelvis, wherever the body came to lie.
    glm::vec3 origin = stage + glm::vec3(0.0f, 1.0f, 0.0f);
    if (Mode == CharacterMode::Dead)
        if (CharacterCollision* collision = MyCollision.Get())
            if (Biped* rig = collision->Rig(); rig && rig->isRagdoll() && rig->PelvisBone())
                origin = rig->PelvisBone()->transform.Position() + glm::vec3(0.0f, 0.5f, 0.0f);
    if (auto hit = physics.SphereCast(origin, 0.25f, {0, -1, 0}, 50.0f, FloorCollideLayers)) return hit->point;
    if (Mode == CharacterMode::Dead) return stage;
    // A knight sunk below the floor may find nothing underneath, so the cast is repeated from
    // higher up, 1.3 to 9.7 units above the stage in steps of 0.3. If all fail, the stage itself
    // is returned and CheckFalling sees a height of zero.
    for (int i = 1; i <= 29; ++i) {
        const glm::vec3 from = stage + glm::vec3(0.0f, 1.0f + 0.3f * float(i), 0.0f);
        if (auto hit = physics.SphereCast(from, 0.25f, {0, -1, 0}, 50.0f, FloorCollideLayers)) return hit->point;
    }
    return stage;
}

float Character::GetJumpSpeed() {
    if (std::abs(tempJumpSp - JumpSpeed) > 0.01f) {
        const float v = tempJumpSp;
        tempJumpSp = JumpSpeed;
        return v;
    }
    return JumpSpeed;
}

bool Character::Jump() {
    EndSlide();
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    if (Jumping || Falling) {
        if (!AgileMode || ManaMad) return false;
        DoubleJump();
        return true;
    }
    VerticalSpeed = GetJumpSpeed();
    Jumping = true;
    PlayClip(CosmeticRandom().Range(0, 5) == 0 ? "jump_flip" : "jump");
    AudioManager::Play("jump_takeoff");
    if (KnightLinks::TutorialMode()) KnightLinks::TutorialHideSwipeHint();
    return true;
}

void Character::DoubleJump() {
    if (Loadout::Current().IsTrinketEquipped(TrinketType::MoonRockSlippers)) return;
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    // A second jump gives no new upward speed. It changes gravity, and the change lasts until
    // EndFall sets the factor back to 1.
    GravityFactor = AgileExtendJumpGravityFactor;
}

void Character::DownQuick() {
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    // Dividing here cancels the multiplier that Fall applies on the way down: 4 divided by 0.5 is
    // 8, and 8 times 0.5 is 4 again. Negative speed is upward, so a rise is cut off below.
    GravityFactor = AgileDropQuickGravityFactor / Loadout::Current().MoonMultiplier();
    if (VerticalSpeed < 0.0f) VerticalSpeed = 0.0f;
}

void Character::Slide() {
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    // Leaving early also keeps the camera offsets from being subtracted twice.
    if (Sliding || Falling) return;
    Sliding = true;
    slideTimer = SlideTime;
    if (GameObject* focus = CameraFocus.Get())
        focus->transform.SetLocalPosition(focus->transform.LocalPosition() - (SlideCameraOffset - glm::vec3(0, 0.75f, 0)));
    if (GameObject* follow = CameraFollow.Get())
        follow->transform.SetLocalPosition(follow->transform.LocalPosition() - SlideCameraOffset);
    EventDispatcher::OnSlideStart();
    if (CharacterCollision* collision = MyCollision.Get()) collision->OnSlide();
    if (AnimationComponent* anim = Animation()) {
        anim->Play("slide");
        anim->PlayQueued("slide_loop");
    }
    GameObject* effect = Loadout::Current().CurrentSkin() == SkinTypes::ChickenSuit ? Feathers.Get() : Sparks.Get();
    if (effect)
        if (auto* particles = effect->GetComponent<ParticleEmitter>()) particles->Play();
    AudioManager::Play("slide");
}

// Jump and Reset call this without asking whether a slide is on, so it writes absolute camera
// offsets instead of adding back what Slide took away, and stops both emitters whatever the
// outfit. The finish event goes out even when no slide came before it.
void Character::EndSlide() {
    Sliding = false;
    slideTimer = 0.0f;
    if (GameObject* focus = CameraFocus.Get()) focus->transform.SetLocalPosition(CameraFocusOffset);
    if (GameObject* follow = CameraFollow.Get()) follow->transform.SetLocalPosition(CameraFollowOffset);
    for (GameObject* effect : {Sparks.Get(), Feathers.Get()})
        if (effect)
            if (auto* particles = effect->GetComponent<ParticleEmitter>()) particles->Stop();
    EventDispatcher::OnSlideFinished();
    if (CharacterCollision* collision = MyCollision.Get()) collision->OnEndSlide();
}

}  // namespace brv
