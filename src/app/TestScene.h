#pragma once
// The engine's own test scene: a lit corridor of boxes with a figure walking in it.
#include "engine/app/GameModule.h"
#include "engine/scene/Handle.h"

namespace brv {

class GameObject;

class TestScene final : public GameModule {
public:
    bool Build(Engine& engine, std::string* error) override;
    nlohmann::json Status() const override;
    std::vector<DeveloperOverlayLine> OverlayLines() const override;

private:
    Engine* engine = nullptr;
    Handle<GameObject> figure;
};

}  // namespace brv
