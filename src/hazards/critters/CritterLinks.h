#pragma once
// What the critters ask of the game around them that does not exist yet: the store's sword
// upgrades, the extortion potion and the achievements. Each answer is what holds with nothing
// bought or equipped (the store at level 0); the parts fill them in as they join.
#include <string>

namespace brv::CritterLinks {

// Store: loot and multiplier increment of a sword smash.
int StoreSwordLoot();
int StoreSwordMultiplier();

// Potions: the extortion potion multiplies the loot of a sword smash.
bool ExtortionPotionEquipped();
int ExtortionMultiplier();

// Achievements.
void CheckCritterAchievements(int count);
void AddProgressToAchievement(const std::string& id, int amount, bool set);

}  // namespace brv::CritterLinks
