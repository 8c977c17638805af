#include "tutorial/TutorialComponents.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/Widget.h"
#include "knight/CharTrigger.h"
#include "knight/Character.h"
#include "services/AudioManager.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

// ---- TutorialPanel ----

void TutorialPanel::Awake() {
    // Shown only by the tutorial, which activates it as a run begins.
    awake = true;
    Object().SetActive(false);
}

void TutorialPanel::OnEnable() {
    for (const char* name : WebNames)
        if (GameObject* web = Child(name)) web->SetActive(false);
}

GameObject* TutorialPanel::Child(const std::string& name) const { return Object().FindChild(name); }

void TutorialPanel::HideAll() {
    for (GameObject* child : Object().Children()) child->SetActive(false);
}

// ---- SwipeSprite ----

bool SwipeSprite::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Enum("Direction", Direction);
    r.Float("StaticDistanceToMove", StaticDistanceToMove);
    r.Float("stateTime", stateTime);
    r.Float("startSpeed", startSpeed);
    r.Vec3("targetScale", targetScale);
    r.Vec3("normalScale", normalScale);
    r.Float("PauseSeconds", PauseSeconds);
    return r.Ok();
}

void SwipeSprite::Awake() { Reset(); }

void SwipeSprite::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Reset") Reset();
}

void SwipeSprite::Reset() {
    scaleAmount = normalScale - targetScale;
    const float d = StaticDistanceToMove;
    const float dv = 0.75f * d;  // the screen is shorter than it is wide
    switch (Direction) {
        case SwipeDirection::Left: StartPos = {d / 2, 0, 0}, MoveVector = {-d, 0, 0}, DistanceToMove = d; break;
        case SwipeDirection::Right: StartPos = {-d / 2, 0, 0}, MoveVector = {d, 0, 0}, DistanceToMove = d; break;
        case SwipeDirection::Up: StartPos = {0, -dv / 2, 0}, MoveVector = {0, dv, 0}, DistanceToMove = dv; break;
        case SwipeDirection::Down: StartPos = {0, dv / 2, 0}, MoveVector = {0, -dv, 0}, DistanceToMove = dv; break;
    }
    position = StartPos;
    speed = startSpeed;
    State = 1;
    currentStateTime = 0.0f;
    scale = normalScale;
    alpha = 0.0f;
    Apply();
}

void SwipeSprite::Update() { Step(GetScene().Time().DeltaTime()); }

void SwipeSprite::Step(float dt) {
    switch (State) {
        case 1: State = 2; break;
        case 2:
            scale -= speed * 4.0f * dt * scaleAmount;
            alpha = scaleAmount.x > 0.0f ? 1.0f - (scale.x - targetScale.x) / scaleAmount.x : 1.0f;
            if (scale.x < targetScale.x) {
                scale = targetScale;
                State = 3;
            }
            break;
        case 3: {
            position += speed * dt * MoveVector;
            speed += 0.2f;
            const float t = DistanceToMove > 0.0f ? glm::length(position - StartPos) / DistanceToMove : 1.0f;
            alpha = 1.0f - (t + (1.0f - t) / 10.0f);
            scale = scaleAmount * t + glm::vec3(0.75f);
            if (t >= 1.0f) {
                State = 4;
                speed = 1.5f;
                alpha = 0.0f;
                currentStateTime = 0.0f;
            }
            break;
        }
        default:
            currentStateTime += dt;
            if (currentStateTime >= PauseSeconds) {
                Reset();
                return;
            }
            break;
    }
    Apply();
}

void SwipeSprite::Apply() {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (auto* w = Object().GetComponent<Widget>()) {
        w->position = glm::vec2(position);
        w->scale = glm::vec2(scale);
    }
    for (UiSprite* s : Object().GetComponentsInChildren<UiSprite>(true)) s->color = glm::vec4(a);
}

// ---- TutorialPanelFade ----

bool TutorialPanelFade::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("FadeSeconds", FadeSeconds);
    r.Float("ShowSeconds", ShowSeconds);
    return r.Ok();
}

void TutorialPanelFade::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "Reset") {
        elapsed = 0.0f;
        playing = false;
        SetAlpha(0.0f);
    } else if (name == "Play") {
        const bool* forward = std::any_cast<bool>(&arg);
        playing = !forward || *forward;
    }
}

void TutorialPanelFade::Update() {
    if (!playing) return;
    elapsed += GetScene().Time().DeltaTime();
    const float fade = std::max(FadeSeconds, 0.01f);
    const float total = ShowSeconds + 2.0f * fade;
    if (elapsed >= total) {
        playing = false;
        SetAlpha(0.0f);
        Object().SetActive(false);
        return;
    }
    SetAlpha(std::min({1.0f, elapsed / fade, (total - elapsed) / fade}));
}

void TutorialPanelFade::SetAlpha(float a) {
    if (auto* w = Object().GetComponent<Widget>()) w->alpha = std::clamp(a, 0.0f, 1.0f);
}

// ---- SwipeArrow ----

bool SwipeArrow::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("MinDist", MinDist);
    r.Float("FadeInStartDistance", FadeInStartDistance);
    r.Float("MaxOpacity", MaxOpacity);
    r.Color("basecol", basecol);
    r.Float("HiddenOncePassedBy", HiddenOncePassedBy);
    return r.Ok();
}

// Each renderer holds its own material, so fading one arrow leaves the others as they are.
void SwipeArrow::Awake() { FadeDist = FadeInStartDistance - MinDist; }

float SwipeArrow::OpacityAt(float distance) const {
    const float d = distance - MinDist;
    if (FadeDist <= 0.0f) return MaxOpacity;
    return std::clamp(MaxOpacity * (FadeDist - d) / FadeDist, 0.0f, MaxOpacity);
}

float SwipeArrow::OpacityFor(glm::vec3 knight, glm::vec3 forward) const {
    const glm::vec3 ahead = GetTransform().Position() - knight;
    const float along = ahead.x * forward.x + ahead.z * forward.z;
    if (HiddenOncePassedBy >= 0.0f && along < -HiddenOncePassedBy) return 0.0f;
    return OpacityAt(glm::length(ahead));
}

void SwipeArrow::Update() {
    const Character* knight = Character::SharedInstance;
    const GameObject* viz = knight ? knight->CharacterVisualization.Get() : nullptr;
    const glm::vec3 from = viz ? viz->transform.Position() : knight ? knight->GetTransform().Position() : glm::vec3(1e6f);
    mydist = glm::length(GetTransform().Position() - from);
    glm::vec4 c = basecol;
    c.a = knight ? OpacityFor(from, knight->GetTransform().Forward()) : 0.0f;
    for (MeshRenderer* m : Object().GetComponentsInChildren<MeshRenderer>(true)) m->material.color = c;
}

// ---- SwipeArrowDespawner ----

void SwipeArrowDespawner::OnTriggerEnter(Collider& other) {
    if (!other.Object().Carries<CharTrigger>()) return;
    if (TutorialManager* t = TutorialManager::SharedInstance) {
        t->RemoveSwipeArrows();
        t->RemoveArrowDespawner();
    }
}

// ---- TutorialPhraseTrigger ----

bool TutorialPhraseTrigger::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("KnightPhrases", KnightPhrases, "a list of clip names");
    r.Bool("SwordRequired", SwordRequired);
    r.Bool("ShieldRequired", ShieldRequired);
    return r.Ok();
}

void TutorialPhraseTrigger::OnTriggerEnter(Collider& other) {
    if (other.Object().Carries<CharTrigger>()) KnightEntered();
}

bool TutorialPhraseTrigger::KnightEntered() {
    const Character* knight = Character::SharedInstance;
    const bool required = SwordRequired || ShieldRequired;
    const bool held = knight && ((ShieldRequired && knight->HasShield()) || (SwordRequired && knight->HasSword()));
    if (required && !held) return false;
    Log::Info("playing tutorial phrase");
    if (!KnightPhrases.empty()) {
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
        AudioManager::Play(KnightPhrases[size_t(CosmeticRandom().Range(0, int(KnightPhrases.size())))]);
    }
    GetScene().Destroy(&Object());
    return true;
}

// ---- TutorialLaneGlow ----

bool TutorialLaneGlow::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("PulseSeconds", PulseSeconds);
    r.Float("MinAlpha", MinAlpha);
    r.Float("MaxAlpha", MaxAlpha);
    return r.Ok();
}

void TutorialLaneGlow::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Play") elapsed = 0.0f;
}

void TutorialLaneGlow::Update() {
    elapsed += GetScene().Time().DeltaTime();
    const float period = std::max(PulseSeconds, 0.05f);
    const float wave = 0.5f - 0.5f * std::cos(elapsed / period * 6.2831853f);
    const float a = MinAlpha + (MaxAlpha - MinAlpha) * wave;
    for (MeshRenderer* m : Object().GetComponentsInChildren<MeshRenderer>(true)) m->material.color.a = a;
}

}  // namespace brv
