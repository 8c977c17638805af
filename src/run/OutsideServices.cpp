/*
 * Hands callbacks to the news, store, trinket, skin, progress and potion managers so that they
 * reach screens and services they don't know themselves. News travels from the news manager to the
 * news panel and the main menu, and the panel's "read" signal travels back the same way. Purchases
 * and progress events go on to AnalyticsManager, and potions can ask for an ad. The callbacks
 * capture nothing and look up their targets when they run, so no pointer into a scene is held
 * between calls. A manager that is absent when connecting is skipped, so connect after the
 * managers have set their shared instances.
 */
#include "run/OutsideServices.h"

#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "services/Social.h"
#include "ui/ButtonBugs.h"
#include "ui/PromotionWidgets.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"
#include "progression/TrinketManager.h"
#include "services/Analytics.h"
#include "services/PromotionManager.h"
#include "services/TolvNewsManager.h"
#include "ui/MainMenuGUI.h"
#include "ui/NewsPanel.h"

namespace brv {
namespace {

// Both screens start hidden, so they may not have woken when the news comes in.
NewsPanel* FindNewsPanel(Scene& scene) {
    GameObject* panel = scene.FindAny("NewsGUI");
    return panel ? panel->GetComponent<NewsPanel>() : nullptr;
}

// Null when the scene has no such object or the object lacks the component; the callers then skip
// the menu.
MainMenuGUI* FindMainMenu(Scene& scene) {
    GameObject* menu = scene.FindAny("MainMenuGUI");
    return menu ? menu->GetComponent<MainMenuGUI>() : nullptr;
}

// Without a news manager nothing is connected, not even the panel's read signal.
void ConnectNews(Scene& scene) {
    TolvNewsManager* news = TolvNewsManager::SharedInstance;
    if (!news) return;
    // The id outlives the scene, so connecting again first removes the handler of the previous
    // call. Without that, a second game scene would have the same news delivered twice.
    static int handler = 0;
    if (handler) TolvNewsManager::RemoveNewsReadyHandler(handler);
    handler = TolvNewsManager::AddNewsReadyHandler([] {
        TolvNewsManager* manager = TolvNewsManager::SharedInstance;
        if (!manager) return;
        if (NewsPanel* panel = FindNewsPanel(manager->GetScene())) {
            // The panel has its own entry type, so the cached items are copied field by field and
            // the list is then moved into the panel.
            std::vector<NewsEntry> entries;
            for (const TolvNewsItem& item : manager->CachedNewsItems)
                entries.push_back({item.NewsHeadline, item.NewsBody, item.NewsDate, item.NewsLinkURL});
            panel->NewsReady(std::move(entries));
        }
        // The menu is told only whether unread news exists, and is told even when no panel was
        // found.
        if (MainMenuGUI* menu = FindMainMenu(manager->GetScene())) menu->NewsReady(manager->IsUnreadNews());
    });
    if (NewsPanel* panel = FindNewsPanel(scene))
        panel->onNewsRead = [] {
            TolvNewsManager* manager = TolvNewsManager::SharedInstance;
            if (!manager) return;
            // Marked as read before the menu is refreshed, because the menu's state comes from
            // IsUnreadNews just after.
            manager->SetNewsRead();
            if (MainMenuGUI* menu = FindMainMenu(manager->GetScene())) menu->NewsReady(manager->IsUnreadNews());
        };
}

// The store, trinkets and skins report an event with one key and value; progress reports a bare
// event name, so it needs a callback of its own shape.
void ConnectAnalytics() {
    auto withParameter = [](std::string_view event, std::string_view key, std::string_view value) {
        AnalyticsManager::logEvent(event, key, value);
    };
    if (StoreManager* store = StoreManager::SharedInstance) store->OnAnalyticsEvent = withParameter;
    if (TrinketManager* trinkets = TrinketManager::SharedInstance) trinkets->OnAnalyticsEvent = withParameter;
    if (SkinManager* skins = SkinManager::SharedInstance) skins->OnAnalyticsEvent = withParameter;
    if (ProgressManager* progress = ProgressManager::SharedInstance)
        progress->OnAnalyticsEvent = [](std::string_view event) { AnalyticsManager::logEvent(event); };
}

}  // namespace

// Each type is registered under its class name written out as a string. Renaming a class does not
// change the string beside it.
void RegisterOutsideComponents(ComponentRegistry& registry) {
    registry.Register<TolvNewsManager>("TolvNewsManager");
    registry.Register<PromotionManager>("PromotionManager");
    registry.Register<TweetPile>("TweetPile");
    registry.Register<SocialManager>("SocialManager");
    registry.Register<ReviewBegManager>("ReviewBegManager");
    registry.Register<BugController>("BugController");
    registry.Register<BugRequester>("BugRequester");
    registry.Register<ButtonBug>("ButtonBug");
    registry.Register<TwitterBug>("TwitterBug");
    registry.Register<FacebookBug>("FacebookBug");
    registry.Register<GameCenterBug>("GameCenterBug");
    registry.Register<SlaveButtonBug>("SlaveButtonBug");
    registry.Register<SplatFade>("SplatFade");
    registry.Register<SocialLink>("SocialLink");
    registry.Register<CrossPromoTextCycler>("CrossPromoTextCycler");
    registry.Register<FreeLootOfferButton>("FreeLootOfferButton");
    registry.Register<FreeLootOfferPanel>("FreeLootOfferPanel");
}

void ConnectOutsideServices(Scene& scene) {
    ConnectNews(scene);
    ConnectAnalytics();
    if (PotionManager* potions = PotionManager::SharedInstance)
        potions->ShowAd = [] {
            // Looked up at the moment of the request: with no promotion manager by then, the
            // request does nothing.
            if (PromotionManager* promotions = PromotionManager::Instance) promotions->ShowAd();
        };
}

}  // namespace brv
