#pragma once
// The store screen: one scrolling table of rows (the upgrade chains, the potions, the trinkets,
// the outfits), each with a collapsed and an expanded form and a buy button. Prices, owning and
// equipping are the store logic's (StoreManager and the potion, trinket and outfit managers);
// the rows only show it and call it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "progression/ProgressEnums.h"

#include <string>
#include <string_view>

namespace brv {

class ComponentRegistry;
class StoreGUI;
class UiScrollPanel;
class UiTable;
struct UpgradeChain;

// Where a row should sit in the store's view: with the view at `scroll` (how far the content is
// moved up) and the row's top at `childY` (0 at the content's top, negative further down), the
// scroll that keeps the row inside the window from 52 to 270 units below the view's top.
float ClampScrollToRow(float scroll, float childY);
// The potion's icon in the atlas ("Potions/" and this).
std::string PotionIconName(PotionTypes kind);

// The parts every row has: an icon, a name, a description, a cost (or an owned mark) and a buy
// button over two backgrounds, the collapsed and the expanded form.
class StoreRow : public Component {
public:
    ObjectHandle Sprite, NameLabel, DescriptionLabel, CostLabel, CoinSprite, CostSection, OwnedSection, BuyButton,
        Collapsed, Expanded, Details, GemHolder, Quantity;
    StoreGUI* mygui = nullptr;
    float CollapsedSize = 104.0f, ExpandedSize = 196.0f;  // the row's height in each form
    bool expanded = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    virtual void Expand();
    virtual void Collapse();
    // Reads the managers again and shows what they say.
    virtual void Refresh() = 0;
    // The buy button's purchase: true when it went through.
    virtual bool Purchase() = 0;

protected:
    void Resolve();
    void SetText(const ObjectHandle& label, const std::string& text);
    void SetSprite(const std::string& sprite);
    void SetShown(const ObjectHandle& object, bool shown);
    void ShowOwned(bool owned);
    void SetHeight(float height);
    bool resolved = false;
};

class UpgradeItem : public StoreRow {
public:
    UpgradeType upgradeType = UpgradeType::None;
    const UpgradeChain* myChain = nullptr;

    void SetupForType(const UpgradeChain& chain, StoreGUI& gui);
    void UpdateForStep();
    void DisableButton();
    void Expand() override;
    void Refresh() override { UpdateForStep(); }
    bool Purchase() override;
};

class PotionItem : public StoreRow {
public:
    PotionTypes potionType = PotionTypes::NotDying;

    void SetupForType(PotionTypes kind, StoreGUI& gui);
    void UpdateForQuantity(int count);
    void Refresh() override;
    bool Purchase() override;
};

class TrinketItem : public StoreRow {
public:
    TrinketType trinketType = TrinketType::EquipOMatic;

    void SetupForType(TrinketType kind, StoreGUI& gui);
    void UpdateForPurchased();
    void Expand() override;
    void Refresh() override { UpdateForPurchased(); }
    bool Purchase() override;
};

class SkinStoreItem : public StoreRow {
public:
    SkinTypes skinType = SkinTypes::MayorKnight;

    void SetupForType(SkinTypes kind, StoreGUI& gui);
    void UpdateForPurchased();
    void Expand() override;
    void Refresh() override { UpdateForPurchased(); }
    bool Purchase() override;
};

// On a row's form: a click expands the row (`Expand`) or collapses it.
class ExpandToggle : public Component {
public:
    bool Expand = true;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

// A row's buy button: buys through the row; when the loot is short it offers the get-loot
// screen, with at most one question of its own open.
class StoreBuyButton : public Component {
public:
    StoreRow* row = nullptr;
    ObjectHandle openBox;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void OnClick();
};
class BuyUpgradeButton : public StoreBuyButton {};
class BuyPotionButton : public StoreBuyButton {};
class BuyTrinketButton : public StoreBuyButton {};
class BuySkinButton : public StoreBuyButton {};

class StoreGUI : public Component {
public:
    static inline StoreGUI* SharedInstance = nullptr;
    // Part of the name of the row or section label to show at the next re-layout.
    static inline std::string NextScrollToItem;

    std::string UpgradePrefab = "UI/Store/UpgradeRow", PotionPrefab = "UI/Store/PotionRow",
                SkinStoreItemPrefab = "UI/Store/SkinRow", TrinketStoreItemPrefab = "UI/Store/TrinketRow";
    ObjectHandle ItemTable, Scroller, TotalLoot, GetLootScreen;
    // The texts the rows fill in.
    std::string FullyUpgradedText = "Fully Upgraded!", NextUpgradeText = "Next Upgrade: ", LevelPrefix = "Level ",
                StockPrefix = "In stock: ", OwnedHint = "Yours.", ForSaleHint = "Not yours yet.";
    std::string MoreCoinsHeader = "Get More Coins!",
                MoreCoinsText = "You don't have enough loot.\nDo you want to get more?", NoText = "No",
                YesText = "Yes";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    void RebuildItemTable();
    void Reposition();
    void CollapseAll();
    void ScrollToChild(GameObject* child);
    void ScrollToChildNamed(std::string_view childPartialName);
    void ScrollToPos(float pos);
    float CalculateScrollPos(GameObject* child) const;
    // The get-loot screen in place of the store (the buy buttons' "Yes").
    void ShowGetLoot();

    UiScrollPanel* ScrollPanel() const;
    UiTable* Table() const;
    int Rebuilds() const { return rebuilds; }

private:
    void Resolve();
    GameObject* AddRow(const std::string& prefab);
    std::string tablePath = "Scroll/Table", scrollerPath = "Scroll", lootPath, getLootName = "GetLootGUI";
    bool resolved = false, rebuilding = false;
    int rebuilds = 0;
};

// The store, equip and get-loot screens' components, for the game's registry.
void RegisterStoreComponents(ComponentRegistry& registry);

}  // namespace brv
