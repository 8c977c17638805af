// Saves are written off the main thread: the caller gets its frame back at once, the saves
// land in order (a waiting one gives way to a newer one), what lands is the record as it was
// when the save was asked for, and quitting waits for the last one.
#include "progression/ProgressManager.h"

#include "core/Log.h"
#include "engine/io/SettingsStore.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressFiles.h"
#include "ProgressTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace brv {
namespace {

// Memory files whose side-file writes wait at a gate the test opens; remembers every record
// that reached the main file.
class GatedFiles : public MemoryProgressFiles {
public:
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        if (name == "ALT_newprogress.txt") {
            std::unique_lock lock(mutex);
            ++arrived;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        if (name == ProgressManager::defaultFileName) {
            const std::lock_guard lock(mutex);
            mainLoot.push_back(progressfile::Decode(bytes).progress->CurrentLoot);
        }
        return MemoryProgressFiles::WriteDurable(name, bytes, error);
    }
    void Close() {
        const std::lock_guard lock(mutex);
        open = false;
    }
    void Open() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    // Until a save stands at the gate.
    void AwaitArrival(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return arrived >= count; });
    }
    std::vector<int> MainLoot() {
        const std::lock_guard lock(mutex);
        return mainLoot;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int arrived = 0;
    std::vector<int> mainLoot;
};

class ProgressBackgroundSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        manager = std::make_unique<ProgressManager>(&files, &settings);
        manager->StartUp();
    }
    void TearDown() override {
        files.Open();
        manager.reset();
        Log::SetStderrEnabled(true);
    }
    int MainFileLoot() {
        return progressfile::Decode(*files.ReadAll(ProgressManager::defaultFileName)).progress->CurrentLoot;
    }

    GatedFiles files;
    SettingsStore settings;
    std::unique_ptr<ProgressManager> manager;
};

TEST_F(ProgressBackgroundSaveTest, SavesLandInOrderAndOneStillWaitingGivesWayToANewer) {
    files.Close();
    manager->ProgressStore.CurrentLoot = 1;
    EXPECT_TRUE(manager->Save());  // returns while its write is stuck at the gate
    files.AwaitArrival(1);
    for (int loot : {2, 3, 4}) {
        manager->ProgressStore.CurrentLoot = loot;
        EXPECT_TRUE(manager->Save());
    }
    files.Open();
    EXPECT_TRUE(manager->FlushSaves());
    EXPECT_EQ(files.MainLoot(), (std::vector<int>{1, 4}));
    EXPECT_EQ(MainFileLoot(), 4);
}

TEST_F(ProgressBackgroundSaveTest, WhatLandsIsTheRecordAsItWasWhenTheSaveWasAskedFor) {
    manager->ProgressStore = test::FullProgress();
    files.Close();
    EXPECT_TRUE(manager->Save());
    files.AwaitArrival(1);
    // The game goes on changing the record while the worker writes.
    manager->ProgressStore.CurrentLoot = 5;
    manager->ProgressStore.AchievementProgresses.clear();
    manager->ProgressStore.UnlockedSkins.assign(500, SkinTypes::ChickenSuit);
    files.Open();
    EXPECT_TRUE(manager->FlushSaves());
    EXPECT_EQ(progressfile::Decode(*files.ReadAll(ProgressManager::defaultFileName)).progress, test::FullProgress());
    EXPECT_EQ(manager->ProgressStore.CurrentLoot, 5);
}

TEST_F(ProgressBackgroundSaveTest, QuittingWaitsForTheLastSave) {
    files.Close();
    manager->ProgressStore.CurrentLoot = 7;
    manager->Save();
    files.AwaitArrival(1);
    manager->ProgressStore.CurrentLoot = 8;
    manager->Save();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        files.Open();
    });
    manager.reset();  // the game quits here
    opener.join();
    EXPECT_EQ(files.MainLoot(), (std::vector<int>{7, 8}));
    EXPECT_EQ(MainFileLoot(), 8);
}

TEST_F(ProgressBackgroundSaveTest, ALoadWaitsForTheSavesInFlight) {
    files.Close();
    manager->ProgressStore.CurrentLoot = 9;
    manager->Save();
    files.AwaitArrival(1);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        files.Open();
    });
    manager->Load();
    opener.join();
    EXPECT_EQ(manager->GetCurrentLoot(), 9);
}

}  // namespace
}  // namespace brv
