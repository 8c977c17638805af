/*
 * Keeps the news button's animation and the store badges' counts up to date. An Initialize message
 * refreshes the news button and, once the camera has zoomed in, the badges; NewsReady refreshes
 * the news button alone. Each of these routes resolves the child handles first, so a call may come
 * before Awake.
 */
#include "ui/MainMenuGUI.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/Widget.h"
#include "progression/StoreManager.h"
#include "ui/MenuGUICamera.h"

#include <nlohmann/json.hpp>

namespace brv {

void BuyCountBadge::SetNumBuyables(int n) {
    count = n < 0 ? 0 : n;
    if (UiLabel* label = Object().GetComponentInChildren<UiLabel>(true)) label->SetText(std::to_string(count));
    Object().SetActive(count > 0);
}

void BuyCountBadge::Bounce() {
    const StoreManager* store = StoreManager::SharedInstance;
    // Without a store the count is 0, which hides the badge and skips the animation below.
    SetNumBuyables(store ? store->NumberOfBuyables() : 0);
    if (Widget* w = Object().GetComponent<Widget>(); w && count > 0) {
        // The badge drops to a fifth of its size and grows back, overshooting full size a little
        // before it settles.
        w->scale = glm::vec2(0.2f);
        UiTween::Scale(*w, glm::vec2(1.0f), 0.35f).ease = Ease::OutBack;
    }
}

void BuyCountBadge::Hide() { Object().SetActive(false); }

bool MainMenuGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("NewsButton", newsButtonPath, "an object path");
    r.Strings("buyLabels", badgePaths, "a list of object paths");
    return r.Ok();
}

void MainMenuGUI::Awake() {
    SharedInstance = this;
    Resolve();
}

// The menu starts hidden: its parts are found on first use, woken or not.
void MainMenuGUI::Resolve() {
    if (resolved) return;
    // Set before the search, so the badges are collected once and never added twice.
    resolved = true;
    NewsButton = Object().FindChild(newsButtonPath);
    for (const std::string& path : badgePaths)
        if (GameObject* o = Object().FindChild(path))
            if (auto* badge = o->GetComponent<BuyCountBadge>()) buyLabels.push_back(badge);
}

void MainMenuGUI::OnDestroy() {
    // Another menu may have taken the slot since, so only the current holder clears it.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void MainMenuGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void MainMenuGUI::Initialize() {
    InitializeNews();
    // Back from the store (or the get-loot screen): the badges count what the loot buys now.
    if (const MenuGUICamera* camera = MenuGUICamera::SharedInstance; camera && camera->IsZoomedIn) BounceBuyLabels();
}

void MainMenuGUI::NewsReady(bool hasUnread) {
    unread = hasUnread;
    InitializeNews();
}

void MainMenuGUI::InitializeNews() {
    Resolve();
    // AttentionPulse answers both names: one starts the swelling, the other stops it at normal
    // size.
    if (GameObject* button = NewsButton.Get()) button->BroadcastMessage(unread ? "Play" : "ResetMe");
}

void MainMenuGUI::BounceBuyLabels() {
    Resolve();
    for (auto& badge : buyLabels)
        if (BuyCountBadge* b = badge.Get()) b->Bounce();
}

void MainMenuGUI::HideBuyLabels() {
    Resolve();
    for (auto& badge : buyLabels)
        if (BuyCountBadge* b = badge.Get()) b->Hide();
}

}  // namespace brv
