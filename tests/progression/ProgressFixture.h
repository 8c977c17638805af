#pragma once
// A progress manager on a fresh temporary data folder, its saves counted by a file double.
#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/TempFolder.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressManager.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace brv::test {

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // A manager started up the way the game starts it, on the same files and settings.
    std::unique_ptr<ProgressManager> StartManager() {
        auto manager = std::make_unique<ProgressManager>(&files, &settings);
        manager->StartUp();
        return manager;
    }
    // What the next start-up would load.
    Progress Reloaded() { return StartManager()->ProgressStore; }

    std::optional<std::string> Read(std::string_view name) const { return folder.ReadAll(name); }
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
};

}  // namespace brv::test
