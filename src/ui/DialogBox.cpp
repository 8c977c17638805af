/*
 * Runs a box with a header, a body and up to two buttons. Awake resolves the configured child
 * paths into handles; Setup then clears the previous content, and AddButton fills the slots from
 * the first on. A click runs its slot's action and asks the DialogManager to remove the box. Parts
 * the box lacks are passed over.
 */
#include "ui/DialogBox.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "ui/DialogManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool DialogBox::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("HeaderLabel", paths.header, "an object path");
    r.String("BodyLabel", paths.body, "an object path");
    r.String("ClickShield", paths.shield, "an object path");
    r.String("Button1", paths.buttons[0], "an object path");
    r.String("Button2", paths.buttons[1], "an object path");
    r.Float("ButtonSpacing", ButtonSpacing);
    return r.Ok();
}

void DialogBox::Awake() {
    GameObject& self = Object();
    auto label = [&](const std::string& path) -> Handle<UiLabel> {
        GameObject* o = self.FindChild(path);
        return o ? o->GetComponent<UiLabel>() : nullptr;
    };
    HeaderLabel = label(paths.header);
    BodyLabel = label(paths.body);
    clickShield = self.FindChild(paths.shield);
    for (int i = 0; i < MaxButtons; ++i) {
        // A box with buttons of its own kind names none here.
        GameObject* o = paths.buttons[i].empty() ? nullptr : self.FindChild(paths.buttons[i]);
        if (!o) continue;
        // The handler keeps only the slot number and finds the action at click time, so Setup and
        // AddButton can change actions without rewiring the button.
        if ((Buttons[i] = o->GetComponent<UiButton>())) Buttons[i]->onClick = [this, i] { Click(i); };
        ButtonText[i] = o->GetComponentInChildren<UiLabel>(true);
    }
}

DialogBox& DialogBox::Setup(std::string_view header, std::string_view body) {
    if (UiLabel* h = HeaderLabel.Get()) h->SetText(std::string(header));
    if (UiLabel* b = BodyLabel.Get()) b->SetText(std::string(body));
    for (auto& button : Buttons)
        if (UiButton* b = button.Get()) b->Object().SetActive(false);
    // Old actions go together with the hidden buttons, so a reused box starts from slot 0 with
    // nothing left over.
    ButtonActions = {};
    buttonCount = 0;
    Opened();
    return *this;
}

void DialogBox::Opened() {
    if (GameObject* shield = clickShield.Get()) shield->SetActive(true);
    setupFrame = GetScene().Time().FrameCount();
}

// True only within the frame in which Opened last ran.
bool DialogBox::NewlyActive() const { return setupFrame == GetScene().Time().FrameCount(); }

void DialogBox::AddButton(std::string_view text, Action buttonAction) {
    if (buttonCount >= MaxButtons) {
        Log::Warning("Can't have a dialog with more than 2 buttons");
        return;
    }
    const int i = buttonCount++;
    if (UiLabel* caption = ButtonText[i].Get()) caption->SetText(std::string(text));
    ButtonActions[i] = std::move(buttonAction);
    if (UiButton* b = Buttons[i].Get()) b->Object().SetActive(true);
    // Both buttons are placed again because a second one moves the first: with a spacing of 200, a
    // lone button at 0 becomes a pair at -100 and 100.
    PlaceButtons();
}

// One button stands in the middle, two side by side.
void DialogBox::PlaceButtons() {
    for (int i = 0; i < buttonCount; ++i)
        if (UiButton* b = Buttons[i].Get())
            b->position.x = buttonCount == 1 ? 0.0f : (i == 0 ? -0.5f : 0.5f) * ButtonSpacing;
}

// The action is copied out of its slot first, since it may call Setup, which empties ButtonActions
// while the action still runs.
void DialogBox::Click(int index) {
    // The action may open another box (it then stays on top) or dismiss this one itself.
    if (Action action = ButtonActions[index]) action();
    // Also reached when the action has already dismissed the box, so RemoveDialogBox can be called
    // twice for one click.
    Dismiss();
}

void DialogBox::Dismiss() {
    if (DialogManager* manager = DialogManager::SharedInstance) manager->RemoveDialogBox(this);
}

std::string DialogBox::Header() const { return HeaderLabel ? HeaderLabel->text : std::string(); }
std::string DialogBox::Body() const { return BodyLabel ? BodyLabel->text : std::string(); }

}  // namespace brv
