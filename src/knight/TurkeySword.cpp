/*
 * Keeps one leg model at a time under the sword's object. Awake creates the whole leg and stores
 * its local position and rotation; Bite counts bites and picks the matching entry of Legs, and
 * Show swaps the model at the stored place. Awake must therefore run before Bite.
 */
#include "knight/TurkeySword.h"

#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TurkeySword::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("BaseLeg", BaseLeg);
    r.Strings("Legs", Legs);
    if (BaseLeg.empty()) {
        if (error) *error = "TurkeySword needs a BaseLeg";
        return false;
    }
    return r.Ok();
}

void TurkeySword::Awake() {
    Bites = 0;
    TemplateLibrary* library = GetScene().Templates();
    if (!library) return;
    // The whole leg sits at its own authored placement, raised a little along its up axis;
    // every eaten leg takes the same place.
    std::string error;
    GameObject* base = library->Instantiate(GetScene(), BaseLeg, &Object(), &error);
    if (!base) {
        Log::Warning("turkey leg: " + error);
        return;
    }
    placeRotation = base->transform.LocalRotation();
    placePosition = base->transform.LocalPosition() + placeRotation * glm::vec3(0.0f, 0.1f, 0.0f);
    base->transform.SetLocalPosition(placePosition);
    shown = base;
}

void TurkeySword::Bite() {
    if (Bites >= MaxBites) return;
    // The count before this bite is the index, so the first bite shows Legs[0]. With only two
    // entries, bites three and four still count but leave Legs[1] in place.
    if (size_t(Bites) < Legs.size()) Show(Legs[size_t(Bites)]);
    ++Bites;
}

void TurkeySword::Show(const std::string& model) {
    Scene& scene = GetScene();
    TemplateLibrary* library = scene.Templates();
    if (!library) return;
    // The old leg goes first, so a template that fails to load leaves nothing shown and a warning
    // in the log.
    if (GameObject* old = shown.Get()) scene.Destroy(old);
    shown.Reset();
    std::string error;
    shown = library->Instantiate(scene, model, &Object(), placePosition, placeRotation, &error);
    if (!shown) Log::Warning("turkey leg: " + error);
}

}  // namespace brv
