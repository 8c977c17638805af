#pragma once
// The get-loot screen: free offers, each paying loot once. Following the game's account or
// liking its page opens that address in the browser after the player agrees.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace brv {

class GetLootGUI;

enum class FreeOfferKind : int32_t { FollowTwitter = 2, LikeFacebook = 3, OfferWall = 6 };

struct FreeOffer {
    FreeOfferKind kind = FreeOfferKind::FollowTwitter;
    int loot = 0;
    int sortOrder = 0;
};

// One offer's entry; its button claims it.
class GetLootItem : public Component {
public:
    ObjectHandle AmountLabel, BuyLootButton, Collapsed, Expanded, Description;
    GetLootGUI* LootGUI = nullptr;
    ObjectHandle DragPanel;
    bool AllowExpansion = true;
    FreeOffer offer;

    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Expand();
    void Collapse();
};

// On an entry's button: hands the click to the entry's screen.
class BuyLootButton : public Component {
public:
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

class GetLootGUI : public Component {
public:
    static inline GetLootGUI* SharedInstance = nullptr;
    static inline std::string NextScrollToItem;

    ObjectHandle GetLootItemTable, PanelToDrag, Scroller;
    std::string FacebookItemPrefab = "UI/GetLoot/LikeEntry", TwitterItemPrefab = "UI/GetLoot/FollowEntry",
                OfferWallItemPrefab = "UI/GetLoot/OfferWallEntry";
    // The game's page and account; build settings unless the scene names others.
    std::string FacebookURL, TwitterURL;
    std::vector<FreeOffer> offers;
    int nextPromoAward = 0;  // shown in the award box still to come
    ObjectHandle openBox;
    std::string LootSuffix = " Loot", VisitHeader = "Leaving the Game",
                VisitFollowText = "This opens the game's account in your browser. Go there now?",
                VisitLikeText = "This opens the game's page in your browser. Go there now?", VisitGo = "OK",
                NoText = "No", AwardHeader = "Coins Awarded!", AwardPrefix = "You've been gifted ",
                AwardSuffix = " coins!";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    void SetupProducts();
    void LootButtonClicked(const FreeOffer& offer);
    // The player agreed to visit: the address opens, and the loot and the claim are kept at
    // once, in one save; the box telling of it follows a second later.
    void ClaimOffer(const FreeOffer& offer);
    void DoPromoCoinAward(int lootAmount);
    void ShowCoinAwardPopup();
    void Reposition();
    void CollapseAll();
    void ScrollToPos(float pos);
    void ScrollToChild(GameObject* child);
    void ScrollToChildNamed(std::string_view childPartialName);
    float CalculateScrollPos(GameObject* child) const;
    int Entries() const;

private:
    void Resolve();
    bool resolved = false;
    std::string tablePath = "Scroll/Table", scrollerPath = "Scroll";
};

}  // namespace brv
