/*
 * Finds the bar's sprite on waking and then sets its fill from the share it is given, doing
 * nothing when there is no such sprite.
 */
#include "run/Loader.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiSprite.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool Loader::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("ProgressSprite", spritePath, "an object path");
    r.String("LevelToLoad", LevelToLoad, "a template path");
    return r.Ok();
}

void Loader::Awake() {
    // A configured path counts only if Configure ran before this; otherwise the default one is
    // looked up.
    if (GameObject* bar = Object().FindChild(spritePath)) ProgressSprite = bar->GetComponent<UiSprite>();
    SetProgress(0.0f);
}

void Loader::SetProgress(float share) {
    if (UiSprite* bar = ProgressSprite.Get()) bar->fillAmount = std::clamp(share, 0.0f, 1.0f);
}

float Loader::Progress() const { return ProgressSprite ? ProgressSprite->fillAmount : 0.0f; }

}  // namespace brv
