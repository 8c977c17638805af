/*
 * Shows and hides the options screen through GameMaster::SetGameGUI, from two buttons wired in
 * Awake and from the Escape key polled in Update. Update also keeps the opener button visible just
 * while the knight holds in staging and the screen is closed. The frame of an Escape close is
 * stored, so that other code can ask through the static call whether that key press is already
 * used up.
 */
#include "ui/OptionsScreen.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiButton.h"
#include "knight/Character.h"
#include "run/GameMaster.h"
#include "services/AccessOptions.h"
#include "ui/ControlsScreen.h"
#include "ui/DialogManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool OptionsScreen::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Opener", openerPath, "an object path");
    r.String("Screen", screenPath, "an object path");
    r.String("Back", backPath, "an object path");
    return r.Ok();
}

void OptionsScreen::Awake() {
    SharedInstance = this;
    AccessOptions::Load(GetScene().Services().settings);
    GameObject& self = Object();
    Opener = self.FindChild(openerPath);
    Screen = self.FindChild(screenPath);
    Back = self.FindChild(backPath);
    if (GameObject* o = Opener.Get())
        if (auto* button = o->GetComponent<UiButton>()) button->onClick = [this] { Open(); };
    if (GameObject* o = Back.Get())
        if (auto* button = o->GetComponent<UiButton>()) button->onClick = [this] { Close(); };
}

void OptionsScreen::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake; clearing it then would lose
    // the live one.
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool OptionsScreen::Shown() const {
    const GameObject* screen = Screen.Get();
    return screen && screen->ActiveSelf();
}

void OptionsScreen::Open() { GameMaster::SetGameGUI(Screen.Get(), true); }

void OptionsScreen::Close() {
    // The next visit opens on the main panel.
    if (ControlsScreen* controls = ControlsScreen::SharedInstance; controls && controls->Shown()) controls->Leave();
    GameMaster::SetGameGUI(Screen.Get(), false);
}

void OptionsScreen::Update() {
    const GameMaster* gm = GameMaster::SharedInstance;
    const Character* knight = Character::SharedInstance;
    const bool waiting = gm && gm->CurrentGameMode == GameMode::Staging && knight && knight->Mode == CharacterMode::Hold;
    // SetActive is called just when the wanted state differs from the present one, not on every
    // frame.
    if (GameObject* opener = Opener.Get(); opener && opener->ActiveSelf() != (waiting && !Shown()))
        opener->SetActive(waiting && !Shown());
    // While the controls screen is up, Escape belongs to it. If it closed itself earlier in this
    // same frame, Shown() is already false, so TookEscapeThisFrame keeps one press from closing
    // both screens.
    const bool controlsShown = ControlsScreen::SharedInstance && ControlsScreen::SharedInstance->Shown();
    if (Shown() && GetScene().GetInput().GetKeyDown("Escape") && !DialogManager::EscapeHandled() &&
        !DialogManager::AnyOpen() && !controlsShown && !ControlsScreen::TookEscapeThisFrame()) {
        escapeFrame = GetScene().Time().FrameCount();
        Close();
    }
}

bool OptionsScreen::TookEscapeThisFrame() {
    // True just until the frame count moves on, so nothing has to reset the stored frame.
    return SharedInstance && SharedInstance->escapeFrame == SharedInstance->GetScene().Time().FrameCount();
}

}  // namespace brv
