/*
 * Runs three unrelated components: one switches a camera off once its delay has passed, one holds
 * a template name for shared use, and one gives a wall a random picture when SetTexture is called
 * outside the tutorial.
 */
#include "services/SceneEffects.h"

#include "core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/TaskScheduler.h"
#include "knight/KnightLinks.h"

#include <nlohmann/json.hpp>

namespace brv {

bool DisableAfterSeconds::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("seconds", seconds);
    r.String("cam", camName);
    r.Require(seconds >= 0.0f, "seconds must not be negative");
    return r.Ok();
}

void DisableAfterSeconds::Start() {
    if (!camName.empty()) cam = GetScene().FindAny(camName);
    // A name that finds nothing falls back to this object, just as an absent name does.
    if (!cam) cam = &Object();
    GetScene().Tasks().Start(this, SwitchOff());
}

Task DisableAfterSeconds::SwitchOff() {
    co_await WaitSeconds(seconds);
    // Looked up after the wait, since the object may have gone in the meantime; an empty handle
    // then ends the task quietly.
    if (GameObject* o = cam.Get())
        if (auto* camera = o->GetComponent<CameraComponent>()) camera->SetEnabled(false);
}

bool EffectsManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("SmallLavaBurst", SmallLavaBurst);
    return r.Ok();
}

bool Graffiti::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("GraffitiTextures", GraffitiTextures);
    return r.Ok();
}

void Graffiti::SetTexture() {
    MeshRenderer* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) return;
    if (!ownMaterial) {
        currentmat = renderer->material;  // renderers keep their own copy already
        ownMaterial = true;
    }
    if (KnightLinks::TutorialMode()) {
        renderer->visible = false;
        return;
    }
    // No pictures: nothing to draw from, so the wall stays as it is.
    if (GraffitiTextures.empty()) return;
    // Undoes the hiding done by an earlier call in tutorial mode.
    renderer->visible = true;
    renderer->material.texture = GraffitiTextures[size_t(CosmeticRandom().Range(0, int(GraffitiTextures.size())))];
}

}  // namespace brv
