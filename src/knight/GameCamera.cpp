#include "knight/GameCamera.h"

#include "core/Rotation.h"
#include "core/SmoothDamp.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"

#include <nlohmann/json.hpp>

namespace brv {

bool GameCamera::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("FollowSpeed", FollowSpeed);
    r.Float("StartRunDelay", StartRunDelay);
    r.Float("LerpFactor", LerpFactor);
    r.Float("LerpAccel", LerpAccel);
    r.Float("SlerpFactor", SlerpFactor);
    r.Int("Mode", Mode);
    r.Float("SmoothTimeY", SmoothTimeY);
    r.Float("SmoothTimeP", SmoothTimeP);
    r.Float("DeathViewDistance", DeathViewDistance);
    r.Float("DeathViewHeight", DeathViewHeight);
    if (f.contains("StartPosition")) {
        glm::vec3 euler(0.0f);
        r.Vec3("StartPosition", CameraStartPosition);
        r.Vec3("StartRotation", euler);
        CameraStartRotation = QuatFromEuler(euler);
        startCaptured = true;
    }
    r.Require(Mode >= 0 && Mode <= 3, "Mode must be 0 to 3");
    return r.Ok();
}

void GameCamera::Start() {
    if (!startCaptured) {
        CameraStartPosition = GetTransform().Position();
        CameraStartRotation = GetTransform().Rotation();
        startCaptured = true;
    }
    if (!Char) Char = Character::SharedInstance;
    if (Character* c = Char.Get()) {
        if (!ObjectToFollow) ObjectToFollow = c->CameraFollow;
        if (!PointToFocus) PointToFocus = c->CameraFocus;
    }
    Reset();
}

void GameCamera::Reset() {
    GetTransform().SetPosition(CameraStartPosition);
    GetTransform().SetRotation(CameraStartRotation);
    SeekFollowObject = true;
    if (Character* c = Char.Get()) PointToFocus = c->CameraFocus;
    if (GameObject* focus = PointToFocus.Get()) InterpolatedFocusPoint = focus->transform.Position();
    CurrentLerpFactor = 0.0f;
    yvel = 0.0f;
    vel = glm::vec3(0.0f);
    StartIn = StartRunDelay;
    deathViewing = false;
}

// Keeps the camera where it is, unlike Reset, and skips the wait: with StartIn at zero the next
// FixedUpdate goes straight on to turning and moving.
void GameCamera::ResetForSaveGame() {
    SeekFollowObject = true;
    StartIn = 0.0f;
    if (GameObject* focus = PointToFocus.Get()) InterpolatedFocusPoint = focus->transform.Position();
}

// Behind the knight the camera looks at the focus point ahead of it. From anywhere else (the
// staging shot in front of the knight, the moment after a turn) it looks at the knight itself,
// blending over as it comes round: aiming ahead of a knight running past the camera lost it
// from the frame for most of a second.
// The knight's follow and focus points stay on the path's middle; the camera goes most of the
// way to the knight's lane, so a knight in an outer lane stays well inside a narrow, portrait
// view, while the camera keeps clear of the wall's pillars and torches.
glm::vec3 GameCamera::LaneOffset(const Character& knight) const {
    const GameObject* stage = knight.CharacterStage.Get();
    if (!stage) return glm::vec3(0.0f);
    const Transform& root = knight.GetTransform();
    const glm::vec3 right = root.Right();
    constexpr float kShare = 0.6f;
    return right * (kShare * glm::dot(stage->transform.Position() - root.Position(), right));
}

glm::vec3 GameCamera::LookTarget(const Character& knight) const {
    const GameObject* centre = knight.CenterPoint.Get();
    if (!centre) return InterpolatedFocusPoint;
    const glm::vec3 at = centre->transform.Position();
    const glm::vec3 toKnight = at - GetTransform().Position();
    const float distance = glm::length(toKnight);
    if (distance < 1e-4f) return InterpolatedFocusPoint;
    const float behind = glm::clamp(glm::dot(toKnight / distance, knight.GetTransform().Forward()) * 2.0f - 0.6f, 0.0f, 1.0f);
    return glm::mix(at, InterpolatedFocusPoint, behind);
}

// Standing still where the knight died left a ragdoll thrown ahead as a speck on the floor and
// a body on the wall half out of the frame: the camera closes in behind and above whatever it
// looks at, but never drops far below where it stood, so a fall into a pit is watched from above.
void GameCamera::DeathView(const Character& knight, float dt) {
    const GameObject* focus = PointToFocus.Get();
    if (!focus) return;
    Transform& t = GetTransform();
    if (!deathViewing) {
        deathViewing = true;
        deathViewFloor = t.Position().y - 2.5f;
        vel = glm::vec3(0.0f);
    }
    glm::vec3 back = -knight.GetTransform().Forward();
    back.y = 0.0f;
    if (glm::dot(back, back) < 1e-6f) return;
    back = glm::normalize(back);
    glm::vec3 goal = focus->transform.Position() + back * DeathViewDistance + glm::vec3(0.0f, DeathViewHeight, 0.0f);
    goal.y = std::max(goal.y, deathViewFloor);
    t.SetPosition(SmoothDamp(t.Position(), goal, vel, 0.45f, 14.0f, dt));
}

void GameCamera::FixedUpdate() {
    Character* knight = Char.Get();
    if (!knight || knight->Mode == CharacterMode::Hold) return;
    const float dt = GetScene().Time().DeltaTime();
    const glm::vec3 lane = LaneOffset(*knight);
    if (GameObject* focus = PointToFocus.Get()) {
        const glm::vec3 at = focus->transform.Position() + (focus == knight->CameraFocus.Get() ? lane : glm::vec3(0.0f));
        InterpolatedFocusPoint += (at - InterpolatedFocusPoint) * 0.2f;
    }
    StartIn -= dt;
    if (StartIn > 0.0f) return;

    Transform& t = GetTransform();
    const glm::quat r0 = t.Rotation();
    const glm::vec3 looking = LookTarget(*knight) - t.Position();
    if (glm::dot(looking, looking) > 1e-8f) {
        const glm::quat r1 = LookRotation(looking);
        t.SetRotation(glm::slerp(r0, r1, CurrentLerpFactor < LerpFactor ? SlerpFactor : 0.9f));
    }
    if (!SeekFollowObject) {
        if (knight->Mode == CharacterMode::Dead) DeathView(*knight, dt);
        return;
    }
    deathViewing = false;
    GameObject* follow = ObjectToFollow.Get();
    if (!follow) return;
    if (CurrentLerpFactor < LerpFactor) CurrentLerpFactor += dt * LerpAccel;
    const glm::vec3 f = follow->transform.Position() + (follow == knight->CameraFollow.Get() ? lane : glm::vec3(0.0f));
    glm::vec3 p = t.Position();
    switch (Mode) {
        case 0: p = p + (f - p) * glm::clamp(CurrentLerpFactor, 0.0f, 1.0f); break;
        case 1: {
            glm::vec3 d = f - p;
            d.y = 0.0f;
            const float distance = glm::length(d);
            if (distance > 1e-6f) p += d / distance * std::min(distance, FollowSpeed * dt);
            p.y = SmoothDamp(p.y, f.y, yvel, SmoothTimeY, 1e9f, dt);
            break;
        }
        case 2: p = SmoothDamp(p, f, vel, SmoothTimeP, FollowSpeed, dt); break;
        case 3: {
            const float origY = p.y;
            const float maxFollow = knight->ManaMad ? 1e9f : FollowSpeed;
            p = SmoothDamp(p, f, vel, SmoothTimeP, maxFollow, dt);
            p.y = SmoothDamp(origY, f.y, yvel, SmoothTimeY, 1e9f, dt);
            break;
        }
        default: break;
    }
    t.SetPosition(p);
}

}  // namespace brv
