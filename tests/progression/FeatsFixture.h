/*
 * Gives progression tests a game that can be relaunched within one test. SetUp() configures the
 * objectives and the store once, then Restart() creates the record's manager and the achievement
 * manager, and each later Restart() replaces those two. The in-memory files and the settings stay,
 * so what a test saved is what carries over a launch. The helpers read through the current
 * managers, so they give the new launch's answers after a restart.
 */
#pragma once
// A progress manager on files in memory with the authored achievements, objectives and store,
// each the shared instance, as the game scene has them.
#include "core/Log.h"
#include "engine/io/SettingsStore.h"
#include "progression/AchievementManager.h"
#include "progression/ObjectiveManager.h"
#include "progression/ProgressFiles.h"
#include "progression/ProgressManager.h"
#include "progression/StoreManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brv::test {

// The fields of the authored component `type` in data/templates/feats.json.
inline nlohmann::json AuthoredFeats(const std::string& type) {
    std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/feats.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    // Searches the templates in turn and returns a copy of the first component of that type, which
    // callers may change freely. If there is none, the test is marked failed and gets a null
    // value.
    for (const auto& [name, object] : doc["templates"].items())
        for (const auto& c : object["components"])
            if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " in feats.json";
    return {};
}

class FeatsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        std::string error;
        ASSERT_TRUE(objectives.Configure(AuthoredFeats("ObjectiveManager"), &error)) << error;
        ASSERT_TRUE(store.Configure(AuthoredFeats("StoreManager"), &error)) << error;
        ObjectiveManager::SharedInstance = &objectives;
        StoreManager::SharedInstance = &store;
        Restart();
    }
    void TearDown() override {
        // An ASSERT that fails in SetUp() can leave no manager here, since TearDown() runs even
        // then.
        if (progress) progress->FlushSaves();
        progress.reset();
        AchievementManager::SharedInstance = nullptr;
        ObjectiveManager::SharedInstance = nullptr;
        StoreManager::SharedInstance = nullptr;
        Log::SetStderrEnabled(true);
    }
    // A new launch on the same files: the record is loaded, then the achievements' start-up check.
    void Restart() {
        // Saves are written in the background, so the old manager must finish them before the new
        // one reads the same files.
        if (progress) progress->FlushSaves();
        progress = std::make_unique<ProgressManager>(&files, &settings);
        progress->StartUp();
        achievements = std::make_unique<AchievementManager>();
        std::string error;
        ASSERT_TRUE(achievements->Configure(AuthoredFeats("AchievementManager"), &error)) << error;
        AchievementManager::SharedInstance = achievements.get();
        achievements->CheckRetroactively();
    }
    int Count(const std::string& id) {
        const AchievementProgress* e = progress->GetAchievementProgressForID(id);
        // A feat with no entry in the record yet counts as 0.
        return e ? e->numberCompleted : 0;
    }
    bool Complete(const std::string& id) { return progress->AchievementIsComplete(id); }
    int Target(const std::string& id) { return achievements->GetAchievementWithIdentifier(id)->NumberToComplete; }

    // Declared before the manager that holds pointers to the files and settings, so they are
    // destroyed after it.
    MemoryProgressFiles files;
    SettingsStore settings;
    std::unique_ptr<ProgressManager> progress;
    std::unique_ptr<AchievementManager> achievements;
    ObjectiveManager objectives;
    StoreManager store;
};

}  // namespace brv::test
