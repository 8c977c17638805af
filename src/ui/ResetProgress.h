#pragma once
// The options screen's reset button: after a confirmation it wipes the player's progress
// (the loot stays) and shows that it did. A click while its confirmation is open does nothing.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class DialogBox;
class GameOptions;

class ResetProgress : public Component {
public:
    ObjectHandle ConfirmText;
    Handle<GameOptions> OptionsGUI;
    Handle<DialogBox> openBox;
    std::string ConfirmHeader = "Reset Progress";
    std::string ConfirmBody = "Are you sure you want to reset all game progress?";
    std::string CancelText = "Cancel";
    std::string ResetText = "RESET!";
    std::string DoneBody = "Your game progress has been reset.";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnEnable() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void OnClick();

private:
    void Reset();
    std::string confirmPath, optionsName;
};

}  // namespace brv
