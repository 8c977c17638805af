// The end of a run credits the booster loot and the records and writes them in one save.
#include "knight/PowerFixture.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressManager.h"

namespace brv::testing {
namespace {

class RunEndSaveTest : public PowerFixture {};

TEST_F(RunEndSaveTest, TheEndOfARunSavesOnceWithTheBoosterLootIn) {
    // The scene's manager keeps its record in memory; this one has files to count saves in.
    ProgressManager* const sceneManager = ProgressManager::SharedInstance;
    MemoryProgressFiles files;
    {
        ProgressManager progress(&files, nullptr);
        progress.StartUp();
        Character& k = Knight();
        Run();
        k.lootCollected = 40;
        k.Score = 1234;
        MemoryLogSink log;
        k.ProcessEndGame();
        ASSERT_TRUE(progress.FlushSaves());
        int saves = 0;
        for (const LogLine& line : log.Lines()) saves += line.text.starts_with("Stream Length: ");
        EXPECT_EQ(saves, 1);
        const auto saved = progressfile::Decode(*files.ReadAll(ProgressManager::defaultFileName)).progress;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->CurrentLoot, 40 + 20);
        EXPECT_EQ(saved->HighScore, 1234);
        EXPECT_TRUE(saved->LastRunDate.has_value());
    }
    ProgressManager::SharedInstance = sceneManager;
}

}  // namespace
}  // namespace brv::testing
