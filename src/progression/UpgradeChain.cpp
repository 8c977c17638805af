/*
 * Reads and checks one authored upgrade chain and picks the chain's store icon. Read takes the
 * kind and name first, because its later messages name the chain by its kind, and then takes the
 * steps one by one. The icons of the weapon and shield chains follow the current loadout, while
 * the others are fixed.
 */
#include "progression/UpgradeChain.h"

#include "core/EnumNames.h"
#include "engine/templates/FieldReader.h"
#include "progression/Loadout.h"

#include <nlohmann/json.hpp>

namespace brv {

std::string UpgradeChain::GetSpriteForUpgradeLevel(int) const {
    switch (upgradeType) {
    // Levels count from 0 and pictures from 1: visual level 0 shows weapon_01.
    case UpgradeType::Weapon: return "Weapons/weapon_0" + std::to_string(Loadout::Current().SwordVisLevel() + 1);
    case UpgradeType::Shield: return "Weapons/shield_0" + std::to_string(Loadout::Current().ShieldVisLevel() + 1);
    case UpgradeType::Mana: return "Powerups/mana_madness";
    case UpgradeType::Rampage: return "Powerups/rampage";
    case UpgradeType::Loot: return "Powerups/loot_enhancement";
    default: return {};
    }
}

// `why` must not be null: the step checks write to it directly. A bad kind or name is reported
// through the reader's own error string instead.
bool UpgradeChain::Read(FieldReader& r, std::string* why) {
    r.Enum("upgradeType", upgradeType);
    r.Text("UpgradeName", UpgradeName);
    if (!r.Ok()) return false;
    if (UpgradeName.empty()) UpgradeName = std::string(EnumName(upgradeType)) + " Upgrade";
    const std::string name = "the " + std::string(EnumName(upgradeType)) + " chain";
    const nlohmann::json* steps = r.Find("UpgradeSteps");
    if (!steps || !steps->is_array() || steps->empty()) {
        *why = name + " has no steps";
        return false;
    }
    if (int(steps->size()) != stepsPerChain) {
        *why = name + " has " + std::to_string(steps->size()) + " steps; every chain has " +
               std::to_string(stepsPerChain);
        return false;
    }
    // Cleared once the list has the right length; a bad step after this leaves the chain with the
    // steps before it.
    UpgradeSteps.clear();
    for (size_t i = 0; i < steps->size(); ++i) {
        const std::string at = name + ", step " + std::to_string(i + 1);
        if (!(*steps)[i].is_object()) {
            *why = at + " must be an object";
            return false;
        }
        std::string inner;
        FieldReader s((*steps)[i], &inner);
        UpgradeStep step;
        s.String("Name", step.Name);
        s.Int("Cost", step.Cost);
        s.Text("Description", step.Description);
        s.Require(!step.Name.empty(), "Name must be given");
        s.Require(step.Cost >= 0, "Cost must not be negative");
        if (!s.Ok()) {
            *why = at + ": " + inner;
            return false;
        }
        UpgradeSteps.push_back(std::move(step));
    }
    return true;
}

}  // namespace brv
