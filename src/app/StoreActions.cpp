#include "app/StoreActions.h"

#include "core/EnumNames.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"

#include <optional>

namespace brv {
namespace {

struct ActionKind {
    const char* option;
    const char* needs;  // what the value names, for the messages
    bool (*apply)(const std::string& value, std::string* why);
};

bool BuyUpgrade(const std::string& value, std::string* why) {
    StoreManager* store = StoreManager::SharedInstance;
    const std::optional<UpgradeType> type = EnumFromName<UpgradeType>(value);
    if (!store) return *why = "the scene has no store", false;
    if (!type || *type == UpgradeType::None || *type == UpgradeType::Max)
        return *why = "there is no upgrade chain called '" + value + "'", false;
    return store->PurchaseUpgrade(*type, why);
}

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
    return type && skins->PurchaseSkin(*type, why);
}

bool WearOutfit(const std::string& value, std::string* why) {
    SkinManager* skins = SkinManager::SharedInstance;
    ProgressManager* progress = ProgressManager::SharedInstance;
    if (!skins || !progress) return *why = "the scene has no outfit manager", false;
    const std::optional<SkinTypes> type = OutfitNamed(value, why);
    if (!type) return false;
    if (!progress->IsSkinUnlocked(*type)) return *why = value + " is not owned (buy it first)", false;
    return skins->EquipSkin(*type);
}

// One row per option; the potion, trinket and outfit managers add theirs.
constexpr ActionKind kActions[] = {
    {"buy", "an upgrade chain: Weapon, Shield, Mana, Rampage or Loot", BuyUpgrade},
    {"buy-outfit", "an outfit: MayorKnight, ChickenSuit, MarathonKnight or DreadKnight", BuyOutfit},
    {"wear-outfit", "an outfit: Brevarion, MayorKnight, ChickenSuit, MarathonKnight or DreadKnight", WearOutfit},
};

const ActionKind* Find(std::string_view option) {
    for (const ActionKind& kind : kActions)
        if (option == kind.option) return &kind;
    return nullptr;
}

}  // namespace

bool IsStoreActionOption(std::string_view option, std::string* needs) {
    const ActionKind* kind = Find(option);
    if (kind && needs) *needs = kind->needs;
    return kind != nullptr;
}

bool ApplyStoreActions(const std::vector<StoreAction>& actions, std::string* error) {
    for (const auto& [option, value] : actions) {
        const ActionKind* kind = Find(option);
        std::string why = "unknown option";
        if (!kind || !kind->apply(value, &why)) {
            *error = "--" + option + " " + value + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace brv
