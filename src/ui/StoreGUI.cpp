/*
 * Builds the store's list from the progression managers and handles expanding, buying and
 * scrolling in it. An Initialize message makes StoreGUI rebuild the table: old rows are destroyed,
 * and each new one is instantiated from a template and filled by its SetupForType. A row keeps a
 * pointer back to the screen, which it uses for texts, for collapsing the other rows and for
 * scrolling. Clicks come back as messages: toggles reach the nearest row, and a buy button calls
 * its row's Purchase, which asks a manager and refreshes the row. When a purchase fails, a dialog
 * offers the way to the loot screen.
 */
#include "ui/StoreGUI.h"

#include "core/EnumNames.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/TaskScheduler.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTable.h"
#include "engine/ui/Widget.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"
#include "progression/TrinketManager.h"
#include "run/GameMaster.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/EquipPanel.h"
#include "ui/GetLootGUI.h"
#include "ui/NumberFormat.h"

#include "engine/templates/ComponentRegistry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// The row's code, then its name: the table orders rows by name, so these fix the store's order.
const char* PotionCode(PotionTypes kind) {
    // Sorting is by text, so the two digits are padded: bb02 comes before bb10, where bb2 would
    // not. Unlisted potions get bb99 and land behind the listed ones.
    switch (kind) {
    case PotionTypes::Fireball: return "bb01";
    case PotionTypes::Valor: return "bb02";
    case PotionTypes::InsaneSpeed: return "bb03";
    case PotionTypes::Extortion: return "bb04";
    case PotionTypes::NotDying: return "bb05";
    case PotionTypes::Power: return "bb06";
    case PotionTypes::Thunderclap: return "bb07";
    case PotionTypes::ManaMetabolism: return "bb08";
    default: return "bb99";
    }
}

std::string UpgradeRowName(UpgradeType type) {
    // The prefixes also order the groups: aa for upgrades, bb for potions, bc for trinkets and cc
    // for skins.
    switch (type) {
    case UpgradeType::Weapon: return "aa01 Weapon";
    case UpgradeType::Shield: return "aa02 Shield";
    case UpgradeType::Rampage: return "aa03 Rampage";
    case UpgradeType::Mana: return "aa04 Mana";
    case UpgradeType::Loot: return "aa05 Loot";
    default: return "aa99 " + std::string(EnumName(type));
    }
}

// The cast accepts any class derived from StoreRow, so one test finds all kinds of row. Retired
// components are passed over.
bool IsStoreRow(const GameObject* o) {
    for (const auto& c : o->Components())
        if (!c->IsRetired() && dynamic_cast<const StoreRow*>(c.get())) return true;
    return false;
}

}  // namespace

std::string PotionIconName(PotionTypes kind) {
    // Icon names do not always follow the enum: Extortion uses potion_of_infestation. An unlisted
    // kind gives an empty name.
    switch (kind) {
    case PotionTypes::Fireball: return "potion_of_fireballs";
    case PotionTypes::Valor: return "potion_of_valor";
    case PotionTypes::InsaneSpeed: return "potion_of_insane_speed";
    case PotionTypes::Extortion: return "potion_of_infestation";
    case PotionTypes::NotDying: return "potion_of_not_dying";
    case PotionTypes::Power: return "potion_of_power";
    case PotionTypes::Thunderclap: return "potion_of_thunderclaps";
    case PotionTypes::ManaMetabolism: return "potion_of_mana_metabolism";
    default: return {};
    }
}

// Takes the present scroll s and the row's top as a negative number c, and moves s only as far as
// needed to put the top 52 to 270 units below the view's top. For a row at 400, c is -400 and the
// range is 130 to 348: a scroll of 0 becomes 130, 200 stays, and 500 becomes 348.
float ClampScrollToRow(float s, float c) {
    if (s < -270.0f - c) return -270.0f - c;
    if (s > -52.0f - c) return -52.0f - c;
    return s;
}

// ---- rows

bool StoreRow::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("CollapsedSize", CollapsedSize);
    r.Float("ExpandedSize", ExpandedSize);
    r.Require(CollapsedSize > 0 && ExpandedSize > 0, "the sizes must be above 0");
    return r.Ok();
}

void StoreRow::Awake() { Resolve(); }

// Called from Awake and from each SetupForType, because a row can be set up before it has woken.
// Only the first call looks the parts up; a part the template lacks stays null and is skipped
// later.
void StoreRow::Resolve() {
    if (resolved) return;
    resolved = true;
    GameObject& self = Object();
    auto find = [&](const char* path) -> ObjectHandle { return self.FindChild(path); };
    Sprite = find("Icon");
    NameLabel = find("Name");
    DescriptionLabel = find("Description");
    CostSection = find("CostSection");
    CostLabel = find("CostSection/Cost");
    CoinSprite = find("CostSection/Coin");
    OwnedSection = find("OwnedSection");
    BuyButton = find("BuyHolder/Buy");
    Collapsed = find("Collapsed");
    Expanded = find("Expanded");
    Details = find("Expanded/Details");
    GemHolder = find("Expanded/GemHolder");
    Quantity = find("Icon/Quantity");
    if (GameObject* b = BuyButton.Get())
        if (auto* buy = b->GetComponent<StoreBuyButton>()) buy->row = this;
}

// These are the two messages that an ExpandToggle sends to its row.
void StoreRow::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Expand") Expand();
    else if (name == "Collapse") Collapse();
}

// Does nothing when the object or its label is missing, so a template may leave parts out.
// SetSprite and SetShown keep the same rule.
void StoreRow::SetText(const ObjectHandle& label, const std::string& text) {
    if (GameObject* o = label.Get())
        if (auto* l = o->GetComponent<UiLabel>()) l->SetText(text);
}

void StoreRow::SetSprite(const std::string& sprite) {
    if (GameObject* o = Sprite.Get())
        if (auto* s = o->GetComponent<UiSprite>()) s->sprite = sprite;
}

void StoreRow::SetShown(const ObjectHandle& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void StoreRow::ShowOwned(bool owned) {
    SetShown(CostSection, !owned);
    SetShown(OwnedSection, owned);
    // The holder around the buy button is switched, not the button, so everything in it disappears
    // for an owned item.
    if (GameObject* b = BuyButton.Get())
        if (GameObject* holder = b->Parent()) holder->SetActive(!owned);
    SetText(Details, owned ? (mygui ? mygui->OwnedHint : "") : (mygui ? mygui->ForSaleHint : ""));
}

void StoreRow::SetHeight(float height) {
    if (auto* w = Object().GetComponent<Widget>()) w->size.y = height;
}

void StoreRow::Expand() {
    // Must come before expanded is set, since CollapseAll closes every row marked as expanded and
    // would close this one as well. It leaves at most one row open.
    if (mygui) mygui->CollapseAll();
    expanded = true;
    if (GameObject* e = Expanded.Get()) {
        e->SetActive(true);
        if (auto* w = e->GetComponent<Widget>()) w->scale = glm::vec2(1.0f);
    }
    SetShown(Collapsed, false);
    SetHeight(ExpandedSize);
    if (!mygui) return;
    mygui->Reposition();
    // Once the table has the new height, the row is brought into view.
    ObjectHandle self = &Object();
    // The task captures the screen pointer and a handle to the row instead of this. The row may be
    // gone when the task runs, and the pointer is used only while that screen is still the shared
    // instance.
    StoreGUI* gui = mygui;
    GetScene().Tasks().Invoke(this, 0.0, [gui, self] {
        if (GameObject* o = self.Get(); o && StoreGUI::SharedInstance == gui) gui->ScrollToChild(o);
    });
}

// Also run at the end of every set-up, so a new row starts closed at its collapsed height whatever
// state its template has.
void StoreRow::Collapse() {
    expanded = false;
    SetShown(Collapsed, true);
    SetShown(Expanded, false);
    SetHeight(CollapsedSize);
    if (mygui) mygui->Reposition();
}

void UpgradeItem::SetupForType(const UpgradeChain& chain, StoreGUI& gui) {
    Resolve();
    mygui = &gui;
    // Only the address is kept, so the chain must outlive the row. RebuildItemTable passes chains
    // from the StoreManager's own list.
    myChain = &chain;
    upgradeType = chain.upgradeType;
    Object().SetName(UpgradeRowName(upgradeType));
    SetText(NameLabel, chain.UpgradeName);
    // The row is closed first and then filled for the level reached, with mygui already set
    // because the texts come from it.
    Collapse();
    UpdateForStep();
}

void UpgradeItem::UpdateForStep() {
    ProgressManager* progress = ProgressManager::SharedInstance;
    const StoreManager* store = StoreManager::SharedInstance;
    // Without a progress manager the row shows level 0.
    const int level = progress ? progress->GetUpgradeLevelForChainType(upgradeType) : 0;
    // All gems go off before the reached ones go on, so the row is also right after the level has
    // dropped. Children whose names do not start with "gem" are left alone.
    if (GameObject* holder = GemHolder.Get())
        for (GameObject* gem : holder->Children())
            if (gem->Name().rfind("gem", 0) == 0) gem->SetActive(false);
    if (GameObject* holder = GemHolder.Get())
        for (int i = 0; i < level; ++i)
            if (GameObject* gem = holder->FindChild("gem" + std::to_string(i))) gem->SetActive(true);
    // With no next step the row shows its completed text, clears the cost and loses its button.
    const UpgradeStep* next = store ? store->GetNextUpgradeStep(upgradeType) : nullptr;
    if (!next) {
        SetText(DescriptionLabel, mygui ? mygui->FullyUpgradedText : "Fully Upgraded!");
        SetText(CostLabel, "");
        DisableButton();
    } else {
        SetText(DescriptionLabel, (mygui ? mygui->NextUpgradeText : "") + next->Description);
        SetText(CostLabel, FormatCountOrEmpty(next->Cost));
        // Undoes what DisableButton hid, so a row that was complete can offer a step again.
        SetShown(CoinSprite, true);
        SetShown(CostSection, true);
        if (GameObject* b = BuyButton.Get())
            if (GameObject* holder = b->Parent()) holder->SetActive(true);
    }
    SetText(Details, (mygui ? mygui->LevelPrefix : "") + std::to_string(level) + " / " +
                         std::to_string(UpgradeChain::stepsPerChain));
    // The icon follows the level, so it changes with each step bought.
    if (myChain) SetSprite(myChain->GetSpriteForUpgradeLevel(level));
}

void UpgradeItem::DisableButton() {
    if (GameObject* b = BuyButton.Get())
        if (GameObject* holder = b->Parent()) holder->SetActive(false);
    SetShown(CoinSprite, false);
}

void UpgradeItem::Expand() {
    StoreRow::Expand();
    const StoreManager* store = StoreManager::SharedInstance;
    // Checked again on every opening, so a chain completed since the last refresh offers no
    // button.
    if (store && !store->GetNextUpgradeStep(upgradeType)) DisableButton();
}

// Returns true only when the manager made the purchase. StoreBuyButton relies on this result, and
// the row shows the new level and the next cost at once.
bool UpgradeItem::Purchase() {
    StoreManager* store = StoreManager::SharedInstance;
    if (!store || !store->PurchaseUpgrade(upgradeType)) return false;
    UpdateForStep();
    return true;
}

void PotionItem::SetupForType(PotionTypes kind, StoreGUI& gui) {
    Resolve();
    mygui = &gui;
    potionType = kind;
    const PotionManager* potions = PotionManager::SharedInstance;
    Object().SetName(std::string(PotionCode(kind)) + " " + PotionManager::PotionName(kind));
    SetText(NameLabel, PotionManager::PotionName(kind));
    SetText(DescriptionLabel, PotionManager::PotionDescription(kind));
    // Without a PotionManager the cost is shown as 0 and, through Refresh, so is the stock.
    SetText(CostLabel, FormatCount(potions ? potions->GetPotionCost(kind) : 0));
    SetSprite("Potions/" + PotionIconName(kind));
    Collapse();
    Refresh();
}

void PotionItem::Refresh() {
    const PotionManager* potions = PotionManager::SharedInstance;
    UpdateForQuantity(potions ? potions->GetPotionQuantity(potionType) : 0);
}

void PotionItem::UpdateForQuantity(int count) {
    // The badge on the icon is hidden at zero, while the details line goes on showing the stock. A
    // negative count reads as 0 there.
    SetShown(Quantity, count > 0);
    if (GameObject* q = Quantity.Get())
        if (auto* l = q->GetComponentInChildren<UiLabel>(true)) l->SetText(std::to_string(count));
    SetText(Details, (mygui ? mygui->StockPrefix : "") + std::to_string(std::max(count, 0)));
}

bool PotionItem::Purchase() {
    StoreManager* store = StoreManager::SharedInstance;
    if (!store || !store->PurchasePotion(potionType, 1)) return false;
    Refresh();
    return true;
}

void TrinketItem::SetupForType(TrinketType kind, StoreGUI& gui) {
    Resolve();
    mygui = &gui;
    trinketType = kind;
    // Only the prefix is fixed, so trinkets follow one another by their enum names, not by price
    // or by their order in the manager.
    Object().SetName("bc" + std::string(EnumName(kind)));
    const TrinketManager* trinkets = TrinketManager::SharedInstance;
    // An undefined trinket keeps the texts and icon of its template; the row itself stays in the
    // table.
    if (const Trinket* t = trinkets ? trinkets->Definition(kind) : nullptr) {
        SetText(NameLabel, t->Name);
        SetText(DescriptionLabel, t->Description);
        SetText(CostLabel, FormatCount(t->Price));
        SetSprite(t->FullIconName());
    }
    Collapse();
    UpdateForPurchased();
}

void TrinketItem::UpdateForPurchased() {
    const TrinketManager* trinkets = TrinketManager::SharedInstance;
    // Without both managers ownership cannot be told, so the row keeps its present look.
    if (!ProgressManager::SharedInstance || !trinkets) return;
    ShowOwned(trinkets->IsTrinketUnlocked(trinketType));
}

void TrinketItem::Expand() {
    StoreRow::Expand();
    // The base class has opened the row by now; this refreshes the owned look and the hint in the
    // details.
    UpdateForPurchased();
    // The base class scrolls only in a later task. This scroll can happen at once, because
    // CalculateScrollPos adds up the rows' sizes itself.
    if (mygui) mygui->ScrollToChild(&Object());
}

bool TrinketItem::Purchase() {
    TrinketManager* trinkets = TrinketManager::SharedInstance;
    if (!trinkets || !trinkets->PurchaseTrinket(trinketType)) return false;
    UpdateForPurchased();
    return true;
}

void SkinStoreItem::SetupForType(SkinTypes kind, StoreGUI& gui) {
    Resolve();
    mygui = &gui;
    skinType = kind;
    // The cc prefix puts skins behind all the other groups.
    Object().SetName("cc" + std::string(EnumName(kind)));
    if (const SkinManager* skins = SkinManager::SharedInstance) {
        SetText(NameLabel, skins->SkinName(kind));
        SetText(DescriptionLabel, skins->SkinDescription(kind));
        SetText(CostLabel, FormatCount(skins->SkinPrice(kind)));
        SetSprite(skins->SkinIconForType(kind));
    }
    Collapse();
    UpdateForPurchased();
}

void SkinStoreItem::UpdateForPurchased() {
    ProgressManager* progress = ProgressManager::SharedInstance;
    // With no progress manager the owned state is unknown and the row is left as it is.
    if (!progress) return;
    ShowOwned(progress->IsSkinUnlocked(skinType));
}

void SkinStoreItem::Expand() {
    StoreRow::Expand();
    UpdateForPurchased();
}

bool SkinStoreItem::Purchase() {
    SkinManager* skins = SkinManager::SharedInstance;
    if (!skins || !skins->PurchaseSkin(skinType)) return false;
    UpdateForPurchased();
    return true;
}

// ---- toggles and buttons

bool ExpandToggle::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("Expand", Expand);
    return r.Ok();
}

void ExpandToggle::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    // Up to the row it belongs to: a store row or a get-loot entry.
    for (GameObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<StoreRow>() || o->GetComponent<GetLootItem>()) {
            // Sent by name, so the same toggle works for both kinds of entry. The search stops at
            // the first match, and outer parents get no message.
            o->SendMessage(Expand ? "Expand" : "Collapse");
            return;
        }
}

void StoreBuyButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") OnClick();
}

void StoreBuyButton::OnClick() {
    // A successful purchase ends here, as the row has refreshed itself. Any false result leads on
    // to the dialog about more coins.
    if (!row || row->Purchase()) return;
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs) return;
    // Repeated clicks while the box is still open do not stack further boxes.
    if (GameObject* open = openBox.Get(); open && dialogs->IsOpen(open->GetComponent<DialogBox>())) return;
    StoreGUI* gui = row->mygui;
    if (!gui) return;
    DialogBox* box = dialogs->AddDialogBox(gui->MoreCoinsHeader, gui->MoreCoinsText);
    if (!box) return;
    openBox = &box->Object();
    box->AddButton(gui->NoText, nullptr);
    // Captures the screen and not this button, because a rebuild of the table destroys the rows
    // while the box may still be open. The comparison keeps the pointer from being used after
    // another screen has taken over or this one has gone.
    box->AddButton(gui->YesText, [gui] {
        if (gui && StoreGUI::SharedInstance == gui) gui->ShowGetLoot();
    });
}

// ---- the screen

bool StoreGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("UpgradePrefab", UpgradePrefab, "a template path");
    r.String("PotionPrefab", PotionPrefab, "a template path");
    r.String("SkinStoreItemPrefab", SkinStoreItemPrefab, "a template path");
    r.String("TrinketStoreItemPrefab", TrinketStoreItemPrefab, "a template path");
    r.String("ItemTable", tablePath, "an object path");
    r.String("Scroller", scrollerPath, "an object path");
    r.String("TotalLoot", lootPath, "an object path");
    r.String("GetLootGUI", getLootName, "an object name");
    r.Text("FullyUpgradedText", FullyUpgradedText);
    r.Text("NextUpgradeText", NextUpgradeText);
    r.Text("LevelPrefix", LevelPrefix);
    r.Text("StockPrefix", StockPrefix);
    r.Text("OwnedHint", OwnedHint);
    r.Text("ForSaleHint", ForSaleHint);
    r.Text("MoreCoinsHeader", MoreCoinsHeader);
    r.Text("MoreCoinsText", MoreCoinsText);
    r.Text("NoText", NoText);
    r.Text("YesText", YesText);
    return r.Ok();
}

void StoreGUI::Awake() {
    SharedInstance = this;
    Resolve();
}

void StoreGUI::OnDestroy() {
    // Rows' tasks and dialog answers compare their pointer with this slot, so clearing it makes
    // them do nothing once the screen is gone.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// The screen starts hidden: its parts are found on first use, woken or not.
void StoreGUI::Resolve() {
    if (resolved) return;
    // Set before the lookups, so they run once even if a part is not found. Only the loot screen
    // is looked for again, in ShowGetLoot.
    resolved = true;
    ItemTable = Object().FindChild(tablePath);
    Scroller = Object().FindChild(scrollerPath);
    if (!lootPath.empty()) TotalLoot = Object().FindChild(lootPath);
    if (!getLootName.empty()) GetLootScreen = GetScene().FindAny(getLootName);
}

void StoreGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

UiScrollPanel* StoreGUI::ScrollPanel() const {
    return Scroller.Get() ? Scroller.Get()->GetComponent<UiScrollPanel>() : nullptr;
}

UiTable* StoreGUI::Table() const { return ItemTable.Get() ? ItemTable.Get()->GetComponent<UiTable>() : nullptr; }

void StoreGUI::Initialize() {
    Resolve();
    // Both managers are needed to fill the rows; without them the table stays as it was and the
    // visit is not recorded.
    if (!ProgressManager::SharedInstance || !StoreManager::SharedInstance) return;
    // The visit is written only the first time, not at every opening.
    if (ProgressManager* progress = ProgressManager::SharedInstance; !progress->GetProgressStore().StoreVisited)
        progress->SetStoreVisited(true);
    RebuildItemTable();
    // Sent after the rebuild, so the new rows are among the receivers.
    Object().BroadcastMessage("UpdateLootAmount");
}

// Returns null when the scene has no templates, the table is missing or the template cannot be
// made. The callers then skip that row and carry on with the next.
GameObject* StoreGUI::AddRow(const std::string& prefab) {
    TemplateLibrary* templates = GetScene().Templates();
    GameObject* table = ItemTable.Get();
    if (!templates || !table) return nullptr;
    std::string error;
    GameObject* row = templates->Instantiate(GetScene(), prefab, table, &error);
    if (row) row->transform.SetLocalPosition(glm::vec3(0.0f));
    return row;
}

void StoreGUI::RebuildItemTable() {
    Resolve();
    GameObject* table = ItemTable.Get();
    const StoreManager* store = StoreManager::SharedInstance;
    if (!table || !store) return;
    ++rebuilds;
    // Setting up a row collapses it, and collapsing calls Reposition. The flag stops that call
    // from spending the pending scroll on a table that is only partly filled.
    rebuilding = true;
    // Rows go at once, so the new ones never meet the old under the same names.
    std::vector<GameObject*> old;
    // The rows are collected first, because destroying them directly would change the list of
    // children during the walk. Children that are not store rows stay.
    for (GameObject* child : table->Children())
        if (IsStoreRow(child)) old.push_back(child);
    for (GameObject* row : old) GetScene().DestroyImmediate(row);

    for (const UpgradeChain& chain : store->UpgradeChains)
        if (GameObject* row = AddRow(UpgradePrefab))
            if (auto* item = row->GetComponent<UpgradeItem>()) item->SetupForType(chain, *this);
    // Runs over every value below MAX, so a potion added to the enum gets a row without a change
    // here; its code and icon come from the two switches above.
    for (int32_t i = 0; i < int32_t(PotionTypes::MAX); ++i)
        if (GameObject* row = AddRow(PotionPrefab))
            if (auto* item = row->GetComponent<PotionItem>()) item->SetupForType(PotionTypes(i), *this);
    const TrinketManager* trinkets = TrinketManager::SharedInstance;
    if (trinkets && trinkets->TrinketFeatureEnabled) {
        for (const Trinket& t : trinkets->Trinkets)
            if (GameObject* row = AddRow(TrinketStoreItemPrefab))
                if (auto* item = row->GetComponent<TrinketItem>()) item->SetupForType(t.Type, *this);
    } else {
        // The store rows are gone by now, so this hides other children of the table whose names
        // carry the trinket prefix.
        for (GameObject* child : table->Children())
            if (child->Name().rfind("bc", 0) == 0) child->SetActive(false);
    }
    // Starts at 1, so the skin with value 0 is not offered for sale.
    for (int32_t i = 1; i < int32_t(SkinTypes::Max); ++i)
        if (GameObject* row = AddRow(SkinStoreItemPrefab))
            if (auto* item = row->GetComponent<SkinStoreItem>()) item->SetupForType(SkinTypes(i), *this);
    rebuilding = false;
    // The scroll held back during the rebuild is carried out here, a tenth of a second later.
    GetScene().Tasks().Invoke(this, 0.1, [this] { Reposition(); });
}

void StoreGUI::Reposition() {
    // The toolkit's table lays itself out every frame; what is left here is the pending scroll,
    // once the table is whole again (the new rows collapse themselves as they are set up).
    if (NextScrollToItem.empty() || rebuilding) return;
    // The request is copied and cleared before it is carried out, so it scrolls once and later
    // calls leave the player's own scrolling alone.
    const std::string wanted = NextScrollToItem;
    NextScrollToItem.clear();
    ScrollToChildNamed(wanted);
}

// Only open rows are touched, which spares the closed ones a needless change of size and call of
// Reposition.
void StoreGUI::CollapseAll() {
    GameObject* table = ItemTable.Get();
    if (!table) return;
    for (GameObject* child : table->Children())
        if (StoreRow* row = child->GetComponent<StoreRow>(); row && row->expanded) row->Collapse();
}

// Matches any part of a name and takes the first hit in the table's order, so "bb05" is enough to
// find the NotDying row. Without a match the scroll stays where it is.
void StoreGUI::ScrollToChildNamed(std::string_view part) {
    GameObject* table = ItemTable.Get();
    if (!table) return;
    const UiTable* t = Table();
    for (GameObject* child : t ? t->OrderedChildren() : table->Children())
        if (child->Name().find(part) != std::string::npos) {
            ScrollToChild(child);
            return;
        }
}

void StoreGUI::ScrollToChild(GameObject* child) {
    if (child) ScrollToPos(CalculateScrollPos(child));
}

float StoreGUI::CalculateScrollPos(GameObject* child) const {
    const UiScrollPanel* scroller = ScrollPanel();
    const UiTable* table = Table();
    const float s = scroller ? scroller->scroll.y : 0.0f;
    // With no table or child the present scroll is returned, so the view does not move.
    if (!table || !child) return s;
    // The child's top below the content's top, from the sizes of the rows before it (the
    // table's own layout is a frame behind a row that just changed its size).
    float top = table->padding.y;
    // Adds height and spacing for each row before the child. With a padding of 10 and two rows of
    // 80 spaced by 5 the top is 180, so the allowed scroll runs from -90 to 128 and a scroll of
    // 200 becomes 128.
    for (GameObject* o : table->OrderedChildren()) {
        if (o == child) break;
        if (const Widget* w = o->GetComponent<Widget>()) top += w->LayoutSize().y * w->scale.y + table->spacing.y;
    }
    return ClampScrollToRow(s, -top);
}

// The position can be negative for the first rows: a top of 10 allows -42 at most, which is raised
// to 0 here.
void StoreGUI::ScrollToPos(float pos) {
    UiScrollPanel* scroller = ScrollPanel();

    if (!scroller) return;
    // The view's clipping follows the panel itself; the layout holds the scroll within the
    // content at every pass.
    scroller->scroll.y = std::max(pos, 0.0f);
}

void StoreGUI::ShowGetLoot() {
    GameMaster::SetGameGUI(&Object(), false);
    // Looks again when the screen was not found during Resolve, for example because it was created
    // later.
    if (!GetLootScreen) GetLootScreen = GetScene().FindAny(getLootName);
    GameMaster::SetGameGUI(GetLootScreen.Get(), true);
}

// Ties the names used in templates to their classes. A class must be registered before a template
// that names it is instantiated, and a renamed entry must be renamed in the templates too.
void RegisterStoreComponents(ComponentRegistry& registry) {
    registry.Register<StoreGUI>("StoreGUI");
    registry.Register<UpgradeItem>("UpgradeItem");
    registry.Register<PotionItem>("PotionItem");
    registry.Register<TrinketItem>("TrinketItem");
    registry.Register<SkinStoreItem>("SkinStoreItem");
    registry.Register<ExpandToggle>("ExpandToggle");
    registry.Register<BuyUpgradeButton>("BuyUpgradeButton");
    registry.Register<BuyPotionButton>("BuyPotionButton");
    registry.Register<BuyTrinketButton>("BuyTrinketButton");
    registry.Register<BuySkinButton>("BuySkinButton");
    registry.Register<EquipTexts>("EquipTexts");
    registry.Register<EquipPotionButton>("EquipPotionButton");
    registry.Register<EquipSkinCheckbox>("EquipSkinCheckbox");
    registry.Register<EquipTrinketCheckbox>("EquipTrinketCheckbox");
    registry.Register<GetLootGUI>("GetLootGUI");
    registry.Register<GetLootItem>("GetLootItem");
    registry.Register<BuyLootButton>("BuyLootButton");
}

}  // namespace brv
