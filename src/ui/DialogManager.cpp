/*
 * Makes boxes from templates, keeps them in a list with the newest at the back, and decides which
 * one gets the Escape press. The Add methods all end in the AddDialogBox() that takes a template
 * path, which sets the box up, appends it and switches the scene's touch areas off;
 * RemoveDialogBox() undoes this and switches them on again once the list is empty. Update() and
 * EscapeHandled() share TakeEscape(), which does its work once per frame whoever calls first.
 */
#include "ui/DialogManager.h"

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "ui/DialogBox.h"
#include "ui/DialogBoxVariants.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool DialogManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("DialogBoxPrefab", DialogBoxPrefab, "a template path");
    r.String("EditDialogBoxPrefab", EditDialogBoxPrefab, "a template path");
    r.String("AdDialogBoxPrefab", AdDialogBoxPrefab, "a template path");
    r.String("MenuTouch", names.menuTouch, "an object name");
    r.String("StartRunTouch", names.startRunTouch, "an object name");
    r.String("ClickShieldPanel", names.clickShield, "an object name");
    return r.Ok();
}

void DialogManager::Awake() {
    SharedInstance = this;
    Scene& scene = GetScene();
    // An unset name gives an empty handle, which Set3DUI() skips.
    auto find = [&](const std::string& n) -> ObjectHandle { return n.empty() ? nullptr : scene.FindAny(n); };
    MenuTouch = find(names.menuTouch);
    StartRunTouch = find(names.startRunTouch);
    ClickShieldPanel = find(names.clickShield);
}

void DialogManager::OnDestroy() {
    // Cleared only if it still points here, so a manager that woke later keeps its place.
    if (SharedInstance == this) SharedInstance = nullptr;
}

DialogBox* DialogManager::AddDialogBox(std::string_view header, std::string_view body) {
    return AddDialogBox(header, body, DialogBoxPrefab);
}

EditDialogBox* DialogManager::AddEditDialogBox(std::string_view header, std::string_view body) {
    DialogBox* box = AddDialogBox(header, body, EditDialogBoxPrefab);
    auto* edit = dynamic_cast<EditDialogBox*>(box);
    if (box && !edit) {
        Log::Error(EditDialogBoxPrefab + " is not a box for writing in");
        // By now the box is in the list and the touch areas are off, so it is removed the regular
        // way and not just destroyed. The caller gets null.
        RemoveDialogBox(box);
    }
    return edit;
}

AdDialogBox* DialogManager::AddAdDialogBox(std::string_view header, std::string_view body, std::function<void()> adAction) {
    DialogBox* box = AddDialogBox(header, body, AdDialogBoxPrefab);
    auto* ad = dynamic_cast<AdDialogBox*>(box);
    if (box && !ad) {
        Log::Error(AdDialogBoxPrefab + " is not an advert box");
        RemoveDialogBox(box);
    }
    if (ad) ad->SetupAd(std::move(adAction));
    return ad;
}

DialogBox* DialogManager::AddDialogBox(std::string_view header, std::string_view body, const std::string& templatePath) {
    Scene& scene = GetScene();
    std::string error;
    TemplateLibrary* templates = scene.Templates();
    GameObject* made = templates ? templates->Instantiate(scene, templatePath, &Object(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &error)
                                 : nullptr;
    DialogBox* box = made ? made->GetComponent<DialogBox>() : nullptr;
    if (!box) {
        Log::Error("Cannot make a dialog box from " + templatePath + (error.empty() ? "" : ": " + error));
        // The template made an object without a DialogBox on it; it goes too. This path returns
        // before the list or the touch areas change.
        if (made) scene.Destroy(made);
        return nullptr;
    }
    // Setup() is virtual, so an edit box fills its input field here.
    box->Setup(header, body);
    dialogBoxes.emplace_back(box);
    Set3DUI(false);
    return box;
}

DialogBox* DialogManager::AddOKDialogBox(std::string_view header, std::string_view body) {
    DialogBox* box = AddDialogBox(header, body);
    if (box) box->AddButton("OK", nullptr);
    return box;
}

// Takes the box out of the list along with any handles that have gone dead. With A, B and C open,
// removing C turns A and B off and then B on; the touch areas stay off until B and A are gone as
// well. A null box only refreshes what is shown.
void DialogManager::RemoveDialogBox(DialogBox* box) {
    if (box) {
        std::erase_if(dialogBoxes, [box](const Handle<DialogBox>& h) { return h.Get() == box || !h; });
        box->Object().SetActive(false);
        GetScene().Destroy(&box->Object());
    }
    for (const Handle<DialogBox>& open : dialogBoxes)
        if (DialogBox* b = open.Get()) b->Object().SetActive(false);
    if (dialogBoxes.empty()) Set3DUI(true);
    else if (DialogBox* top = Top()) top->Object().SetActive(true);
}

void DialogManager::Set3DUI(bool state) {
    if (GameObject* touch = MenuTouch.Get()) touch->SetActive(state);
    if (GameObject* touch = StartRunTouch.Get()) touch->SetActive(state);
}

// Can be null even when the list is not empty, if the newest box was destroyed without
// RemoveDialogBox().
DialogBox* DialogManager::Top() const { return dialogBoxes.empty() ? nullptr : dialogBoxes.back().Get(); }

// Compares addresses only and never reads through box; null counts as not open.
bool DialogManager::IsOpen(const DialogBox* box) const {
    return box && std::any_of(dialogBoxes.begin(), dialogBoxes.end(), [box](const Handle<DialogBox>& h) { return h.Get() == box; });
}

void DialogManager::Update() { TakeEscape(); }

bool DialogManager::EscapeHandled() {
    DialogManager* manager = SharedInstance;
    if (!manager) return false;
    // Settles the press now if Update() has not run yet. If a box takes it in frame 500, every
    // call in that frame returns true, and calls in frame 501 compare 500 with 501 and return
    // false unless a new press was taken.
    manager->TakeEscape();
    return manager->escapeHandledFrame == manager->GetScene().Time().FrameCount();
}

// Once a frame: the newest box alone answers, unless the same press just opened it.
void DialogManager::TakeEscape() {
    const int64_t frame = GetScene().Time().FrameCount();
    if (escapeCheckedFrame == frame) return;
    // Marked before any test. Otherwise a second call in the same frame would see the same press
    // and close the next box down.
    escapeCheckedFrame = frame;
    if (!GetScene().GetInput().GetKeyDown("Escape")) return;
    DialogBox* top = Top();
    if (!top || top->NewlyActive()) return;
    GameObject* shield = top->clickShield.Get();
    // A box whose shield is hidden leaves the press alone; a box with no shield still takes it.
    if (shield && !shield->ActiveInHierarchy()) return;
    // Noted before Dismiss(), so code that runs during the close already gets true from
    // EscapeHandled().
    escapeHandledFrame = frame;
    top->Dismiss();
}

}  // namespace brv
