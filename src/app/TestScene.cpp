/*
 * Builds the engine's test scene from a template, moves its figure, and reports on both. Build has
 * to come first, since it sets the engine pointer and the figure handle that OverlayLines and
 * Status read.
 */
#include "app/TestScene.h"

#include "engine/app/Engine.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// Walks the figure up and down the corridor so a screenshot shows something alive.
class Pacer : public Component {
public:
    void Update() override {
        const float t = GetScene().Time().Time();
        // The position follows from the time alone, so errors do not add up: x stays within -1.5
        // to 1.5 and z within 2 to 10.
        GetTransform().SetLocalPosition({std::sin(t * 0.7f) * 1.5f, 0.0f, 6.0f + std::sin(t * 0.3f) * 4.0f});
    }
};
}  // namespace

bool TestScene::Build(Engine& e, std::string* error) {
    engine = &e;
    e.Templates().Registry().Register<Pacer>("TestPacer");
    GameObject* root = e.Templates().Instantiate(e.GetScene(), "Scenes/EngineTest", nullptr, error);
    if (!root) return false;
    figure = root->FindDescendant("Figure");
    return true;
}

nlohmann::json TestScene::Status() const {
    nlohmann::json s;
    s["scene"] = "EngineTest";
    if (GameObject* f = figure.Get()) s["figure_z"] = f->transform.Position().z;
    return s;
}

std::vector<DeveloperOverlayLine> TestScene::OverlayLines() const {
    return {{"engine test scene"}, {"objects: " + std::to_string(engine->GetScene().ObjectCount())}};
}

}  // namespace brv
