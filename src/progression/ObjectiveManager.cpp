/*
 * Picks an achievement as the player's current objective and pays bonus loot when it is completed.
 * Update asks for one between runs, GetNextObjective draws it from what Candidates lets through,
 * and AchievementCompleted pays and clears it so that Update can ask again. ChallengeAchievement
 * points into the achievement manager's list and does not own its target.
 */
#include "progression/ObjectiveManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/templates/FieldReader.h"
#include "knight/KnightLinks.h"
#include "progression/AchievementManager.h"
#include "progression/Loadout.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"

namespace brv {

bool ObjectiveManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Bool("ObjectivesEnabled", ObjectivesEnabled);
    // Works on a copy, so a bad identifier leaves the present list of suggestions unchanged.
    std::vector<std::string> ids = AchievementsToSuggest;
    r.Strings("AchievementsToSuggest", ids, "a list of achievement identifiers");
    for (const std::string& id : ids)
        r.Require(AchievementManager::IdentifierNumber(id) != 0,
                  "AchievementsToSuggest: \"" + id + "\" is not one of \"A-1\" to \"A-42\"");
    if (r.Ok()) AchievementsToSuggest = std::move(ids);
    return r.Ok();
}

void ObjectiveManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void ObjectiveManager::Update() {
    // The objective panels ask between runs; until they exist, the manager asks for them.
    const GameMaster* gm = GameMaster::SharedInstance;
    // An objective completed during a run is not replaced until the game is back in Staging. While
    // there are no candidates the pointer stays null and the question is repeated at each update.
    if (!ChallengeAchievement && gm && gm->CurrentGameMode == GameMode::Staging) GetNextObjective();
}

std::vector<const Achievement*> ObjectiveManager::Candidates() const {
    std::vector<const Achievement*> out;
    const AchievementManager* am = AchievementManager::SharedInstance;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!am || !pm || !ObjectivesEnabled || KnightLinks::TutorialMode()) return out;
    const Loadout& loadout = Loadout::Current();
    for (const std::string& id : AchievementsToSuggest) {
        const Achievement* a = nullptr;
        // Searched directly because GetAchievementWithIdentifier logs every miss, and Update can
        // bring us here again and again.
        for (const Achievement& each : am->Achievements)
            if (each.Identifier == id) a = &each;
        if (!a || pm->AchievementIsComplete(id)) continue;
        // Only the direct prerequisite is tested; one without a prerequisite passes at once.
        if (a->GoalPrerequisite && !pm->AchievementIsComplete(a->GoalPrerequisite->Identifier)) continue;
        if (id == "A-30" && loadout.CurrentSkin() != SkinTypes::MayorKnight) continue;
        // Both trinkets must be worn together, and neither counts as worn while the trinket
        // feature is off.
        if (id == "A-42" && !(loadout.IsTrinketEquipped(TrinketType::ArmoryKey) &&
                              loadout.IsTrinketEquipped(TrinketType::CrystalBaller)))
            continue;
        out.push_back(a);
    }
    // The last one left is never suggested.
    if (out.size() < 2) out.clear();
    return out;
}

const Achievement* ObjectiveManager::GetNextObjective() {
    const std::vector<const Achievement*> candidates = Candidates();
    // An empty list returns null but keeps an objective chosen earlier.
    if (candidates.empty()) return nullptr;
    // The size is passed as the upper bound, so Range has to exclude it: three candidates need an
    // index of 0, 1 or 2. The current objective is not filtered out and may be drawn again.
    ChallengeAchievement = candidates[size_t(CosmeticRandom().Range(0, int(candidates.size())))];
    return ChallengeAchievement;
}

int ObjectiveManager::GetChallengeLootReward(int tier) {
    switch (tier) {
    case 1: return 100;
    case 2: return 250;
    case 3: return 500;
    case 4: return 1000;
    case 5: return 2000;
    // Tier 0, the default of an achievement, earns nothing, and neither does any tier above 5.
    default: return 0;
    }
}

int ObjectiveManager::GetChallengeLootReward(const Achievement& achievement) {
    return GetChallengeLootReward(achievement.ChallengeTier);
}

void ObjectiveManager::AchievementCompleted(const Achievement& achievement) {
    // Compares addresses, not identifiers, so the caller must pass the entry from the manager's
    // own list; a copy would never match.
    if (ChallengeAchievement != &achievement) return;
    // Cleared before the loot is added, so a repeated report of the same achievement is not paid
    // twice.
    ChallengeAchievement = nullptr;
    const int reward = GetChallengeLootReward(achievement);
    Log::Info("You earned " + std::to_string(reward) + " bonus loot!");
    // Straight into the player's loot and saved: a run that is cut short keeps it.
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->AddLoot(reward, false, true);
}

}  // namespace brv
