/*
 * Constant answers with no state behind them: the potion reads as not equipped, and the
 * achievement calls drop their arguments.
 */
#include "hazards/critters/CritterLinks.h"

namespace brv::CritterLinks {

int StoreSwordLoot() { return 10; }
int StoreSwordMultiplier() { return 1; }

bool ExtortionPotionEquipped() { return false; }
int ExtortionMultiplier() { return 3; }

void CheckCritterAchievements(int) {}
void AddProgressToAchievement(const std::string&, int, bool) {}

}  // namespace brv::CritterLinks
