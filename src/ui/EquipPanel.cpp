/*
 * Runs the equip controls shown before a run. Each control polls its manager in Update to refresh
 * its check mark and its stock or icon, and answers an "OnClick" message by equipping, unequipping
 * or opening a box. The managers hold the real state; what a control keeps is for display.
 * OfferStore turns a click on something the player lacks into a question that leads to the store,
 * and openBox remembers that box so that further clicks do not stack more.
 */
#include "ui/EquipPanel.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/Widget.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/TrinketManager.h"
#include "run/GameMaster.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/StoreGUI.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {

std::string FillName(std::string text, const std::string& value) {
    // The search goes on after the inserted value, so a value containing "{0}" is not filled again
    // and the loop ends. For "a {0}!" and "Tonic" the match is at 2 and the next search starts at
    // 7.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

const EquipQuestions& Texts() {
    static const EquipQuestions defaults;
    // Authored texts win while an EquipTexts exists; the static defaults otherwise keep the
    // returned reference valid.
    if (EquipTexts::SharedInstance) return *EquipTexts::SharedInstance;
    return defaults;
}

}  // namespace

bool EquipTexts::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Text("GetMoreHeader", GetMoreHeader);
    r.Text("NoPotionText", NoPotionText);
    r.Text("NoSkinText", NoSkinText);
    r.Text("NoTrinketText", NoTrinketText);
    r.Text("WhoopsHeader", WhoopsHeader);
    r.Text("WhoopsText", WhoopsText);
    r.Text("NoText", NoText);
    r.Text("YesText", YesText);
    return r.Ok();
}

void EquipTexts::OnDestroy() {
    // Only the current holder clears the pointer, so an older instance going away cannot wipe out
    // a newer one.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void EquipControl::Awake() {
    Checkbox = Object().FindChild("Check");
    Sprite = Object().FindChild("Icon");
}

void EquipControl::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") OnClick();
}

bool EquipControl::BoxOpen() const {
    const DialogManager* dialogs = DialogManager::SharedInstance;
    GameObject* open = openBox.Get();
    // The box must still exist and still be in the manager's list; either one failing lets the
    // control ask again.
    return open && dialogs && dialogs->IsOpen(open->GetComponent<DialogBox>());
}

void EquipControl::OfferStore(const std::string& header, const std::string& body, const std::string& section) {
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs || BoxOpen()) return;
    DialogBox* box = dialogs->AddDialogBox(header, body);
    if (!box) return;
    openBox = &box->Object();
    box->AddButton(Texts().NoText, nullptr);
    // The section is captured by value because the button is pressed long after this call's
    // parameters are gone.
    box->AddButton(Texts().YesText, [section] {
        // Set first: the store scrolls to it as it is shown.
        StoreGUI::NextScrollToItem = section;
        if (GameMaster* master = GameMaster::SharedInstance) master->ZoomToStore();
    });
}

void EquipControl::ShowCheck(bool shown) {
    // Update calls this repeatedly, so the object is touched only when its state differs.
    if (GameObject* check = Checkbox.Get(); check && check->ActiveSelf() != shown) check->SetActive(shown);
}

void EquipControl::FadeFor(bool owned) {
    Widget* icon = Sprite.Get() ? Sprite.Get()->GetComponent<Widget>() : nullptr;
    if (!icon) return;
    // The limits leave a gap around the two targets, so an icon already at 1.0 or 0.5 in the right
    // state is left alone. An alpha of 0.7 becomes 1.0 when owned and 0.5 when not.
    if (owned && icon->alpha < 0.9f) icon->alpha = 1.0f;
    else if (!owned && icon->alpha > 0.6f) icon->alpha = 0.5f;
}

// ---- potions

bool EquipPotionButton::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Enum("PotionType", PotionType);
    return r.Ok();
}

void EquipPotionButton::Awake() {
    EquipControl::Awake();
    QuantityLabel = Object().FindChild("Quantity");
}

void EquipPotionButton::Start() {
    ShowCheck(false);
    const PotionManager* potions = PotionManager::SharedInstance;
    // Writes the stock straight away, since the first poll comes only on the fifth Update. Without
    // a manager the stock counts as 0 and the label shows "+".
    ShowQuantity(potions ? potions->GetPotionQuantity(PotionType) : 0);
}

void EquipPotionButton::ShowQuantity(int quantity) {
    lastQuantity = quantity;
    if (GameObject* l = QuantityLabel.Get())
        if (auto* label = l->GetComponent<UiLabel>()) label->SetText(quantity > 0 ? std::to_string(quantity) : "+");
}

void EquipPotionButton::Update() {
    if (++frames % 5 != 0) return;
    const PotionManager* potions = PotionManager::SharedInstance;
    if (!potions) return;
    Equipped = potions->IsPotionEquipped(PotionType);
    ShowCheck(Equipped);
    if (const int quantity = potions->GetPotionQuantity(PotionType); quantity != lastQuantity) ShowQuantity(quantity);
}

void EquipPotionButton::OnClick() {
    PotionManager* potions = PotionManager::SharedInstance;
    if (!potions) return;
    if (potions->GetPotionQuantity(PotionType) > 0) {
        // The mark changes at once instead of at the next poll; that poll then overwrites Equipped
        // with the manager's own answer.
        Equipped = !Equipped;
        ShowCheck(Equipped);
        if (Equipped) potions->EquipPotion(PotionType);
        else potions->UnequipPotion(PotionType);
        return;
    }
    OfferStore(Texts().GetMoreHeader, FillName(Texts().NoPotionText, PotionManager::PotionName(PotionType)),
               "PotionsLabel");
}

// ---- outfits

bool EquipSkinCheckbox::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Enum("SkinType", SkinType);
    return r.Ok();
}

void EquipSkinCheckbox::Update() {
    ProgressManager* progress = ProgressManager::SharedInstance;
    const SkinManager* skins = SkinManager::SharedInstance;
    if (!progress || !skins) return;
    ShowCheck(skins->CurrentSkin == SkinType);
    FadeFor(progress->IsSkinUnlocked(SkinType));
}

void EquipSkinCheckbox::OnClick() {
    ProgressManager* progress = ProgressManager::SharedInstance;
    SkinManager* skins = SkinManager::SharedInstance;
    // A click on the outfit already worn does nothing: outfits are swapped, not taken off.
    if (!progress || !skins || skins->CurrentSkin == SkinType) return;
    if (progress->IsSkinUnlocked(SkinType)) skins->EquipSkin(SkinType);
    else OfferStore(Texts().GetMoreHeader, Texts().NoSkinText, "SkinsLabel");
}

// ---- trinkets

bool EquipTrinketCheckbox::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Enum("trinketType", trinketType);
    return r.Ok();
}

void EquipTrinketCheckbox::Update() {
    const TrinketManager* trinkets = TrinketManager::SharedInstance;
    if (!trinkets || !ProgressManager::SharedInstance) return;
    ShowCheck(trinkets->IsTrinketEquipped(trinketType));
    FadeFor(trinkets->IsTrinketUnlocked(trinketType));
}

void EquipTrinketCheckbox::OnClick() {
    TrinketManager* trinkets = TrinketManager::SharedInstance;
    if (!trinkets) return;
    // The order matters: a worn trinket comes off, a locked one is offered in the store, and only
    // an unlocked, unworn one reaches EquipTrinket. Its false result opens the "Whoops" box, which
    // shares openBox with the store question.
    if (trinkets->IsTrinketEquipped(trinketType)) {
        trinkets->UnEquipTrinket(trinketType);
    } else if (!trinkets->IsTrinketUnlocked(trinketType)) {
        OfferStore(Texts().GetMoreHeader, Texts().NoTrinketText, "TrinketsLabel");
    } else if (!trinkets->EquipTrinket(trinketType)) {
        DialogManager* dialogs = DialogManager::SharedInstance;
        if (!dialogs || BoxOpen()) return;
        if (DialogBox* box = dialogs->AddOKDialogBox(Texts().WhoopsHeader, Texts().WhoopsText))
            openBox = &box->Object();
    }
}

}  // namespace brv
