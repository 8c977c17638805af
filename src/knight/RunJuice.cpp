/*
 * Turns run events into camera and time effects, with no say in the run itself. Each Update eases
 * the field of view towards a target taken from the knight's power speed, then runs the slow
 * motion that starts on the frame the knight turns dead. Kick and FlashValue are static, so
 * callers need no component at hand. Takes close together share one flash through liveValueFlash,
 * and each ValueFlash then ages and destroys itself.
 */
#include "knight/RunJuice.h"

#include "core/SmoothDamp.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "services/AccessOptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace brv {
namespace {
// The flash that later takes join while it is young.
ObjectHandle liveValueFlash;
// Seconds. Add pulls the age back to 0.1 at most, so each join leaves at least 0.2 s for the next
// one.
constexpr float kJoinFlashAge = 0.3f;
}  // namespace

bool RunJuice::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("PowerFovKick", PowerFovKick);
    r.Float("FovKickSmoothTime", FovKickSmoothTime);
    r.Float("SlowScale", SlowScale);
    r.Float("SlowSeconds", SlowSeconds);
    r.Float("SlowRecoverSeconds", SlowRecoverSeconds);
    return r.Ok();
}

CameraComponent* RunJuice::RunCameraView() const {
    if (auto* own = Object().GetComponent<CameraComponent>()) return own;
    Character* k = Character::SharedInstance;
    GameObject* camera = k ? k->GameCamera.Get() : nullptr;
    return camera ? camera->GetComponent<CameraComponent>() : nullptr;
}

void RunJuice::Kick(float strength, float seconds) {
    Character* k = Character::SharedInstance;
    GameObject* camera = k ? k->GameCamera.Get() : nullptr;
    auto* view = camera ? camera->GetComponent<CameraComponent>() : nullptr;
    if (!view || Motion() <= 0.0f) return;
    view->Shake(glm::vec3(strength * Motion()), seconds);
}

float RunJuice::Motion() { return AccessOptions::Current().ReducedMotion ? 0.0f : MotionScale; }

// Holds slowScale, then climbs in a straight line to 1. With 0.3, 0.8 and 0.35, t = 0.975 is
// halfway up: 0.3 + 0.7 * 0.5 = 0.65. A recover of zero or less returns before the division.
float RunJuice::SlowMotionScale(float t, float slowScale, float hold, float recover) {
    if (t < 0.0f) return 1.0f;
    if (t < hold) return slowScale;
    if (recover <= 0.0f || t >= hold + recover) return 1.0f;
    return slowScale + (1.0f - slowScale) * (t - hold) / recover;
}

void RunJuice::Update() {
    Scene& scene = GetScene();
    GameTime& time = scene.Time();
    Character* k = Character::SharedInstance;
    const float realDt = time.UnscaledDeltaTime();

    // Faster than the run's own pace (mana madness, a rampage), the view widens a little.
    float target = 0.0f;
    if (k && k->Mode == CharacterMode::Run) {
        const float factor = k->ManaMad ? k->ManaSpeedFactor : (k->Rampaging ? k->RampageSpeedFactor : 1.0f);
        // The full kick is reached at 1.25 times the run's pace; a factor of 1.1 gives 0.4 of it,
        // 3.2 degrees of 8.
        target = PowerFovKick * std::clamp((factor - 1.0f) / 0.25f, 0.0f, 1.0f);
    }
    // Real time keeps the easing at its own pace during slow motion, and the floor keeps the step
    // above zero.
    fovKick = SmoothDamp(fovKick, target * Motion(), fovVelocity, FovKickSmoothTime, 1e3f, std::max(realDt, 1e-4f));
    if (CameraComponent* view = RunCameraView()) view->fieldOfViewKick = fovKick;

    const bool dead = k && k->Mode == CharacterMode::Dead;
    if (dead && !wasDead && DeathSlowMotion && time.TimeScale() > 0.0f) {
        slowClock = 0.0f;
        // The check below compares against this, so a death at any scale other than 1 drops the
        // slow motion at once.
        setScale = 1.0f;
    }
    wasDead = dead;
    if (slowClock < 0.0f) return;
    // A pause (or anything else) that set its own time scale takes over from the slow motion.
    if (std::abs(time.TimeScale() - setScale) > 1e-4f) {
        slowClock = -1.0f;
        return;
    }
    setScale = SlowMotionScale(slowClock, SlowScale, SlowSeconds, SlowRecoverSeconds);
    time.SetTimeScale(setScale);
    slowClock += realDt;
    // Stops only after the scale of 1 has been written, so time is left at full speed.
    if (setScale >= 1.0f) slowClock = -1.0f;
}

void RunJuice::FlashValue(Scene& scene, glm::vec3 at, int value) {
    if (value <= 0) return;
    if (GameObject* live = liveValueFlash.Get())
        if (auto* flash = live->GetComponent<ValueFlash>(); flash && flash->Age < kJoinFlashAge) {
            flash->Add(value);
            return;
        }
    GameObject* o = scene.CreateObject("ValueFlash");
    o->transform.SetPosition(at + glm::vec3(0.0f, 0.9f, 0.0f));
    auto* text = o->AddComponent<WorldText>();
    text->size = 0.55f;
    text->maxDistance = 40.0f;
    text->color = glm::vec4(1.0f, 0.88f, 0.35f, 1.0f);
    auto* flash = o->AddComponent<ValueFlash>();
    flash->Add(value);
    liveValueFlash = o;
}

void ValueFlash::Add(int value) {
    Value += value;
    // A join prolongs the flash without replaying the pop, which ends at 0.08 s.
    Age = std::min(Age, 0.1f);
    if (auto* text = Object().GetComponent<WorldText>()) text->text = "+" + std::to_string(Value);
}

void ValueFlash::Update() {
    const float dt = GetScene().Time().DeltaTime();
    Age += dt;
    GetTransform().Translate(glm::vec3(0.0f, RiseSpeed * dt, 0.0f), true);
    if (auto* text = Object().GetComponent<WorldText>()) {
        const float x = std::clamp(Age / Lifetime, 0.0f, 1.0f);
        // A pop in, a hold, then a fade.
        text->color.a = x < 0.6f ? 1.0f : 1.0f - (x - 0.6f) / 0.4f;
        // Starts at 1.24 times the size and shrinks to 1 within 0.08 s.
        text->size = 0.55f * (Age < 0.08f ? 1.0f + 3.0f * (0.08f - Age) : 1.0f);
    }
    if (Age >= Lifetime) GetScene().Destroy(&Object());
}

}  // namespace brv
