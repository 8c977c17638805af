/*
 * Keeps a short history of touch points, newest first, and draws one sprite on each. Awake builds
 * the sprites once, and Update either adds the current point or empties the history, which hides
 * them all.
 */
#include "knight/SwipeVisualization.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "knight/InputManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool SwipeVisualization::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Int("TrailLength", TrailLength);
    if (TrailLength < 1 || TrailLength > 64) {
        if (error) *error = "TrailLength must be 1 to 64";
        return false;
    }
    return r.Ok();
}

void SwipeVisualization::Awake() {
    // The pool is sized here once, so TrailLength has to be configured before Awake.
    for (int i = 0; i < TrailLength; ++i) {
        GameObject* o = GetScene().CreateObject("Sparkle", &Object());
        ScreenSprite* s = o->AddComponent<ScreenSprite>();
        s->visible = false;
        sparkles.push_back(s);
    }
}

void SwipeVisualization::Update() {
    InputManager* input = InputManager::SharedInstance;
    playing = input && input->GlitterEnabled && input->IsTouching;
    if (playing) {
        // A point is added per update even if the finger rests, so the sparkles gather under it.
        trail.insert(trail.begin(), input->UpdatedTouchPoint);
        if (int(trail.size()) > TrailLength) trail.resize(size_t(TrailLength));
    } else {
        trail.clear();
    }
    for (size_t i = 0; i < sparkles.size(); ++i) {
        ScreenSprite* s = sparkles[i].Get();
        if (!s) continue;
        s->visible = i < trail.size();
        if (!s->visible) continue;
        // With 8 sprites the first has fade 1 and size 28, the last fade 0.125 and size 12.25.
        const float fade = 1.0f - float(i) / float(sparkles.size());
        s->position = trail[i];
        s->size = glm::vec2(10.0f + 18.0f * fade);
        s->cornerRadius = s->size.x * 0.5f;
        s->color = {1.0f, 0.85f + 0.15f * fade, 0.45f + 0.4f * fade, 0.75f * fade};
    }
}

}  // namespace brv
