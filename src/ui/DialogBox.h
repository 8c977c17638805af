#pragma once
// One modal box: a title, a body and up to two buttons, each with an optional action that runs
// before the box closes. Its parts come from the box template, found by the paths below.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brv {

class UiButton;
class UiLabel;

class DialogBox : public Component {
public:
    using Action = std::function<void()>;
    static constexpr int MaxButtons = 2;

    Handle<UiLabel> HeaderLabel, BodyLabel;
    std::array<Handle<UiButton>, MaxButtons> Buttons;
    std::array<Handle<UiLabel>, MaxButtons> ButtonText;
    std::array<Action, MaxButtons> ButtonActions;
    ObjectHandle clickShield;
    int buttonCount = 0;
    // The frame it was set up in: the key press that opened it never closes it.
    int64_t setupFrame = -1;
    // How far apart two buttons stand, centre to centre, in virtual units.
    float ButtonSpacing = 280.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

    virtual DialogBox& Setup(std::string_view header, std::string_view body);
    void AddButton(std::string_view text, Action buttonAction);
    void AddDismissButton(std::string_view text) { AddButton(text, nullptr); }
    void Button1Click() { Click(0); }
    void Button2Click() { Click(1); }
    void Dismiss();

    std::string Header() const;
    std::string Body() const;
    bool NewlyActive() const;

protected:
    // Shows the click shield and notes the frame, so this frame's back key leaves it open.
    void Opened();

private:
    void Click(int index);
    void PlaceButtons();
    struct Paths {
        std::string header = "Panel/Header", body = "Panel/Body", shield = "Shield";
        std::array<std::string, MaxButtons> buttons{"Panel/Button1", "Panel/Button2"};
    } paths;
};

}  // namespace brv
