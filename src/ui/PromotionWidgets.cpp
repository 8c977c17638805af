/*
 * Runs a timed three-text label and the free-loot offer's button and sliding panel. The label
 * advances by a countdown in Update, while the panel moves only when SetShown is called with a new
 * state. A label, widget or button that isn't found is skipped without an error.
 */
#include "ui/PromotionWidgets.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/Widget.h"
#include "services/PromotionManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool CrossPromoTextCycler::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Text("Text1", Texts[0]);
    r.Text("Text2", Texts[1]);
    r.Text("Text3", Texts[2]);
    return r.Ok();
}

void CrossPromoTextCycler::Awake() { label = Object().GetComponentInChildren<UiLabel>(); }

// Its children are made after its own Awake: the label is looked for again once all are there.
void CrossPromoTextCycler::Start() {
    if (!label) label = Object().GetComponentInChildren<UiLabel>();
    if (UiLabel* l = label.Get()) l->SetText(Texts[size_t(OnText)]);
}

// The first text stays 3 s, the other two 5 s each, round and round.
void CrossPromoTextCycler::Update() {
    TimeTillNext -= GetScene().Time().DeltaTime();
    if (TimeTillNext > 0.0f) return;
    OnText = (OnText + 1) % 3;
    // Adding to the remainder, instead of overwriting it, keeps the cycle from drifting: at -0.02
    // s the next 5 s text gets 4.98 s. After a very long frame the timer may still be below zero,
    // and the texts then advance one per frame until it is positive again.
    TimeTillNext += OnText == 0 ? 3.0f : 5.0f;
    if (UiLabel* l = label.Get()) l->SetText(Texts[size_t(OnText)]);
}

// Whoever switches this object on sees it switch itself off again, so the offer does not stay on
// screen.
void FreeLootOfferButton::OnEnable() { Object().SetActive(false); }

void FreeLootOfferButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick")
        if (PromotionManager* promotions = PromotionManager::Instance) promotions->W3IShowOfferWall();
}

bool FreeLootOfferPanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Vec2("extendTween", extendTween);
    r.Vec2("retractTween", retractTween);
    r.Float("SlideTime", SlideTime);
    r.String("freeLootButton", buttonPath, "an object path");
    return r.Ok();
}

void FreeLootOfferPanel::Awake() { freeLootButton = Object().FindChild(buttonPath); }

void FreeLootOfferPanel::SetShown(bool show) {
    // A repeated call with the same state returns here, so it does not start the slide a second
    // time.
    if (show == isShown) return;
    isShown = show;
    if (Widget* w = Object().GetComponent<Widget>()) UiTween::Position(*w, show ? extendTween : retractTween, SlideTime);
}

// Changes only whether the button takes input; its visibility and the panel's place stay as they
// are.
void FreeLootOfferPanel::EnableButton() {
    if (GameObject* b = freeLootButton.Get())
        if (Widget* w = b->GetComponent<Widget>()) w->interactable = true;
}

void FreeLootOfferPanel::DisableButton() {
    if (GameObject* b = freeLootButton.Get())
        if (Widget* w = b->GetComponent<Widget>()) w->interactable = false;
}

}  // namespace brv
