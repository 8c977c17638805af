#pragma once
// An upgrade chain of the store: its kind and the steps bought one after the other. The level
// of a chain (the progress record's) is how many of its steps are bought.
#include "progression/ProgressEnums.h"

#include <string>
#include <vector>

namespace brv {

class FieldReader;

struct UpgradeStep {
    std::string Name;  // names the step in analytics
    int Cost = 0;      // loot
    std::string Description;
};

struct UpgradeChain {
    // The value ladders of the run go from level 0 to 6: every chain has six steps.
    static constexpr int stepsPerChain = 6;

    UpgradeType upgradeType = UpgradeType::None;
    std::string UpgradeName;  // as the store lists it; the type's name and " Upgrade" when not authored
    std::vector<UpgradeStep> UpgradeSteps;

    // The chain's icon in the store; it follows the current level, not the argument.
    std::string GetSpriteForUpgradeLevel(int level) const;

    // Reads one authored chain and checks it; mistakes name the chain.
    bool Read(FieldReader& r, std::string* why);
};

}  // namespace brv
