#pragma once
// The promotion service's small pieces of interface: a label that cycles three texts about
// another game of ours, and the free-loot offer, whose offer wall does nothing (no
// advertising network is attached).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <array>
#include <string>

namespace brv {

class UiLabel;

class CrossPromoTextCycler : public Component {
public:
    float TimeTillNext = 3.0f;
    int OnText = 0;
    Handle<UiLabel> label;
    std::array<std::string, 3> Texts;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void Update() override;
};

class FreeLootOfferButton : public Component {
public:
    void OnEnable() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

class FreeLootOfferPanel : public Component {
public:
    glm::vec2 extendTween{0.0f}, retractTween{0.0f};  // the panel's place shown and hidden
    float SlideTime = 0.3f;
    bool isShown = false;
    ObjectHandle freeLootButton;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void SetShown(bool show);
    void EnableButton();
    void DisableButton();

private:
    std::string buttonPath = "FreeLootButton";
};

}  // namespace brv
