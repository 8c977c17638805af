/*
 * Carries out purchases and changes of equipment named by command-line options, through the same
 * managers the scene keeps. A table pairs each option with a function that turns the value into a
 * kind, checks that it can be done, and calls the manager. IsStoreActionOption asks the table
 * whether an option exists, and ApplyStoreActions runs a list of them in order. The managers are
 * reached through their shared instances, so the scene must be built before the actions are
 * applied. A refusal returns false with a reason in words.
 */
#include "app/StoreActions.h"

#include "core/EnumNames.h"
#include "engine/scene/Scene.h"
#include "engine/time/TaskScheduler.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"
#include "progression/TrinketManager.h"

#include <optional>

namespace brv {
namespace {

struct ActionKind {
    const char* option;
    const char* needs;  // what the value names, for the messages
    // Returns false when refused; `why` must point to a string, since the functions write to it
    // without a test.
    bool (*apply)(const std::string& value, std::string* why);
};

bool BuyUpgrade(const std::string& value, std::string* why) {
    StoreManager* store = StoreManager::SharedInstance;
    const std::optional<UpgradeType> type = EnumFromName<UpgradeType>(value);
    // The comma operator stores the message and then yields false, so one return does both. The
    // functions below use the same form.
    if (!store) return *why = "the scene has no store", false;
    // None and Max are names the enum knows but not upgrade chains, so they are turned away like
    // an unknown word.
    if (!type || *type == UpgradeType::None || *type == UpgradeType::Max)
        return *why = "there is no upgrade chain called '" + value + "'", false;
    return store->PurchaseUpgrade(*type, why);
}

// The trinket kind `value` names, when the scene has it.
const Trinket* NamedTrinket(const std::string& value, std::string* why) {
    const TrinketManager* trinkets = TrinketManager::SharedInstance;
    if (!trinkets) return *why = "the scene has no trinkets", nullptr;
    const std::optional<TrinketType> kind = EnumFromName<TrinketType>(value);
    // Max is stopped before the lookup. A valid name whose kind the scene does not define comes
    // back null and gets the same message as an unknown one.
    const Trinket* trinket = kind && *kind != TrinketType::Max ? trinkets->Definition(*kind) : nullptr;
    if (!trinket) *why = "there is no trinket called '" + value + "'";
    return trinket;
}

bool BuyTrinket(const std::string& value, std::string* why) {
    const Trinket* trinket = NamedTrinket(value, why);
    // NamedTrinket returns a trinket only when the manager exists, so the pointer is not tested
    // again here.
    return trinket && TrinketManager::SharedInstance->PurchaseTrinket(trinket->Type, why);
}

bool WearTrinket(const std::string& value, std::string* why) {
    const Trinket* trinket = NamedTrinket(value, why);
    if (!trinket) return false;
    TrinketManager& trinkets = *TrinketManager::SharedInstance;
    // The store's checkbox offers to buy a trinket the player lacks; here that is a refusal.
    if (!trinkets.IsTrinketUnlocked(trinket->Type))
        return *why = trinket->Name + " is not owned (buy it first with --buy-trinket " + value + ")", false;
    return trinkets.EquipTrinket(trinket->Type, why);
}

// Shared by the rows for buying and wearing. It is only text for messages: the names accepted come
// from the enum, so a new kind has to be added here by hand.
constexpr const char* kTrinketNames =
    "a trinket: EquipOMatic, PouchOPotions, MoonRockSlippers, MonkeyPaw, TurkeyBone, CrystalBaller or ArmoryKey";

// The potion of that kind's name; false with the reason otherwise.
bool PotionKind(const std::string& value, PotionTypes* kind, std::string* why) {
    const std::optional<PotionTypes> parsed = EnumFromName<PotionTypes>(value);
    if (!parsed || *parsed == PotionTypes::MAX) return *why = "there is no potion called '" + value + "'", false;
    // EquipPotion relies on this test when it uses the manager straight after. `kind` is written
    // only on success, so callers must not read it after a false.
    if (!PotionManager::SharedInstance) return *why = "the scene has no potions", false;
    *kind = *parsed;
    return true;
}

bool BuyPotion(const std::string& value, std::string* why) {
    StoreManager* store = StoreManager::SharedInstance;
    PotionTypes kind;
    if (!store) return *why = "the scene has no store", false;
    if (!PotionKind(value, &kind, why)) return false;
    // One potion for each option given; repeating the option buys another.
    return store->PurchasePotion(kind, 1, why);
}

// As the staging screen's potion buttons do: only a potion in stock can be equipped.
bool EquipPotion(const std::string& value, std::string* why) {
    PotionTypes kind;
    if (!PotionKind(value, &kind, why)) return false;
    PotionManager& potions = *PotionManager::SharedInstance;
    // Stock is checked now, not when the task runs, so a purchase has to come earlier in the list
    // than the equipping.
    if (potions.GetPotionQuantity(kind) <= 0)
        return *why = "no " + PotionManager::PotionName(kind) + " potion in stock (buy one first)", false;
    // In the first frame, once the knight has started up: its start-up reset clears the potions.
    potions.GetScene().Tasks().Invoke(&potions, 0.0, [kind] {
        // The kind is captured by value because the task runs after this function has returned.
        // The manager is looked up afresh for the same reason.
        if (PotionManager* p = PotionManager::SharedInstance) p->EquipPotion(kind);
    });
    // True means that the equipping has been scheduled, not that it has taken place.
    return true;
}

constexpr const char* kPotionNames =
    "a potion: NotDying, Valor, InsaneSpeed, Extortion, Power, Fireball, Thunderclap or ManaMetabolism";

// Checks only that the name is an outfit; whether the player owns it is left to the callers.
std::optional<SkinTypes> OutfitNamed(const std::string& value, std::string* why) {
    const std::optional<SkinTypes> type = EnumFromName<SkinTypes>(value);
    if (!type || *type == SkinTypes::Max) {
        *why = "there is no outfit called '" + value + "'";
        return std::nullopt;
    }
    return type;
}

bool BuyOutfit(const std::string& value, std::string* why) {
    SkinManager* skins = SkinManager::SharedInstance;
    if (!skins) return *why = "the scene has no outfit manager", false;
    const std::optional<SkinTypes> type = OutfitNamed(value, why);
    // An empty result ends the expression before the manager is called, and the reason is already
    // in `why`.
    return type && skins->PurchaseSkin(*type, why);
}

bool WearOutfit(const std::string& value, std::string* why) {
    SkinManager* skins = SkinManager::SharedInstance;
    ProgressManager* progress = ProgressManager::SharedInstance;
    if (!skins || !progress) return *why = "the scene has no outfit manager", false;
    const std::optional<SkinTypes> type = OutfitNamed(value, why);
    if (!type) return false;
    // Ownership is kept by the progress record and not by the outfit manager, which is why both
    // must be present.
    if (!progress->IsSkinUnlocked(*type)) return *why = value + " is not owned (buy it first)", false;
    return skins->EquipSkin(*type);
}

// One row per option.
constexpr ActionKind kActions[] = {
    {"buy", "an upgrade chain: Weapon, Shield, Mana, Rampage or Loot", BuyUpgrade},
    {"buy-trinket", kTrinketNames, BuyTrinket},
    {"wear-trinket", kTrinketNames, WearTrinket},
    {"buy-potion", kPotionNames, BuyPotion},
    {"equip-potion", kPotionNames, EquipPotion},
    {"buy-outfit", "an outfit: MayorKnight, ChickenSuit, MarathonKnight or DreadKnight", BuyOutfit},
    {"wear-outfit", "an outfit: Brevarion, MayorKnight, ChickenSuit, MarathonKnight or DreadKnight", WearOutfit},
};

const ActionKind* Find(std::string_view option) {
    // The view is compared by its characters, not by address. The row returned lives in a constant
    // table, so the pointer stays valid.
    for (const ActionKind& kind : kActions)
        if (option == kind.option) return &kind;
    return nullptr;
}

}  // namespace

// The option is given without its leading dashes. `needs` may be null, and it is left untouched
// when the option is unknown.
bool IsStoreActionOption(std::string_view option, std::string* needs) {
    const ActionKind* kind = Find(option);
    if (kind && needs) *needs = kind->needs;
    return kind != nullptr;
}

// Stops at the first refusal, and nothing is undone: if the second of three actions fails, the
// first stays in force and the third is never tried. `error` must not be null, and is written only
// on failure.
bool ApplyStoreActions(const std::vector<StoreAction>& actions, std::string* error) {
    for (const auto& [option, value] : actions) {
        const ActionKind* kind = Find(option);
        // This text survives only when the table has no such option.
        std::string why = "unknown option";
        if (!kind || !kind->apply(value, &why)) {
            *error = "--" + option + " " + value + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace brv
