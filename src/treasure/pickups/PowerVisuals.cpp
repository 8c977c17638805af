/*
 * Plays the particles, lights and sounds that accompany the powers. Emitters and lights are looked
 * up by object name at each use, and a missing one is passed over. The coin burst and the sparkles
 * schedule their own destruction in Start, while RampageVis carries its fade from
 * PlayEndVisualization into Update. Several effects take their facing or position from the
 * knight's model or camera and keep their own when there is none.
 */
#include "treasure/pickups/PowerVisuals.h"

#include "core/Rotation.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "progression/Loadout.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
constexpr float kTilt = -15.0f;  // the bursts lean back towards the camera

template <class T>
T* Named(const GameObject& root, const std::string& name) {
    // An unset name means the effect is absent. Otherwise the root itself is tried before its
    // descendants, so an emitter may sit on either.
    if (name.empty()) return nullptr;
    GameObject* o = root.Name() == name ? const_cast<GameObject*>(&root) : root.FindDescendant(name);
    return o ? o->GetComponent<T>() : nullptr;
}

GameObject* KnightModel() {
    Character* knight = Character::SharedInstance;
    return knight ? knight->CharacterVisualization.Get() : nullptr;
}

// The knight model's rotation, leaned back about its own x axis.
void FaceLikeKnight(Transform& t) {
    // Multiplying the tilt on the right applies it in the model's own frame; on the left it would
    // turn about the world's x axis.
    if (GameObject* model = KnightModel()) t.SetRotation(model->transform.Rotation() * AngleAxis(kTilt, {1, 0, 0}));
}

void Play(ParticleEmitter* e) {
    if (e) e->Play();
}
}  // namespace

bool ManaVis::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("MainVisualization", MainVisualization);
    r.String("EndingVisualization", EndingVisualization);
    return r.Ok();
}
ParticleEmitter* ManaVis::Main() const { return Named<ParticleEmitter>(Object(), MainVisualization); }
ParticleEmitter* ManaVis::Ending() const { return Named<ParticleEmitter>(Object(), EndingVisualization); }

void ManaVis::PlayEndVisualization() {
    ParticleEmitter* e = Ending();
    // Repeated calls during the pulse neither restart the emitter nor stack the sound.
    if (!e || e->IsPlaying()) return;
    e->Play();
    AudioManager::Play("mana_madness_pulse");
}

void ManaVis::PlayEndingParticles() {
    // Unlike PlayEndVisualization, this makes no sound and does not check whether the emitter is
    // already playing.
    if (ParticleEmitter* e = Ending()) e->Play();
}

bool RampageVis::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("EndingVisualization", EndingVisualization);
    r.String("RampageGlow", RampageGlow);
    return r.Ok();
}
ParticleEmitter* RampageVis::Ending() const { return Named<ParticleEmitter>(Object(), EndingVisualization); }
LightComponent* RampageVis::Glow() const { return Named<LightComponent>(Object(), RampageGlow); }

void RampageVis::Start() {
    // The light's initial intensity becomes both the start of the fade and the level it returns
    // to.
    if (LightComponent* light = Glow()) glow = glowmax = light->intensity;
}

void RampageVis::PlayEndVisualization() {
    // Set before the early return, so the glow fades even without an ending emitter. Nothing in
    // this class clears it again.
    ending = true;
    ParticleEmitter* e = Ending();
    if (!e || e->IsPlaying()) return;
    e->Play();
    AudioManager::Play("rampage_ending_pulse");
}

void RampageVis::PlayEndingParticles() {
    if (ParticleEmitter* e = Ending()) e->Play();
}

void RampageVis::Update() {
    if (!ending) return;
    // The light is set before the step and the wrap, so a lit glow never reaches zero on screen.
    // An intensity of 8 fades at 16 per second for half a second, then jumps back to 8.
    if (LightComponent* light = Glow()) light->intensity = glow;
    glow -= FadePerSecond * GetScene().Time().DeltaTime();
    if (glow <= 0.0f) glow = glowmax;
}

bool SwordCoinBurst::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Coins", Coins);
    r.String("Gems", Gems);
    r.String("Gems2", Gems2);
    return r.Ok();
}

void SwordCoinBurst::Start() {
    FaceLikeKnight(GetTransform());
    GetScene().Destroy(&Object(), Lifetime);
    // The Extortion potion adds gems to the coins; it does not replace them.
    if (Loadout::Current().PotionEquipped(PotionTypes::Extortion)) {
        Play(Named<ParticleEmitter>(Object(), Gems));
        Play(Named<ParticleEmitter>(Object(), Gems2));
    }
    Play(Named<ParticleEmitter>(Object(), Coins));
    AudioManager::Play("treasure_chest");
}

void LootSparkle::Start() {
    FaceLikeKnight(GetTransform());
    GetScene().Destroy(&Object(), Lifetime);
}

void ManaSparkle::Start() { GetScene().Destroy(&Object(), Lifetime); }

void ManaSparkle::Update() {
    // At 60 frames a second this is about 16.7 degrees a frame.
    GetTransform().Rotate(glm::vec3(0.0f, 0.0f, TurnPerSecond * GetScene().Time().DeltaTime()));
    if (GameObject* model = KnightModel()) GetTransform().SetPosition(model->transform.Position());
}

void GodParticle::Update() {
    Character* knight = Character::SharedInstance;
    GameObject* camera = knight ? knight->GameCamera.Get() : nullptr;
    if (!camera) return;
    Transform& t = GetTransform();
    glm::vec3 target = camera->transform.Position();
    // Taking its own height for the target makes the line of sight level, so LookAt cannot tilt
    // the object.
    target.y = t.Position().y;
    // Straight above or below the camera there is no level direction left to look in; the last
    // rotation stays.
    if (glm::distance(target, t.Position()) < 1e-4f) return;
    t.LookAt(target);
    // LookAt sets the rotation anew each frame, so this quarter turn does not add up.
    t.Rotate(glm::vec3(-90.0f, 0.0f, 0.0f));
}

}  // namespace brv
