/*
 * Throws a burst of physics pieces from around the knight when a collider first enters the
 * trigger. OnTriggerEnter checks Scattered and hands over to ScatterPieces, which picks, places
 * and pushes each piece and sets its removal time. Scattered then stays set until OnSpawned clears
 * it, so a pooled object can burst again.
 */
#include "treasure/Scatter.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

namespace brv {

bool Scatter::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("ScatterPrefabs", ScatterPrefabs);
    r.Int("MinAmount", MinAmount);
    r.Int("MaxAmount", MaxAmount);
    r.Float("MinExplosionMagnitude", MinExplosionMagnitude);
    r.Float("MaxExplosionMagnitude", MaxExplosionMagnitude);
    r.Float("MinConeAngle", MinConeAngle);
    r.Float("MaxConeAngle", MaxConeAngle);
    // ScatterPieces draws between these two, so the low end may not pass the high end. Zero for
    // both is accepted and throws nothing.
    if (MinAmount < 0 || MaxAmount < MinAmount) {
        if (error) *error = "MinAmount must not be negative nor exceed MaxAmount";
        return false;
    }
    return r.Ok();
}

void Scatter::OnTriggerEnter(Collider& /*other*/) {
    if (Scattered || ScatterPrefabs.empty()) return;
    ScatterPieces();
}

// Doesn't look at Scattered, so a direct call throws again. Without a knight or its model, the
// burst starts from this object's own transform.
void Scatter::ScatterPieces() {
    Scene& scene = GetScene();
    TemplateLibrary* library = scene.Templates();
    const Character* knight = Character::SharedInstance;
    const GameObject* model = knight ? knight->CharacterVisualization.Get() : nullptr;
    const Transform& frame = model ? model->transform : GetTransform();
    const glm::vec3 centre = frame.Position(), forward = frame.Forward(), up = frame.Up();
    // The integer draw excludes its upper end, hence the + 1: limits of 1 and 20 give 1 to 20
    // pieces.
    const int n = CosmeticRandom().Range(MinAmount, MaxAmount + 1);
    for (int i = 0; library && !ScatterPrefabs.empty() && i < n; ++i) {
        const std::string& path = ScatterPrefabs[size_t(CosmeticRandom().Range(0, int(ScatterPrefabs.size())))];
        const float ex = CosmeticRandom().Range(0.0f, 360.0f), ey = CosmeticRandom().Range(0.0f, 360.0f),
                    ez = CosmeticRandom().Range(0.0f, 360.0f);
        const float a = glm::radians(CosmeticRandom().Range(MinConeAngle, MaxConeAngle));
        const float turn = CosmeticRandom().Range(0.0f, 360.0f);
        const float strength = CosmeticRandom().Range(MinExplosionMagnitude, MaxExplosionMagnitude);
        // Out along the knight's forward by the cone angle, then turned round that axis. The
        // piece is made where it ends up: its body starts there.
        const glm::vec3 p = centre + Reach * std::cos(a) * forward;
        const glm::quat spin = AngleAxis(turn, forward);
        // Cosine ahead and sine outward keep the start Reach from the centre: at 30 degrees, 0.433
        // ahead and 0.25 out, whatever the turn.
        const glm::vec3 at = p + spin * (Reach * std::sin(a) * up);
        GameObject* piece = library->Instantiate(scene, path, nullptr, at, spin * QuatFromEuler(ex, ey, ez), nullptr);
        if (!piece) continue;
        for (Rigidbody* body : piece->GetComponentsInChildren<Rigidbody>())
            body->AddExplosionForce(strength, centre, ExplosionRadius);
        scene.Destroy(piece, PieceLifetime);
    }
    Scattered = true;
}

}  // namespace brv
