/*
 * Checks and stores the authored achievements, links each to its prerequisite, and feeds the
 * stored records into the progress manager at start. Configure builds the list aside and replaces
 * the current one only when every entry passes. Other code then holds pointers into that list, so
 * it must stay unchanged while they are in use.
 */
#include "progression/AchievementManager.h"

#include "core/Log.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

int AchievementManager::IdentifierNumber(const std::string& id) {
    // Three or four characters leave one or two digits after "A-", so n cannot exceed 99 or
    // overflow.
    if (id.size() < 3 || id.size() > 4 || id.compare(0, 2, "A-") != 0) return 0;
    int n = 0;
    for (size_t i = 2; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        n = n * 10 + (id[i] - '0');
    }
    // Identifiers are compared as text elsewhere, so "A-07" must not pass as a second spelling of
    // "A-7".
    if (id[2] == '0') return 0;
    return n >= 1 && n <= identifierCount ? n : 0;
}

bool AchievementManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    std::vector<Achievement> list;
    if (const nlohmann::json* v = r.Find("Achievements")) {
        if (!v->is_array()) r.Fail("Achievements", "a list of achievements");
        // Testing r.Ok() on each pass ends the loop at the first bad entry.
        for (size_t i = 0; r.Ok() && v->is_array() && i < v->size(); ++i) {
            const nlohmann::json& entry = (*v)[i];
            const std::string at = "Achievements[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                r.Require(false, at + " must be an object");
                break;
            }
            // The entry gets its own reader and error text, so that its message can be prefixed
            // with its position, as in "Achievements[3]: ...".
            std::string why;
            FieldReader inner(entry, &why);
            Achievement a;
            a.Read(inner);
            if (!inner.Ok()) {
                r.Require(false, at + ": " + why);
                break;
            }
            const std::string name = at + " \"" + a.Identifier + "\"";
            const int number = IdentifierNumber(a.Identifier);
            r.Require(number != 0, name + ": the identifier is not one of \"A-1\" to \"A-42\"");
            r.Require(std::none_of(list.begin(), list.end(),
                                   [&](const Achievement& b) { return b.Identifier == a.Identifier; }),
                      name + ": the identifier is listed twice");
            // The retroactive check adds the kept records at every launch.
            r.Require(number == 0 || number > lastRecordAchievement || a.SingleRun,
                      name + ": record achievements A-1 to A-18 must be SingleRun");
            // Only entries already accepted are searched, so an achievement cannot name itself or
            // a later one, and prerequisites cannot form a circle. If A-20 needs A-19, A-19 has to
            // come earlier in the list.
            if (!a.GoalPrerequisiteID.empty())
                r.Require(std::any_of(list.begin(), list.end(),
                                      [&](const Achievement& b) { return b.Identifier == a.GoalPrerequisiteID; }),
                          name + ": GoalPrerequisite \"" + a.GoalPrerequisiteID +
                              "\" is not an achievement listed before it");
            list.push_back(std::move(a));
        }
    }
    // Leaving here keeps the previous list and its links as they were.
    if (!r.Ok()) return false;
    Achievements = std::move(list);
    // The links are set only now because they point into the vector's own storage: growing the
    // list while reading could have moved the entries and left the pointers dangling.
    for (Achievement& a : Achievements) {
        a.GoalPrerequisite = nullptr;
        for (const Achievement& b : Achievements)
            if (!a.GoalPrerequisiteID.empty() && b.Identifier == a.GoalPrerequisiteID) a.GoalPrerequisite = &b;
    }
    return true;
}

void AchievementManager::Start() { CheckRetroactively(); }

void AchievementManager::OnDestroy() {
    // Another manager may have taken the place since; it must stay reachable when this one goes.
    if (SharedInstance == this) SharedInstance = nullptr;
}

const Achievement* AchievementManager::GetAchievementWithIdentifier(const std::string& id) const {
    for (const Achievement& a : Achievements)
        if (a.Identifier == id) return &a;
    Log::Info("Achievement not found with identifier: " + id);
    return nullptr;
}

bool AchievementManager::AchievementIsSingleRun(const std::string& id) const {
    const Achievement* a = GetAchievementWithIdentifier(id);
    return a && a->SingleRun;
}

void AchievementManager::CheckRetroactively() {
    if (checkedRetroactively) return;
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    // Set only once a progress manager is found, so a call made too early does not use up the
    // single check.
    checkedRetroactively = true;
    if (LoadTrinketInfo) LoadTrinketInfo();
    Log::Info("Checking achievements retroactively...");
    const Progress& p = pm->ProgressStore;
    // The records are copied into the table before anything is added, so the additions below
    // cannot change the amounts still to come.
    const struct {
        int first, last, record;
    } groups[] = {{1, 4, p.HighestDistance}, {5, 8, p.HighestLoot}, {9, 12, p.HighScore},
                  {13, 15, p.HighestCritters}, {16, 18, p.HighestObstacles}};
    // Every achievement of a group receives the whole record: a best distance of 1200 adds 1200 to
    // each of A-1 to A-4.
    for (const auto& g : groups)
        for (int n = g.first; n <= g.last; ++n) pm->AddProgressToAchievement("A-" + std::to_string(n), g.record, true);
    const auto& unlocked = pm->ProgressStore.UnlockedTrinkets;
    // A-41 needs at least seven unlocked trinkets; six are not enough.
    if (std::count(unlocked.begin(), unlocked.end(), true) > 6) pm->AddProgressToAchievement("A-41", 1, true);
    pm->ResetSingleRunAchievements();
}

}  // namespace brv
