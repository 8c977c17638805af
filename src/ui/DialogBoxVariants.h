#pragma once
// Two kinds of box made from templates of their own: one whose body is a text the player
// writes (a post), and one advertising another application with a dismiss and a get-it button.
#include "ui/DialogBox.h"

namespace brv {

class UiLabel;
class UiSprite;
class UiTextInput;
class Widget;

// A button of a specialised box; its press runs OnClickAction, when set.
class DialogBoxButton : public Component {
public:
    Handle<UiLabel> Label;
    Handle<UiSprite> Sprite;
    DialogBox::Action OnClickAction;

    void Awake() override;
    void OnClick();
};

class EditDialogBox : public DialogBox {
public:
    // What posting the written text does; nothing yet.
    static inline Action postTweet;

    ObjectHandle InputBox;  // its widget is the touch area of the text
    Handle<UiTextInput> InputLabel;
    Handle<UiSprite> InputBG, TwitterLogo;
    float BodyHeight = 200.0f;
    float modifiedTTHpadding = 0.0f, modifiedHTBpadding = 0.0f, modifiedBTBpadding = 0.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    // Leaves the buttons as they are: the caller adds them as to any box.
    DialogBox& Setup(std::string_view header, std::string_view body) override;

    Widget* InputArea() const;

private:
    struct Paths {
        std::string inputBox = "Panel/Field/InputBox", inputLabel = "Panel/Field/InputBox/Input",
                    inputBG = "Panel/Field/InputBG", logo = "Panel/Logo";
    } editPaths;
};

class AdDialogBox : public DialogBox {
public:
    Handle<DialogBoxButton> DismissButton, GetAppButton;
    Handle<UiSprite> AdBackground;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    // The dismiss button closes the box; the get-app button runs adAction and closes it too.
    AdDialogBox& SetupAd(Action adAction);

private:
    struct Paths {
        std::string dismiss = "Panel/Dismiss", getApp = "Panel/GetApp", background = "Panel/Background";
    } adPaths;
};

}  // namespace brv
