/*
 * Adds the parts of the two specialised boxes on top of what DialogBox does. Configure() reads
 * object paths and sizes, Awake() turns the paths into handles, and Setup() or SetupAd() then
 * fills in or wires what was found, so the setup calls belong after Awake(). A part that was not
 * found leaves an empty handle, and the code that uses it skips it.
 */
#include "ui/DialogBoxVariants.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTextInput.h"

#include <nlohmann/json.hpp>

namespace brv {

template <class T>
static Handle<T> Part(const GameObject& self, const std::string& path) {
    // An empty path means the template has no such part, and no search is made for it.
    GameObject* o = path.empty() ? nullptr : self.FindChild(path);
    return o ? o->GetComponent<T>() : nullptr;
}

void DialogBoxButton::Awake() {
    GameObject& self = Object();
    Label = self.GetComponentInChildren<UiLabel>(true);
    Sprite = self.GetComponentInChildren<UiSprite>(true);
    // The handler goes through OnClick(), which looks at OnClickAction at the time of the press,
    // so the action can be set or replaced after Awake().
    if (UiButton* button = self.GetComponent<UiButton>()) button->onClick = [this] { OnClick(); };
}

void DialogBoxButton::OnClick() {
    if (OnClickAction) OnClickAction();
}

bool EditDialogBox::Configure(const nlohmann::json& f, std::string* error) {
    // The base reads its fields first; if that fails, the fields below keep their defaults.
    if (!DialogBox::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("InputBox", editPaths.inputBox, "an object path");
    r.String("InputLabel", editPaths.inputLabel, "an object path");
    r.String("InputBG", editPaths.inputBG, "an object path");
    r.String("TwitterLogo", editPaths.logo, "an object path");
    r.Float("BodyHeight", BodyHeight);
    r.Float("modifiedTTHpadding", modifiedTTHpadding);
    r.Float("modifiedHTBpadding", modifiedHTBpadding);
    r.Float("modifiedBTBpadding", modifiedBTBpadding);
    return r.Ok();
}

void EditDialogBox::Awake() {
    DialogBox::Awake();
    GameObject& self = Object();
    InputBox = editPaths.inputBox.empty() ? nullptr : self.FindChild(editPaths.inputBox);
    InputLabel = Part<UiTextInput>(self, editPaths.inputLabel);
    InputBG = Part<UiSprite>(self, editPaths.inputBG);
    TwitterLogo = Part<UiSprite>(self, editPaths.logo);
}

Widget* EditDialogBox::InputArea() const {
    GameObject* box = InputBox.Get();
    return box ? box->GetComponent<Widget>() : nullptr;
}

// Does not call DialogBox::Setup(): the body goes into the input field for editing and the body
// label is blanked. That is why Opened() has to be called here.
DialogBox& EditDialogBox::Setup(std::string_view header, std::string_view body) {
    // The member is static, so setting up one box resets it for every edit box. It holds an empty
    // lambda, not an empty function, because calling an empty std::function throws.
    postTweet = [] {};
    if (UiLabel* h = HeaderLabel.Get()) h->SetText(std::string(header));
    if (UiLabel* b = BodyLabel.Get()) b->SetText(std::string());
    if (UiTextInput* input = InputLabel.Get()) input->text = std::string(body);
    if (UiSprite* bg = InputBG.Get()) bg->size.y = BodyHeight;
    // The touch area keeps 15 units clear of the background's top and bottom edges.
    if (Widget* area = InputArea()) {
        // With the default BodyHeight of 200 the area is 170 high and sits at y -100.
        area->size.y = BodyHeight - 30.0f;
        area->position.y = -0.5f * BodyHeight;
    }
    // The logo stands in for a title.
    if (UiSprite* logo = TwitterLogo.Get()) logo->Object().SetActive(header.empty());
    Opened();
    return *this;
}

bool AdDialogBox::Configure(const nlohmann::json& f, std::string* error) {
    if (!DialogBox::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("DismissButton", adPaths.dismiss, "an object path");
    r.String("GetAppButton", adPaths.getApp, "an object path");
    r.String("AdBackground", adPaths.background, "an object path");
    return r.Ok();
}

void AdDialogBox::Awake() {
    DialogBox::Awake();
    GameObject& self = Object();
    DismissButton = Part<DialogBoxButton>(self, adPaths.dismiss);
    GetAppButton = Part<DialogBoxButton>(self, adPaths.getApp);
    AdBackground = Part<UiSprite>(self, adPaths.background);
}

AdDialogBox& AdDialogBox::SetupAd(Action adAction) {
    if (DialogBoxButton* dismiss = DismissButton.Get()) dismiss->OnClickAction = [this] { Dismiss(); };
    if (DialogBoxButton* getApp = GetAppButton.Get())
        getApp->OnClickAction = [this, adAction = std::move(adAction)] {
            if (adAction) adAction();
            Dismiss();
        };
    return *this;
}

}  // namespace brv
