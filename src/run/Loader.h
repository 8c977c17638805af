#pragma once
// The loading screen's bar: the first, light scene shows it while the game scene is made.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class UiSprite;

class Loader : public Component {
public:
    Handle<UiSprite> ProgressSprite;
    std::string LevelToLoad = "Scenes/Game";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

    void SetProgress(float share);
    float Progress() const;

private:
    std::string spritePath = "Bar/Fill";
};

}  // namespace brv
