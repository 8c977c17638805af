#pragma once
// Small scene helpers: a camera switched off after a delay, the registry of shared effect
// templates, and wall graffiti that picks a random picture.
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Task.h"

#include <string>
#include <vector>

namespace brv {

class DisableAfterSeconds : public Component {
public:
    float seconds = 1.0f;
    ObjectHandle cam;  // the camera's object; this object when none is named

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;

private:
    Task SwitchOff();
    std::string camName;
};

class EffectsManager : public Component {
public:
    static inline EffectsManager* SharedInstance = nullptr;
    std::string SmallLavaBurst;  // template

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override {
        if (SharedInstance == this) SharedInstance = nullptr;
    }
};

class Graffiti : public Component {
public:
    std::vector<std::string> GraffitiTextures;  // picture (texture) names

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void SetTexture();

private:
    bool ownMaterial = false;
    Material currentmat;  // the material it had before its own copy
};

}  // namespace brv
