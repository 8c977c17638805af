/*
 * Turns keys and clicks into menu actions and keeps the menu's visible parts in step with the
 * game. The key components broadcast OnClick, and MenuButton and EnableSubGUI act on that message.
 * MenuButton passes the work to the shared camera, game master or options screen, while
 * MenuScreens reads the game mode every frame to choose what shows. TitleFade and AttentionPulse
 * run on clocks of their own, advanced in Update.
 */
#include "ui/MenuInputAids.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/Widget.h"
#include "knight/Character.h"
#include "run/GameMaster.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/MenuGUICamera.h"
#include "ui/OptionsScreen.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

bool UIEnterAsClick::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("alsoEscape", alsoEscape);
    return r.Ok();
}

void UIEnterAsClick::Update() {
    Input& input = GetScene().GetInput();
    const bool enter = input.GetKeyDown("Return");
    const bool escape = alsoEscape && input.GetKeyDown("Escape") && !DialogManager::EscapeHandled();
    // Both keys going down in the same frame still send a single click.
    if (enter || escape) Object().BroadcastMessage("OnClick");
}

void UIEscapeAsClick::Update() {
    if (!GetScene().GetInput().GetKeyDown("Escape") || DialogManager::EscapeHandled()) return;
    const GameMaster* gm = GameMaster::SharedInstance;
    // With no game master the mode is unknown, so the key does nothing.
    if (gm && gm->CurrentGameMode == GameMode::Menu) Object().BroadcastMessage("OnClick");
}

bool EnableSubGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("MyPanel", myPanel, "an object path");
    r.String("SubPanel", subPanel, "an object path");
    return r.Ok();
}

void EnableSubGUI::Awake() {
    // Both paths are looked up from the scene rather than from this object, so the panels need not
    // be its children.
    MyPanel = GetScene().FindAny(myPanel);
    SubPanel = GetScene().FindAny(subPanel);
}

void EnableSubGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    GameMaster::SetGameGUI(MyPanel.Get(), false);
    GameMaster::SetGameGUI(SubPanel.Get(), true);
    AudioManager::Play("general_button_tap");
}

bool TitleFade::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("TotalTime", TotalTime);
    r.Curve("FadeAmount", FadeAmount);
    r.Curve("SpringCurve", SpringCurve);
    return r.Ok();
}

void TitleFade::Update() {
    currentTime += GetScene().Time().DeltaTime();
    // Checked before the curves are read, so they are not evaluated at or past the end. With the
    // default 1.5, a step of 0.1 from 1.45 gives 1.55 and the object switches off.
    if (currentTime >= TotalTime) {
        Object().SetActive(false);
        return;
    }
    const float a = FadeAmount.Evaluate(currentTime);
    // All four channels get the same value, so the tint darkens as the alpha falls: 0.5 gives
    // (0.5, 0.5, 0.5, 0.5).
    if (UiSprite* sprite = Object().GetComponentInChildren<UiSprite>()) sprite->color = glm::vec4(a);
    const float s = SpringCurve.Evaluate(currentTime);
    if (Widget* w = Object().GetComponent<Widget>()) w->scale = glm::vec2(s);
}

bool MenuButton::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    std::string name;
    r.String("Action", name);
    // A field that is left out keeps the name empty and means RunAgain; a name that matches no
    // action is reported as an error.
    if (name == "RunAgain" || name.empty()) action = Action::RunAgain;
    else if (name == "ZoomIn") action = Action::ZoomIn;
    else if (name == "Options") action = Action::Options;
    else if (name == "ToMenu") action = Action::ToMenu;
    else r.Require(false, "Action must be RunAgain, ZoomIn, Options or ToMenu, not " + name);
    return r.Ok();
}

void MenuButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") Act();
}

void MenuButton::Act() {
    MenuGUICamera* camera = MenuGUICamera::SharedInstance;
    GameMaster* gm = GameMaster::SharedInstance;
    AudioManager::Play("general_button_tap");
    switch (action) {
        case Action::RunAgain:
            // A click during a flight is dropped, since a second ZoomOut would put the camera back
            // at the start of its path.
            if (camera && !camera->Flying()) camera->OnRunAgainClicked();
            break;
        case Action::ZoomIn:
            if (camera && !camera->Flying() && gm && gm->CurrentGameMode == GameMode::Staging) {
                // ZoomIn comes first: it sets the menu mode and wakes the screens, so the main
                // menu shown next is under an active parent.
                camera->ZoomIn();
                GameMaster::SetGameGUI(gm->mainMenuGUI.Get(), true);
            }
            break;
        case Action::Options:
            if (OptionsScreen* options = OptionsScreen::SharedInstance) options->Open();
            break;
        case Action::ToMenu:
            // This case swaps panels without starting a flight, so it needs neither the camera nor
            // a check of Flying().
            if (gm) {
                GameMaster::SetGameGUI(gm->GameOverGUI.Get(), false);
                GameMaster::SetGameGUI(gm->PostRunFeatsGUI.Get(), false);
                GameMaster::SetGameGUI(gm->mainMenuGUI.Get(), true);
            }
            break;
    }
}

bool AttentionPulse::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("period", period);
    r.Float("amount", amount);
    // Update divides by the period, so zero has to be turned down here.
    r.Require(period > 0.0f, "period must be above 0");
    return r.Ok();
}

void AttentionPulse::OnMessage(std::string_view name, const MessageArg&) {
    // A repeated "Play" leaves the clock alone, so the swelling carries on without a jump. Only
    // "ResetMe" sends it back to the start.
    if (name == "Play") {
        playing = true;
    } else if (name == "ResetMe") {
        playing = false;
        clock = 0.0f;
        if (Widget* w = Object().GetComponent<Widget>()) w->scale = glm::vec2(1.0f);
    }
}

void AttentionPulse::Update() {
    if (!playing) return;
    // Unscaled time keeps the pulse moving while game time is slowed or stopped.
    clock += GetScene().Time().UnscaledDeltaTime();
    // One swell and one shrink per period. With the defaults the scale peaks at 1.08 after 0.3 s,
    // passes 1 at 0.6 s and is smallest, 0.92, at 0.9 s.
    const float s = 1.0f + amount * std::sin(clock / period * 6.2831853f);
    if (Widget* w = Object().GetComponent<Widget>()) w->scale = glm::vec2(s);
}

bool MenuScreens::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Screens", screensPath, "an object path");
    r.String("Opener", openerPath, "an object path");
    return r.Ok();
}

void MenuScreens::Awake() {
    SharedInstance = this;
    Screens = Object().FindChild(screensPath);
    Opener = Object().FindChild(openerPath);
}

void MenuScreens::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void MenuScreens::Sync() {
    const GameMaster* gm = GameMaster::SharedInstance;
    const bool menu = gm && gm->CurrentGameMode == GameMode::Menu;
    if (!SharedInstance) return;
    // No game master counts as being out of the menu, which hides the screens. SetActive is called
    // only on a change, because this runs every frame.
    if (GameObject* screens = SharedInstance->Screens.Get(); screens && screens->ActiveSelf() != menu)
        screens->SetActive(menu);
}

void MenuScreens::Update() {
    const GameMaster* gm = GameMaster::SharedInstance;
    const Character* knight = Character::SharedInstance;
    const GameMode mode = gm ? gm->CurrentGameMode : GameMode::None;
    // Repeated here every frame to catch mode changes made by code that does not call Sync itself.
    Sync();
    const MenuGUICamera* camera = MenuGUICamera::SharedInstance;
    // During the flight back the mode is already Staging, so the Flying() check is what holds the
    // opener back until the camera lands. A missing camera counts as not flying; a missing knight
    // keeps the opener hidden.
    const bool waiting = mode == GameMode::Staging && knight && knight->Mode == CharacterMode::Hold &&
                         !(camera && camera->Flying()) && !OptionsScreen::IsOpen();
    if (GameObject* opener = Opener.Get(); opener && opener->ActiveSelf() != waiting) opener->SetActive(waiting);
}

}  // namespace brv
