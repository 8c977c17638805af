/*
 * Asks for confirmation in a dialog box and, once the reset button in it is pressed, wipes the
 * progress and brings the options screen up to date. OnClick opens the box and remembers it in
 * openBox; Reset closes that box, does the work and reports it in a second one. Without a
 * DialogManager a click does nothing.
 */
#include "ui/ResetProgress.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/GameOptions.h"

#include <nlohmann/json.hpp>

namespace brv {

bool ResetProgress::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("ConfirmText", confirmPath, "an object path");
    r.String("OptionsGUI", optionsName, "an object name");
    r.Text("ConfirmHeader", ConfirmHeader);
    r.Text("ConfirmBody", ConfirmBody);
    r.Text("CancelText", CancelText);
    r.Text("ResetText", ResetText);
    r.Text("DoneBody", DoneBody);
    return r.Ok();
}

void ResetProgress::Awake() {
    if (!confirmPath.empty()) ConfirmText = Object().FindChild(confirmPath);
    // With no name configured, or no such object in the scene, the handle stays empty and Reset
    // skips refreshing the options.
    if (!optionsName.empty())
        if (GameObject* options = GetScene().FindAny(optionsName)) OptionsGUI = options->GetComponent<GameOptions>();
}

void ResetProgress::OnEnable() {
    // Each time the options come up, the text starts hidden.
    if (GameObject* text = ConfirmText.Get()) text->SetActive(false);
}

void ResetProgress::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") OnClick();
}

void ResetProgress::OnClick() {
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs || dialogs->IsOpen(openBox.Get())) return;
    DialogBox* box = dialogs->AddDialogBox(ConfirmHeader, ConfirmBody);
    if (!box) return;
    openBox = box;
    box->AddDismissButton(CancelText);
    box->AddButton(ResetText, [this] { Reset(); });
}

void ResetProgress::Reset() {
    if (DialogBox* box = openBox.Get()) box->Dismiss();
    openBox = nullptr;
    // The wipe has to come before the volumes and the options are refreshed, since both are meant
    // to pick up the fresh record.
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->ResetProgress();
    // The fresh record's volumes are heard at once, as the sliders now show them.
    GameOptions::ApplyStoredVolumes();
    if (GameOptions* options = OptionsGUI.Get()) options->Initialize();
    if (DialogManager* dialogs = DialogManager::SharedInstance) dialogs->AddOKDialogBox(ConfirmHeader, DoneBody);
}

}  // namespace brv
