/*
 * Keeps the potion definitions, which potions are equipped, and a cached copy of the quantities
 * owned. Configure loads and checks the definitions; Awake then builds the lookup and the equipped
 * flags, which the other methods rely on. Equipping only sets flags and plays effects, while
 * consuming removes stock through ProgressManager and refreshes the cache. Potions supplied by a
 * trinket carry a second flag that keeps them from being charged to the inventory. It also draws
 * the free daily potion, with cheaper ones more likely.
 */
#include "progression/PotionManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/templates/FieldReader.h"
#include "knight/Character.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/RunDisplayLinks.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

constexpr size_t kKinds = size_t(PotionTypes::MAX);

// An entry's position must equal its kind's number, because the equipped flags are sized by the
// list but indexed by kind. On failure the reason goes to why, prefixed with the entry, such as
// "Potions[2]".
bool ReadPotion(const nlohmann::json& e, size_t index, Potion& out, std::string* why) {
    const std::string at = "Potions[" + std::to_string(index) + "]";
    if (!e.is_object()) return *why = at + " must be an object", false;
    std::string inner;
    FieldReader r(e, &inner);
    r.Enum("Type", out.Type);
    r.Text("PotionName", out.PotionName);
    r.Text("PotionDescription", out.PotionDescription);
    r.Int("Cost", out.Cost);
    if (!r.Ok()) return *why = at + ": " + inner, false;
    const auto expected = PotionTypes(int32_t(index));
    // A missing Type is tested separately, since the default value left in the field could happen
    // to match the position.
    if (!e.contains("Type") || out.Type != expected)
        return *why = at + " must be the " + std::string(EnumName(expected)) +
                      " potion (the potions are listed in kind order, NotDying to ManaMetabolism)",
               false;
    if (out.PotionName.empty()) return *why = at + ": PotionName must be a name the player can read", false;
    // The daily draw weighs a potion by its price: a price of 0 or less would weigh without end.
    if (out.Cost <= 0) return *why = at + ": Cost must be a price above 0", false;
    return true;
}

bool ReadMaterial(const nlohmann::json& e, Material& out, std::string* why) {
    if (!e.is_object()) return *why = "PotionMaterial must be an object", false;
    std::string inner;
    FieldReader r(e, &inner);
    r.String("material", out.name);
    r.Color("color", out.color);
    r.String("texture", out.texture);
    r.Vec3("emissive", out.emissive);
    r.Bool("unlit", out.unlit);
    if (!r.Ok()) return *why = "PotionMaterial: " + inner, false;
    return true;
}

// "{0}" replaced by the value, wherever it stands.
std::string Fill(std::string text, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself contains "{0}" is not
    // filled again and the loop ends.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

// Null unless a knight exists and is in Hold mode; EquipPotion and UnequipPotion use it to decide
// whether to show the drink effects.
Character* HoldingKnight() {
    Character* knight = Character::SharedInstance;
    return knight && knight->Mode == CharacterMode::Hold ? knight : nullptr;
}

}  // namespace

bool PotionManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Float("InsaneSpeedMaxTime", InsaneSpeedMaxTime);
    r.Int("ValorPotionMult", ValorPotionMult);
    r.Float("PowerPotionFactor", PowerPotionFactor);
    r.Int("ExtortionMultiplier", ExtortionMultiplier);
    r.Float("FireballRechargeTime", FireballRechargeTime);
    r.Float("ThunderclapRechargeTime", ThunderclapRechargeTime);
    r.String("ThunderclapEffectPrefab", ThunderclapEffectPrefab, "a template path");
    r.String("ThunderclapExplosion", ThunderclapExplosion, "a template path");
    r.String("ThunderclapRefresh", ThunderclapRefresh, "a template path");
    r.Text("FreePotionHeader", FreePotionHeader);
    r.Text("FreePotionText", FreePotionText);
    r.Text("FreePotionButton", FreePotionButton);
    if (!r.Ok()) return false;
    r.Require(PowerPotionFactor >= 0.0f && PowerPotionFactor < 1.0f,
              "PowerPotionFactor must be a share from 0 up to (not including) 1");
    r.Require(FireballRechargeTime > 0.0f && ThunderclapRechargeTime > 0.0f,
              "FireballRechargeTime and ThunderclapRechargeTime must be above 0 seconds");
    if (!r.Ok()) return false;
    if (const nlohmann::json* m = r.Find("PotionMaterial")) {
        std::string why;
        if (!ReadMaterial(*m, PotionMaterial, &why)) return r.Require(false, why), false;
    }
    if (const nlohmann::json* list = r.Find("Potions")) {
        if (!list->is_array()) return r.Fail("Potions", "a list of potion definitions"), false;
        // Built to one side and moved in only when every entry and the count are valid, so a
        // rejected list leaves the earlier Potions in place.
        std::vector<Potion> potions;
        for (size_t i = 0; i < list->size(); ++i) {
            Potion p;
            std::string why;
            if (!ReadPotion((*list)[i], i, p, &why)) return r.Require(false, why), false;
            potions.push_back(std::move(p));
        }
        if (potions.size() != kKinds)
            return r.Require(false, "Potions must list the eight potions NotDying to ManaMetabolism, one each"), false;
        Potions = std::move(potions);
    }
    return r.Ok();
}

// Needs the final Potions list: both flag arrays take their size from it. The working material is
// a copy, so recolouring it leaves the configured PotionMaterial unchanged.
void PotionManager::Awake() {
    SharedInstance = this;
    BuildLookup();
    EquippedPotions.assign(Potions.size(), false);
    TrinketEquippedPotions.assign(Potions.size(), false);
    mypotionmat = PotionMaterial;
    RebuildPotionQuantitiesCache();
}

void PotionManager::OnDestroy() {
    // The test matters when another manager has already taken over the shared pointer; that one
    // must stay registered.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void PotionManager::BuildLookup() {
    PotionLookup.clear();
    // Stores pointers into the Potions vector, so any later change to that list requires this to
    // run again before a lookup.
    for (const Potion& p : Potions) PotionLookup[p.Type] = &p;
}

const Potion* PotionManager::GetPotionByType(PotionTypes kind) const {
    const auto it = PotionLookup.find(kind);
    return it == PotionLookup.end() ? nullptr : it->second;
}

// An unknown kind costs 0, which CalcPotionWeight turns into a weight of 0.
int PotionManager::GetPotionCost(PotionTypes kind) const {
    const Potion* p = GetPotionByType(kind);
    return p ? p->Cost : 0;
}

std::string PotionManager::PotionName(PotionTypes kind) {
    const Potion* p = SharedInstance ? SharedInstance->GetPotionByType(kind) : nullptr;
    return p ? p->PotionName : std::string();
}

std::string PotionManager::PotionDescription(PotionTypes kind) {
    const Potion* p = SharedInstance ? SharedInstance->GetPotionByType(kind) : nullptr;
    return p ? p->PotionDescription : std::string();
}

bool PotionManager::IsPotionEquipped(PotionTypes kind) const {
    const size_t i = size_t(kind);
    // The size test also covers a call made before Awake has sized the flags; the answer is then
    // false.
    return IsKind(kind) && i < EquippedPotions.size() && EquippedPotions[i];
}

bool PotionManager::IsTrinketEquipped(PotionTypes kind) const {
    const size_t i = size_t(kind);
    return IsKind(kind) && i < TrinketEquippedPotions.size() && TrinketEquippedPotions[i];
}

int PotionManager::GetPotionQuantity(PotionTypes kind) const {
    for (const PotionInventory& p : PotionQuantities)
        if (p.potionType == kind) return p.Quantity;
    return 0;
}

// Must follow every inventory change, since GetPotionQuantity reads only this copy. Without a
// progress manager every quantity is 0.
void PotionManager::RebuildPotionQuantitiesCache() {
    if (ProgressManager* pm = ProgressManager::SharedInstance) PotionQuantities = pm->GetPotionQuantities();
    else PotionQuantities.clear();
}

void PotionManager::AddPotionToInventory(PotionTypes kind, int n) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm || !IsKind(kind)) return;
    pm->AddPotion(kind, n, true);
    RebuildPotionQuantitiesCache();
}

void PotionManager::ConsumePotion(PotionTypes kind) {
    // A potion supplied by a trinket is free, so no stock is removed.
    if (IsTrinketEquipped(kind)) return;
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm || !IsKind(kind)) return;
    pm->RemovePotion(kind, true);
    RebuildPotionQuantitiesCache();
}

// Does not check or reduce the owned quantity; the stock is taken later by ConsumePotion. Outside
// Hold mode the flag is still set, only the animation, bottle colour and drink display are
// skipped.
void PotionManager::EquipPotion(PotionTypes kind) {
    const size_t i = size_t(kind);
    if (!IsKind(kind) || i >= EquippedPotions.size()) return;
    EquippedPotions[i] = true;
    if (Character* knight = HoldingKnight()) {
        knight->DrinkPotionAnim();
        SetPotionColor(kind);
        RunDisplayLinks::PlayPotionDrink(PotionName(kind));
    }
    if (kind == PotionTypes::ManaMetabolism) RunDisplayLinks::SetManaMetabolismActive(true);
}

void PotionManager::UnequipPotion(PotionTypes kind) {
    // Leaving early keeps the undo animation and display from playing for a potion that was not
    // equipped.
    if (!IsPotionEquipped(kind)) return;
    const size_t i = size_t(kind);
    EquippedPotions[i] = false;
    // Were this mark left set, the same potion equipped later from the player's own stock would be
    // consumed for free.
    if (i < TrinketEquippedPotions.size()) TrinketEquippedPotions[i] = false;
    if (Character* knight = HoldingKnight()) {
        knight->UnDrinkPotionAnim();
        SetPotionColor(kind);
        RunDisplayLinks::PlayPotionUnDrink(PotionName(kind));
    }
    if (kind == PotionTypes::ManaMetabolism) RunDisplayLinks::SetManaMetabolismActive(false);
}

// Sets both flags and nothing else: no animation, colour change or display call is made here.
void PotionManager::TrinketEquipPotion(PotionTypes kind) {
    const size_t i = size_t(kind);
    if (!IsKind(kind) || i >= EquippedPotions.size() || i >= TrinketEquippedPotions.size()) return;
    EquippedPotions[i] = TrinketEquippedPotions[i] = true;
}

void PotionManager::ConsumeAndUnequipPotion(PotionTypes kind) {
    if (!IsPotionEquipped(kind)) return;
    // The order matters: unequipping first would clear the trinket mark, and a free potion would
    // then be taken from the stock.
    ConsumePotion(kind);
    UnequipPotion(kind);
}

void PotionManager::UnequipAllPotions() {
    for (const Potion& p : Potions) UnequipPotion(p.Type);
    Loadout::Current().ClearTrinketPotionsUsed();
}

// Charges the stock for what is equipped but leaves it equipped, so the effects stay on until a
// potion is unequipped. Trinket potions cost nothing here, yet are still recorded and counted
// towards the achievements.
void PotionManager::ConsumeEquippedPotions() {
    int drunk = 0;
    bool valor = false, power = false;
    for (const Potion& p : Potions) {
        if (!IsPotionEquipped(p.Type)) continue;
        ConsumePotion(p.Type);
        Loadout::Current().AddPotionToConsumedList(p.Type);
        ++drunk;
        valor = valor || p.Type == PotionTypes::Valor;
        power = power || p.Type == PotionTypes::Power;
        if (p.Type == PotionTypes::InsaneSpeed) AchievementFeed::Current().AddProgressToAchievement("A-34", 1, false);
    }
    // Counts different kinds, so at least six must be equipped at once.
    if (drunk > 5) AchievementFeed::Current().AddProgressToAchievement("A-32", 1, false);
    if (valor && power) AchievementFeed::Current().AddProgressToAchievement("A-33", 1, false);
}

int PotionManager::ManaMadMetabolismModifier() const { return IsPotionEquipped(PotionTypes::ManaMetabolism) ? 1 : 0; }

float PotionManager::CalcPotionWeight(PotionTypes kind) const {
    const int cost = GetPotionCost(kind);
    if (cost <= 0) return 0.0f;  // unknown kinds are never drawn
    // The weight falls faster than the price rises: a cost of 1000 weighs 1, a cost of 4000 weighs
    // 1 / 4^1.5 = 0.125, and a cost of 250 weighs 8.
    return float(1.0 / std::pow(double(cost) / 1000.0, 1.5));
}

// Adds up the weights and picks the first potion whose running total reaches the roll. With costs
// of 1000 and 4000 the totals are 1 and 1.125, so a roll of 0.5 gives the first and 1.05 the
// second.
PotionTypes PotionManager::WeightedRandomPotion() const {
    float total = 0.0f;
    std::vector<std::pair<PotionTypes, float>> running;
    for (const Potion& p : Potions) {
        total += CalcPotionWeight(p.Type);
        running.emplace_back(p.Type, total);
    }
    // Outside the run's stream: the draw happens in staging, between the frames of no run.
    const float r = CosmeticRandom().Range(0.0f, total);
    for (const auto& [kind, sum] : running)
        if (sum >= r) return kind;
    // The result for an empty list; FirstRunFreePotionPopup leaves before drawing in that case.
    return PotionTypes::Fireball;
}

void PotionManager::FirstRunFreePotionPopup() {
    AudioManager::Play("Achievement");
    static const char* const kFanfares[] = {"Treasure_Room_04", "Treasure_Room_02", "Achievement1", "Achievement3"};
    // The upper end is left out, so the index runs from 0 to 3.
    AudioManager::Play(kFanfares[CosmeticRandom().Range(0, 4)]);
    if (Potions.empty()) return;
    const PotionTypes kind = WeightedRandomPotion();
    Log::Info("First run of the day: a free " + std::string(EnumName(kind)));
    DialogManager* dialogs = DialogManager::SharedInstance;
    DialogBox* box = dialogs ? dialogs->AddDialogBox(FreePotionHeader, Fill(FreePotionText, PotionName(kind))) : nullptr;
    if (!box) {
        // Without a box to thank for it, the present is still given.
        AddPotionToInventory(kind, 1);
        return;
    }
    // The button may be pressed much later, so the box is held through a handle and both managers
    // are looked up again inside the callback. The kind is captured by value, so the potion given
    // is the one named in the text.
    Handle<DialogBox> handle(box);
    box->AddButton(FreePotionButton, [kind, handle] {
        PotionManager* potions = PotionManager::SharedInstance;
        if (potions) potions->AddPotionToInventory(kind, 1);
        if (DialogManager* d = DialogManager::SharedInstance)
            if (DialogBox* open = handle.Get()) d->RemoveDialogBox(open);
        // Optional, and called only after the potion is added and the box has been asked to close.
        if (potions && potions->ShowAd) potions->ShowAd();
    });
}

glm::vec4 PotionManager::PotionColor(PotionTypes kind) {
    switch (kind) {
        case PotionTypes::NotDying: return {0.1f, 1.0f, 0.2f, 1.0f};
        case PotionTypes::Valor: return {0.0f, 1.0f, 0.8f, 1.0f};
        case PotionTypes::InsaneSpeed: return {1.0f, 0.0f, 1.0f, 1.0f};
        case PotionTypes::Extortion: return {0.7f, 0.9f, 0.0f, 1.0f};
        case PotionTypes::Power: return {1.0f, 0.1f, 0.1f, 1.0f};
        case PotionTypes::Fireball: return {1.0f, 0.5f, 0.1f, 1.0f};
        case PotionTypes::Thunderclap: return {0.0f, 1.0f, 1.0f, 1.0f};
        case PotionTypes::ManaMetabolism: return {1.0f, 0.0f, 1.0f, 1.0f};
        default: return {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

// Changes only the working material, the one ManagedLoadout::PotionBottleMaterial points to.
// Unequipping sets the removed potion's colour too, so the bottle matches during that animation.
void PotionManager::SetPotionColor(PotionTypes kind) { mypotionmat.color = PotionColor(kind); }

}  // namespace brv
