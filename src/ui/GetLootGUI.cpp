/*
 * Lists free offers as entries built from templates and pays loot for the claimed ones. Initialize
 * calls SetupProducts, which rebuilds the entries and leaves out offers the record marks as
 * claimed. A click goes from BuyLootButton up to its GetLootItem and on to LootButtonClicked,
 * which asks in a dialog. Agreeing runs ClaimOffer, which opens the address, marks the record and
 * pays through DoPromoCoinAward; ShowCoinAwardPopup later reports the loot and has the list
 * rebuilt.
 */
#include "ui/GetLootGUI.h"

#include "core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/TaskScheduler.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiTable.h"
#include "engine/ui/Widget.h"
#include "progression/ProgressManager.h"
#include "progression/StoreManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/NumberFormat.h"
#include "ui/StoreGUI.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

// The game's own addresses, set by the build.
#ifndef BRV_SOCIAL_PAGE_URL
#define BRV_SOCIAL_PAGE_URL "https://social.brevarion.example/brevarion"
#endif
#ifndef BRV_SOCIAL_ACCOUNT_URL
#define BRV_SOCIAL_ACCOUNT_URL "https://chirp.brevarion.example/brevarion"
#endif

namespace brv {
namespace {

// An offer wall matches neither test, so it never counts as claimed and stays in the list.
bool Claimed(const ProgressManager& progress, FreeOfferKind kind) {
    return (kind == FreeOfferKind::LikeFacebook && progress.HasLikedFacebook()) ||
           (kind == FreeOfferKind::FollowTwitter && progress.HasFollowedTwitter());
}

}  // namespace

// ---- entries

void GetLootItem::Awake() {
    AmountLabel = Object().FindChild("Amount");
    BuyLootButton = Object().FindChild("ClaimHolder/Claim");
    Collapsed = Object().FindChild("Collapsed");
    Expanded = Object().FindChild("Expanded");
    Description = Object().FindChild("Expanded/Description");
}

void GetLootItem::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Expand") Expand();
    else if (name == "Collapse") Collapse();
}

void GetLootItem::Expand() {
    const UiLabel* text = Description.Get() ? Description.Get()->GetComponent<UiLabel>() : nullptr;
    // A description of at most one byte counts as empty, and such an entry stays closed.
    if (!AllowExpansion || !text || text->text.size() <= 1) return;
    // This closes every entry, this one included, so it has to come before the lines that open
    // this one. The result is one open entry at a time.
    if (LootGUI) LootGUI->CollapseAll();
    if (GameObject* e = Expanded.Get()) e->SetActive(true);
    if (GameObject* c = Collapsed.Get()) c->SetActive(false);
    // The widget's height changes with the state, 150 open and 96 closed, so Expand and Collapse
    // must stay a matched pair.
    if (auto* w = Object().GetComponent<Widget>()) w->size.y = 150.0f;
}

void GetLootItem::Collapse() {
    if (GameObject* e = Expanded.Get()) e->SetActive(false);
    if (GameObject* c = Collapsed.Get()) c->SetActive(true);
    if (auto* w = Object().GetComponent<Widget>()) w->size.y = 96.0f;
}

void BuyLootButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    // Climbs to the nearest ancestor with a GetLootItem, so the button may sit at any depth inside
    // the entry's template. The return stops the climb even when that item has no LootGUI.
    for (GameObject* o = Object().Parent(); o; o = o->Parent())
        if (GetLootItem* item = o->GetComponent<GetLootItem>()) {
            if (item->LootGUI) item->LootGUI->LootButtonClicked(item->offer);
            return;
        }
}

// ---- the screen

bool GetLootGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("GetLootItemTable", tablePath, "an object path");
    r.String("Scroller", scrollerPath, "an object path");
    r.String("FacebookItemPrefab", FacebookItemPrefab, "a template path");
    r.String("TwitterItemPrefab", TwitterItemPrefab, "a template path");
    r.String("OfferWallItemPrefab", OfferWallItemPrefab, "a template path");
    // The build's addresses go in first so that the two reads below can replace them from the
    // scene data.
    FacebookURL = BRV_SOCIAL_PAGE_URL;
    TwitterURL = BRV_SOCIAL_ACCOUNT_URL;
    r.String("FacebookURL", FacebookURL, "an address");
    r.String("TwitterURL", TwitterURL, "an address");
    r.List("Offers", offers, "a list of {kind, loot, sortOrder}", [](const nlohmann::json& e, FreeOffer& offer) {
        // Refuses an entry that is not an object, has an unknown kind or carries negative loot. A
        // loot of 0 is accepted.
        if (!e.is_object()) return false;
        std::string why;
        FieldReader inner(e, &why);
        std::string kind;
        inner.String("kind", kind);
        inner.Int("loot", offer.loot);
        inner.Int("sortOrder", offer.sortOrder);
        if (kind == "FollowTwitter") offer.kind = FreeOfferKind::FollowTwitter;
        else if (kind == "LikeFacebook") offer.kind = FreeOfferKind::LikeFacebook;
        else if (kind == "OfferWall") offer.kind = FreeOfferKind::OfferWall;
        else return false;
        return inner.Ok() && offer.loot >= 0;
    });
    r.Text("LootSuffix", LootSuffix);
    r.Text("VisitHeader", VisitHeader);
    r.Text("VisitFollowText", VisitFollowText);
    r.Text("VisitLikeText", VisitLikeText);
    r.Text("VisitGo", VisitGo);
    r.Text("NoText", NoText);
    r.Text("AwardHeader", AwardHeader);
    r.Text("AwardPrefix", AwardPrefix);
    r.Text("AwardSuffix", AwardSuffix);
    return r.Ok();
}

void GetLootGUI::Awake() {
    SharedInstance = this;
    Resolve();
}

void GetLootGUI::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void GetLootGUI::Resolve() {
    // Runs its lookups once, whichever of Awake, Initialize or SetupProducts comes first. The flag
    // is set even if a path finds nothing, so a table added later is not picked up.
    if (resolved) return;
    resolved = true;
    GetLootItemTable = Object().FindChild(tablePath);
    Scroller = PanelToDrag = Object().FindChild(scrollerPath);
}

void GetLootGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void GetLootGUI::Initialize() {
    Resolve();
    if (!StoreManager::SharedInstance) return;
    SetupProducts();
    Object().BroadcastMessage("UpdateLootAmount");
}

int GetLootGUI::Entries() const {
    int n = 0;
    if (GameObject* table = GetLootItemTable.Get())
        for (GameObject* child : table->Children())
            if (child->GetComponent<GetLootItem>() && !child->IsDestroyed()) ++n;
    return n;
}

void GetLootGUI::SetupProducts() {
    Resolve();
    GameObject* table = GetLootItemTable.Get();
    TemplateLibrary* templates = GetScene().Templates();
    const ProgressManager* progress = ProgressManager::SharedInstance;
    if (!table || !templates) return;
    // The old entries are gathered first because destroying a child changes the list being walked.
    // Children without a GetLootItem are kept.
    std::vector<GameObject*> old;
    for (GameObject* child : table->Children())
        if (child->GetComponent<GetLootItem>()) old.push_back(child);
    for (GameObject* o : old) GetScene().DestroyImmediate(o);

    std::vector<FreeOffer> sorted = offers;
    // Works on a copy, so the configured order is untouched, and the stable sort keeps offers with
    // equal sortOrder in the order of the data.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FreeOffer& a, const FreeOffer& b) { return a.sortOrder < b.sortOrder; });
    int n = 0;
    for (const FreeOffer& offer : sorted) {
        if (progress && Claimed(*progress, offer.kind)) continue;
        const std::string& prefab = offer.kind == FreeOfferKind::LikeFacebook    ? FacebookItemPrefab
                                    : offer.kind == FreeOfferKind::FollowTwitter ? TwitterItemPrefab
                                                                                 : OfferWallItemPrefab;
        std::string error;
        GameObject* entry = templates->Instantiate(GetScene(), prefab, table, &error);
        // A template that cannot be built costs only its own entry; the remaining offers are still
        // listed.
        if (!entry) continue;
        // The number rises only for entries that were built, so there are no gaps: with three
        // offers and the first already claimed, the names are cc01 and cc02.
        entry->SetName("cc0" + std::to_string(++n));
        entry->transform.SetLocalPosition(glm::vec3(0.0f));
        if (GetLootItem* item = entry->GetComponent<GetLootItem>()) {
            item->offer = offer;
            item->LootGUI = this;
            item->DragPanel = PanelToDrag;
            // An offer wall has no fixed amount to show, so its label keeps the template's text.
            if (offer.kind != FreeOfferKind::OfferWall)
                if (GameObject* l = item->AmountLabel.Get())
                    if (auto* label = l->GetComponent<UiLabel>()) label->SetText(FormatCount(offer.loot) + LootSuffix);
            item->Collapse();
        }
    }
    // With both one-time offers claimed, the children whose name contains "FreeOffers" are hidden
    // as well.
    if (progress && progress->HasLikedFacebook() && progress->HasFollowedTwitter())
        for (GameObject* child : table->Children())
            if (child->Name().find("FreeOffers") != std::string::npos) child->SetActive(false);
    // The list returns to the top at once; Reposition runs later, so a waiting NextScrollToItem
    // overrides this reset.
    ScrollToPos(0.0f);
    GetScene().Tasks().Invoke(this, 0.1, [this] { Reposition(); });
}

void GetLootGUI::LootButtonClicked(const FreeOffer& offer) {
    if (offer.kind == FreeOfferKind::OfferWall) return;
    ProgressManager* progress = ProgressManager::SharedInstance;
    // A positive nextPromoAward means an award is still waiting for its popup, and no new claim
    // may start until that has run.
    if (nextPromoAward > 0 || !progress || Claimed(*progress, offer.kind)) return;
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs) return;
    // openBox remembers the last question asked, so repeated clicks do not stack dialogs.
    if (GameObject* open = openBox.Get(); open && dialogs->IsOpen(open->GetComponent<DialogBox>())) return;
    const bool like = offer.kind == FreeOfferKind::LikeFacebook;
    DialogBox* box = dialogs->AddDialogBox(VisitHeader, like ? VisitLikeText : VisitFollowText);
    if (!box) return;
    openBox = &box->Object();
    // This button has no action, so choosing it claims nothing.
    box->AddButton(NoText, nullptr);
    // The offer is captured by value because the reference leads into a list entry, which
    // SetupProducts may destroy while the dialog is open.
    box->AddButton(VisitGo, [this, offer] { ClaimOffer(offer); });
}

void GetLootGUI::ClaimOffer(const FreeOffer& offer) {
    ProgressManager* progress = ProgressManager::SharedInstance;
    // The tests are repeated because the record may have changed between the question and the
    // answer; without them an offer could be paid twice.
    if (nextPromoAward > 0 || !progress || Claimed(*progress, offer.kind)) return;
    const bool like = offer.kind == FreeOfferKind::LikeFacebook;
    Log::Info(like ? "Analytics: Facebook Promo" : "Analytics: Twitter Promo");
    if (Platform* platform = GetScene().Services().platform) platform->OpenAddress(like ? FacebookURL : TwitterURL);
    // The claim and its loot go into the record together and are saved at once: leaving the
    // game before the award box shows loses neither.
    Progress& record = progress->GetProgressStore();
    if (like) record.LikedOnFacebook = true;
    else record.FollowedOnTwitter = true;
    DoPromoCoinAward(offer.loot);
}

void GetLootGUI::DoPromoCoinAward(int lootAmount) {
    if (ProgressManager* progress = ProgressManager::SharedInstance) progress->AddLoot(lootAmount, false, true);
    // The loot is already in the record at this point. This value is the figure for the popup and
    // the lock against further claims.
    nextPromoAward = lootAmount;
    GetScene().Tasks().Invoke(this, 1.0, [this] { ShowCoinAwardPopup(); });
}

void GetLootGUI::ShowCoinAwardPopup() {
    // Zero means there is nothing to report, so an offer worth 0 gets no box and no rebuild from
    // here.
    if (nextPromoAward == 0) return;
    if (DialogManager* dialogs = DialogManager::SharedInstance)
        dialogs->AddOKDialogBox(AwardHeader, AwardPrefix + FormatCount(nextPromoAward) + AwardSuffix);
    // Cleared after the text has used it, and also when there is no DialogManager, since otherwise
    // claims would stay blocked.
    nextPromoAward = 0;
    Object().BroadcastMessage("UpdateLootAmount");
    // The rebuild drops the offer just claimed, as the record now marks it.
    GetScene().Tasks().Invoke(this, 0.1, [this] { SetupProducts(); });
}

void GetLootGUI::Reposition() {
    if (NextScrollToItem.empty()) return;
    // The name is copied and cleared before scrolling, so one request is served once and later
    // rebuilds start at the top.
    const std::string wanted = NextScrollToItem;
    NextScrollToItem.clear();
    ScrollToChildNamed(wanted);
}

void GetLootGUI::CollapseAll() {
    if (GameObject* table = GetLootItemTable.Get())
        for (GameObject* child : table->Children())
            if (GetLootItem* item = child->GetComponent<GetLootItem>()) item->Collapse();
}

void GetLootGUI::ScrollToPos(float pos) {
    // Negative positions become 0; no upper limit is applied here.
    if (GameObject* s = Scroller.Get())
        if (auto* panel = s->GetComponent<UiScrollPanel>()) panel->scroll.y = std::max(pos, 0.0f);
}

void GetLootGUI::ScrollToChild(GameObject* child) {
    if (child) ScrollToPos(CalculateScrollPos(child));
}

void GetLootGUI::ScrollToChildNamed(std::string_view part) {
    // The first child whose name contains the part wins, so a short part can match more than
    // intended: "cc01" also fits "cc010", the name of the tenth entry.
    if (GameObject* table = GetLootItemTable.Get())
        for (GameObject* child : table->Children())
            if (child->Name().find(part) != std::string::npos) return ScrollToChild(child);
}

// Adds up the rows above the child to find its top edge. With padding 10, spacing 8 and two rows
// above laid out 96 high at scale 1, top is 10 + 2 * (96 + 8) = 218. ClampScrollToRow then gets
// the current scroll and -218.
float GetLootGUI::CalculateScrollPos(GameObject* child) const {
    const UiScrollPanel* panel = Scroller.Get() ? Scroller.Get()->GetComponent<UiScrollPanel>() : nullptr;
    const UiTable* table = GetLootItemTable.Get() ? GetLootItemTable.Get()->GetComponent<UiTable>() : nullptr;
    const float s = panel ? panel->scroll.y : 0.0f;
    // Without a table or child the current scroll comes back, so ScrollToPos leaves a non-negative
    // position unchanged.
    if (!table || !child) return s;
    float top = table->padding.y;
    for (GameObject* o : table->OrderedChildren()) {
        // Stops before adding the child's own height. A child that is not among the ordered ones
        // never matches, and top then ends up below the last row.
        if (o == child) break;
        if (const Widget* w = o->GetComponent<Widget>()) top += w->LayoutSize().y * w->scale.y + table->spacing.y;
    }
    return ClampScrollToRow(s, -top);
}

}  // namespace brv
