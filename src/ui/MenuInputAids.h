#pragma once
// Small pieces of the menu screens: keys that click buttons, a button that swaps one panel for
// another, an object that starts switched off, and the title's opening fade.
#include "core/AuthoredCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

// Enter (and Escape, when asked) clicks the object. An Escape press that a dialog box took
// does nothing here, so closing a box never also presses the button behind it.
class UIEnterAsClick : public Component {
public:
    bool alsoEscape = false;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
};

// Escape clicks the object while the menu is shown, unless a dialog box took the press.
class UIEscapeAsClick : public Component {
public:
    void Update() override;
};

// On click: hide this panel, show the other one (which then sets itself up).
class EnableSubGUI : public Component {
public:
    ObjectHandle MyPanel, SubPanel;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    std::string myPanel, subPanel;
};

class StartDisabled : public Component {
public:
    void Awake() override { Object().SetActive(false); }
};

// The title's entrance: its sprite fades by one curve and its scale springs by another, then
// the object switches itself off.
class TitleFade : public Component {
public:
    float TotalTime = 1.5f;
    AuthoredCurve FadeAmount, SpringCurve;
    float currentTime = 0.0f;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override { currentTime = 0.0f; }
    void Update() override;
};

// What a menu button does when clicked (or when a key clicks it).
class MenuButton : public Component {
public:
    enum class Action { RunAgain, ZoomIn, Options, ToMenu };
    Action action = Action::RunAgain;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Act();
};

// A button that swells and shrinks to draw the eye after "Play", and rests after "ResetMe".
class AttentionPulse : public Component {
public:
    float period = 1.2f, amount = 0.08f;
    bool playing = false;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Update() override;

private:
    float clock = 0.0f;
};

// The menu screens show only while the game is in the menu; the way into the menu shows only
// while the knight waits in staging.
class MenuScreens : public Component {
public:
    static inline MenuScreens* SharedInstance = nullptr;
    ObjectHandle Screens, Opener;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Matches the screens to the game mode now (the menu camera calls it as it sets the mode,
    // so a panel shown in the same step is awake to set itself up).
    static void Sync();

private:
    std::string screensPath = "Screens", openerPath = "Opener";
};

}  // namespace brv
