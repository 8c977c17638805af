// Authored feats and chains that make no sense are refused at load with a message that names
// them.
#include "FeatsFixture.h"

namespace brv::test {
namespace {

// One mistake and the refusal it must cause. The type picks both the authored component to damage
// and the manager that loads it, and the message is a fragment to be found in the error, not its
// whole text.
struct BadData {
    const char* what;
    const char* type;
    std::function<void(nlohmann::json&)> breakIt;
    const char* message;
};

// Returns a reference into the document, so an edit made through it changes the fields that
// Configure() will read.
nlohmann::json& Chain(nlohmann::json& f, int i) { return f["UpgradeChains"][size_t(i)]; }

TEST(FeatsData, MistakesAreRefusedWithAMessageNamingThem) {
    // Indexes count from 0 but messages count steps from 1, so a bad cost at index 2 is reported
    // as step 3. Erasing index 5 removes the last of six steps and leaves the 5 that the message
    // names.
    const BadData table[] = {
        {"unknown identifier", "AchievementManager",
         [](nlohmann::json& f) { f["Achievements"][3]["Identifier"] = "A-43"; }, "\"A-43\": the identifier is not one"},
        {"missing prerequisite", "AchievementManager",
         [](nlohmann::json& f) { f["Achievements"][1]["GoalPrerequisite"] = "A-77"; },
         "GoalPrerequisite \"A-77\" is not an achievement listed before it"},
        {"record not single-run", "AchievementManager",
         [](nlohmann::json& f) { f["Achievements"][0]["SingleRun"] = false; }, "must be SingleRun"},
        {"twice", "AchievementManager", [](nlohmann::json& f) { f["Achievements"][5]["Identifier"] = "A-1"; },
         "listed twice"},
        {"chain with no steps", "StoreManager", [](nlohmann::json& f) { Chain(f, 2)["UpgradeSteps"] = nlohmann::json::array(); },
         "the Mana chain has no steps"},
        {"chain a step short", "StoreManager", [](nlohmann::json& f) { Chain(f, 4)["UpgradeSteps"].erase(5); },
         "the Loot chain has 5 steps; every chain has 6"},
        {"negative cost", "StoreManager", [](nlohmann::json& f) { Chain(f, 0)["UpgradeSteps"][2]["Cost"] = -5; },
         "the Weapon chain, step 3: Cost must not be negative"},
        {"chains out of order", "StoreManager", [](nlohmann::json& f) { std::swap(Chain(f, 0), Chain(f, 1)); },
         "must be the Weapon chain"},
        {"a chain missing", "StoreManager", [](nlohmann::json& f) { f["UpgradeChains"].erase(4); },
         "five chains"},
    };
    Log::SetStderrEnabled(false);
    for (const BadData& bad : table) {
        // Read afresh for each row, so that one row's damage can't cause the next row's refusal.
        nlohmann::json fields = AuthoredFeats(bad.type);
        bad.breakIt(fields);
        std::string error;
        bool ok;
        if (std::string(bad.type) == "StoreManager") {
            StoreManager store;
            ok = store.Configure(fields, &error);
            // A refused load must leave the manager empty, not holding the entries that came
            // before the mistake.
            EXPECT_EQ(store.UpgradeChains.size(), 0u) << bad.what;
        } else {
            AchievementManager achievements;
            ok = achievements.Configure(fields, &error);
            EXPECT_TRUE(achievements.Achievements.empty()) << bad.what;
        }
        EXPECT_FALSE(ok) << bad.what;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.what << ": " << error;
    }
    // The checks in the loop are EXPECT ones, which don't leave the test, so logging comes back on
    // even after a failed row.
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace brv::test
