/*
 * Animates a rare vault treasure and records it when taken. OnSpawned builds the glow, light, ray
 * and donut, Update moves and tints them every frame and tests the mana madness reach, and both
 * that test and an ordinary hit go through the base's PickThisUp. This calls back into
 * HandleBeingPickedUp, where progress, fanfare and the run's list are updated before the object
 * returns to its pool.
 */
#include "treasure/pickups/Collectible.h"

#include "core/EnumNames.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// One in 4000; the rare chance below is one in 800.
constexpr float kCommonChance = 0.00025f;
constexpr float kRareChance = 0.00125f;  // the idol and the Ruvaveror come five times as often
constexpr float kAlphaNear = 0.1f, kAlphaFar = 0.4f, kAlphaDistance = 40.0f;
constexpr glm::vec3 kLightAt{0.0f, 2.0f, 0.0f}, kGodRayAt{0.0f, 1.0f, 0.0f}, kDonutAt{0.0f, -0.89f, 0.0f};

MeshRenderer* RendererOf(GameObject* object) {
    return object ? object->GetComponentInChildren<MeshRenderer>(true) : nullptr;
}
}  // namespace

float Collectible::GetChanceForType(int32_t type) {
    // A range test on the enum's order: a type inserted between BlackPearl and SilverAnkh gets the
    // common chance without further change here.
    if (type >= int32_t(CollectibleType::BlackPearl) && type <= int32_t(CollectibleType::SilverAnkh))
        return kCommonChance;
    if (type == int32_t(CollectibleType::TempleIdol) || type == int32_t(CollectibleType::Ruvaveror)) return kRareChance;
    return 0.0f;
}

bool Collectible::OkayForPosition(int32_t position) { return position >= 19 && position <= 21; }

float Collectible::GodRayAlpha(float distanceToKnight) {
    // Linear between 4 and 16 units: 2 / 40 = 0.05 is raised to 0.1, 10 units give 0.25, and 20 /
    // 40 = 0.5 is cut to 0.4.
    return std::clamp(distanceToKnight / kAlphaDistance, kAlphaNear, kAlphaFar);
}

bool Collectible::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    if (!AbstractPickupable::Configure(f, error)) return false;
    r.Int("StartTile", StartTile);
    r.Enum("MyType", MyType);
    // Max only marks the end of the list and is no collectible, so data naming it is refused.
    r.Require(MyType < CollectibleType::Max, "MyType must be one of the twelve collectibles");
    r.String("Spotlight", Spotlight);
    r.String("GodBeams", GodBeams);
    r.String("LightDonut", LightDonut);
    r.String("KnightPickupPhrase", KnightPickupPhrase);
    return r.Ok();
}

void Collectible::OnSpawned() {
    // Made once per pooled instance and kept through its later spawns.
    if (!gloweffect) gloweffect = MakeBeneath(IndicatorGlow, glm::vec3(0.0f));
    if (!mylight) mylight = MakeBeneath(Spotlight, kLightAt);
    if (!mygodglow) mygodglow = MakeBeneath(GodBeams, kGodRayAt);
    if (!mydonut) mydonut = MakeBeneath(LightDonut, kDonutAt);
    // Tint writes this same red, green and blue back, so reading the material again at a later
    // spawn keeps the authored tint. Without a ray col stays as it was, white at first.
    if (MeshRenderer* ray = RendererOf(mygodglow.Get())) col = ray->material.color;
    GetTransform().SetLocalRotation(QuatFromEuler(0.0f, CosmeticRandom().Range(0.0f, 360.0f), 0.0f));
}

// Replaces the whole colour, so the donut takes on the god ray's tint as well as its alpha.
void Collectible::Tint(GameObject* object, float a) {
    if (!object) return;
    for (MeshRenderer* r : object->GetComponentsInChildren<MeshRenderer>(true))
        r->material.color = glm::vec4(col.r, col.g, col.b, a);
}

void Collectible::Update() {
    const float dt = GetScene().Time().DeltaTime();
    Transform& t = GetTransform();
    // Not scaled by the frame time: a full turn takes 240 frames, however long they last.
    t.Rotate(glm::vec3(0.0f, TurnPerFrame, 0.0f));
    FloatTimer += dt;
    const float step = (down ? -1.0f : 1.0f) * dt;
    t.Translate(glm::vec3(0.0f, BobSpeed * step, 0.0f), true);
    // The donut hangs beneath this object and inherits its bob. Moving back at half the speed
    // leaves it half the travel: about 0.19 units per half period against 0.375.
    if (GameObject* donut = mydonut.Get()) donut->transform.Translate(glm::vec3(0.0f, -DonutBobSpeed * step, 0.0f), true);
    if (FloatTimer > BobHalfPeriod) {
        FloatTimer = 0.0f;
        down = !down;
    }
    Character* knight = Knight();
    // Without a knight it keeps turning and bobbing, but the tint stays as last set.
    if (!knight) return;
    dist_to_char = glm::distance(t.Position(), knight->GetTransform().Position());
    alpha = GodRayAlpha(dist_to_char);
    Tint(mygodglow.Get(), alpha);
    Tint(mydonut.Get(), alpha);
    if (!knight->ManaMad) return;
    if (GameObject* model = knight->CharacterVisualization.Get()) {
        const glm::vec3 d = t.Position() - model->transform.Position();
        // Both sides are squared, which saves a root: 4.9 units give 24.01 and it is taken, 5
        // units give 25 and it is not. Keep this last, since PickThisUp returns the object to its
        // pool.
        if (glm::dot(d, d) < ManaMadReachSquared) PickThisUp();
    }
}

void Collectible::HandleBeingPickedUp(Character&) { PickupCollectible(); }

std::string Collectible::PickupPhrase() const {
    if (!KnightPickupPhrase.empty()) return KnightPickupPhrase;
    // The upper bound is exclusive, so the names run from Achievement1 to Achievement4.
    return "Achievement" + std::to_string(CosmeticRandom().Range(1, 5));
}

// Fetches the knight itself, so it also works without one: progress and fanfare still happen, and
// only the run's list is skipped.
void Collectible::PickupCollectible() {
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->CollectCollectible(MyType, true);
    RunDisplayLinks::ShowCollectibleFanfare(PickupPhrase(), MyType);
    if (Character* knight = Knight()) knight->CollectablesThisRun.push_back(int32_t(MyType));
    AudioManager::PlayAt("collectible_pickup", GetTransform().Position());
    AudioManager::Play("collectible_chorus");
}

bool Collectible::HasCollectible() const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    // Without a progress manager the treasure counts as not yet owned.
    return pm && pm->HasCollectible(MyType);
}

}  // namespace brv
