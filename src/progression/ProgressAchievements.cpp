// The progress manager's operations on achievements and collectibles.
#include "core/Log.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "progression/AchievementManager.h"
#include "progression/Loadout.h"
#include "progression/ObjectiveManager.h"
#include "progression/ProgressManager.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "run/GameMaster.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>
#include <climits>

namespace brv {
namespace {

GameMode CurrentMode() {
    // Without a game master the mode is None, which AddProgressToAchievement treats as neither a
    // run nor staging.
    const GameMaster* gm = GameMaster::SharedInstance;
    return gm ? gm->CurrentGameMode : GameMode::None;
}

// Both ends are included, and each id gets the full amount in its own counter: 5 and 8 with 100
// adds 100 to A-5, A-6, A-7 and A-8.
void AddToRange(ProgressManager& pm, int first, int last, int amount) {
    for (int n = first; n <= last; ++n) pm.AddProgressToAchievement("A-" + std::to_string(n), amount, false);
}

}  // namespace

// The pointer leads into the record's vector, so it holds only until an entry is added.
AchievementProgress* ProgressManager::GetAchievementProgressForID(const std::string& id) {
    for (AchievementProgress& e : ProgressStore.AchievementProgresses)
        if (e.achievementID == id) return &e;
    return nullptr;
}

const AchievementProgress* ProgressManager::GetAchievementProgressForID(const std::string& id) const {
    // The cast shares one search; the other overload only reads, so the const record is not
    // changed.
    return const_cast<ProgressManager*>(this)->GetAchievementProgressForID(id);
}

bool ProgressManager::AchievementIsComplete(const std::string& id) const {
    const AchievementProgress* e = GetAchievementProgressForID(id);
    return e && e->complete;
}

// Creates the counter at the first touch, adds to it and marks the achievement complete once its
// goal is reached. Only completion saves; a partial count stays in memory until some other save
// takes it along.
void ProgressManager::AddProgressToAchievement(const std::string& id, int amount, bool doSave) {
    // The tutorial run earns nothing, nor does the attract mode's demonstration.
    if (!ProgressStore.CompletedTutorial && KnightLinks::TutorialMode() && CurrentMode() == GameMode::Running) return;
    if (const GameMaster* gm = GameMaster::SharedInstance; gm && gm->DemoRun) return;
    AchievementProgress* entry = GetAchievementProgressForID(id);
    if (!entry) {
        AchievementProgress fresh;
        fresh.achievementID = id;
        entry = &ProgressStore.AchievementProgresses.emplace_back(fresh);
    }
    // A finished entry stops counting, so the run's list, the banner and the save come once per
    // achievement.
    if (entry->complete) return;
    entry->numberCompleted = std::int32_t(std::clamp<std::int64_t>(std::int64_t(entry->numberCompleted) + amount,
                                                                   INT32_MIN, INT32_MAX));
    const AchievementManager* am = AchievementManager::SharedInstance;
    const Achievement* a = am ? am->GetAchievementWithIdentifier(id) : nullptr;
    // An id without a definition still counts up and can complete on a later call. With a goal of
    // 10, a count of 7 plus 3 gets past this line and completes.
    if (!a || entry->numberCompleted < a->NumberToComplete) return;
    // Set before the calls below, so if one of them adds to the same id it returns early.
    entry->complete = true;
    if (Character* knight = Character::SharedInstance) knight->AchievementsThisRun.push_back(a->Identifier);
    Log::Info("Achievement earned: " + a->Identifier + " " + a->Name);
    if (CurrentMode() != GameMode::Staging) {
        // The banner first: it sees whether this is the run's challenge before it is forgotten.
        RunDisplayLinks::AchievementEarned(*a);
        if (ObjectiveManager* om = ObjectiveManager::SharedInstance) om->AchievementCompleted(*a);
    }
    // A feat earned is kept even when the run is cut short, whatever doSave says.
    (void)doSave;
    Save();
}

void ProgressManager::ResetSingleRunAchievements() {
    const AchievementManager* am = AchievementManager::SharedInstance;
    if (!am) return;
    // Zeroes only unfinished counters whose definition is marked SingleRun; entries without a
    // definition keep their count, and nothing is saved here.
    for (AchievementProgress& e : ProgressStore.AchievementProgresses) {
        if (e.complete) continue;
        for (const Achievement& a : am->Achievements)
            if (a.Identifier == e.achievementID && a.SingleRun) e.numberCompleted = 0;
    }
}

void ProgressManager::CheckLootAchievements(int loot) {
    AddToRange(*this, 5, 8, loot);
    if (Loadout::Current().CurrentSkin() == SkinTypes::MayorKnight) AddProgressToAchievement("A-30", loot, false);
}

void ProgressManager::CheckRunDistanceAchievements(int distance) {
    AddToRange(*this, 1, 4, distance);
    if (Loadout::Current().CurrentSkin() == SkinTypes::MarathonKnight)
        AddProgressToAchievement("A-31", distance, false);
}

void ProgressManager::CheckScoreAchievements(int score) { AddToRange(*this, 9, 12, score); }

void ProgressManager::CheckMaximumMultiplierAchievements(int max) {
    // Each step adds 1, not the multiplier: 120 advances A-36 and A-37, 250 all three, 49 none.
    if (max < 50) return;
    AddProgressToAchievement("A-36", 1, false);
    if (max < 100) return;
    AddProgressToAchievement("A-37", 1, false);
    if (max >= 250) AddProgressToAchievement("A-38", 1, false);
}

void ProgressManager::CheckCritterAchievements(int count) { AddToRange(*this, 13, 15, count); }

void ProgressManager::CheckObstacleAchievements(int count) {
    AddToRange(*this, 16, 18, count);
    if (Loadout::Current().CurrentSkin() == SkinTypes::DreadKnight) AddProgressToAchievement("A-39", count, false);
}

std::vector<std::string> ProgressManager::AllCollectibles() {
    const PickUpRuleManager* rules = PickUpRuleManager::SharedInstance;
    return rules ? rules->Collectibles : std::vector<std::string>{};
}

int ProgressManager::NumberOfCollectablesObtained() const {
    int n = 0;
    // Asks per kind rather than taking the list's length, so a kind stored twice counts once and
    // Max is not counted.
    for (int t = 0; t < int(CollectibleType::Max); ++t) n += HasCollectible(CollectibleType(t)) ? 1 : 0;
    return n;
}

}  // namespace brv
