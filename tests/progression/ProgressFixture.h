#pragma once
// A progress manager on a fresh temporary data folder, its saves counted by a file double.
// Saves are written in the background; what a test reads back waits for them first.
#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/TempFolder.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressManager.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brv::test {

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // A manager started up the way the game starts it, on the same files and settings.
    std::shared_ptr<ProgressManager> StartManager() {
        auto manager = std::make_shared<ProgressManager>(&files, &settings);
        manager->StartUp();
        started.push_back(manager);
        return manager;
    }
    // Every save asked for so far is on disk (or has failed).
    void FlushAll() {
        for (const std::weak_ptr<ProgressManager>& weak : started)
            if (auto manager = weak.lock()) manager->FlushSaves();
    }
    // A save that is written before it answers: true when it reached the main file.
    static bool SaveNow(ProgressManager& manager) { return manager.Save() && manager.FlushSaves(); }
    // What the next start-up would load.
    Progress Reloaded() {
        FlushAll();
        return StartManager()->ProgressStore;
    }

    std::optional<std::string> Read(std::string_view name) {
        FlushAll();
        return folder.ReadAll(name);
    }
    void Put(std::string_view name, std::string_view bytes) { ASSERT_TRUE(folder.Write(name, bytes)); }
    static std::string FileOf(const Progress& progress) { return progressfile::Encode(progress).bytes; }

    static constexpr std::string_view mainName = ProgressManager::defaultFileName;
    static constexpr std::string_view sideName = "ALT_newprogress.txt";

    TempFolder temp;
    DataFolder folder{temp.Sub("data")};
    FolderProgressFiles disk{folder};
    FaultyFiles files{disk};
    SettingsStore settings;  // in memory
    MemoryLogSink log;
    std::vector<std::weak_ptr<ProgressManager>> started;
};

}  // namespace brv::test
