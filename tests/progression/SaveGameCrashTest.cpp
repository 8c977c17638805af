// The game can be killed while it writes the run snapshot: a child writes snapshots in a loop
// and is killed at random moments; every time, what is on disk is a whole snapshot or none.
#include "progression/SaveGameState.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/io/TempFolder.h"
#include "progression/ProgressFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brv {
namespace {

// A snapshot of `tiles` tiles; snapshots of different lengths tell a mixed-up file from a whole one.
SaveGameStorage CrashTestSnapshot(int tiles) {
    SaveGameStorage s;
    for (int i = 0; i < tiles; ++i) {
        PathTileStorage t;
        t.UniqueID = i;
        t.TotalTiles = i + 1;
        t.TileClass = TileClassification::Straight;
        t.TileVizPrefabName = "dungeon_straight_01_prefab";
        t.PathConnections = {i + 1 < tiles ? i + 1 : -1, -1, i > 0 ? i - 1 : -1, -1};
        t.pos = {0.0f, 0.0f, 20.0f * float(i)};
        s.pms.ptStore.push_back(t);
    }
    s.pms.RootPathTile = 0;
    s.pms.PathTileLeaves = {tiles - 1};
    s.cs.Mode = CharacterMode::Run;
    s.cs.GameMasterMode = GameMode::Running;
    s.cs.Score = tiles;
    s.random = {1, 2, 3, 4};
    return s;
}

SnapshotNames CrashTestNames() {
    SnapshotNames names;
    names.visualization = [](const std::string& n) { return n == "dungeon_straight_01_prefab"; };
    names.trail = [](const std::string&) { return false; };
    return names;
}

[[noreturn]] void WriteSnapshotsUntilKilled(const std::string& root, int ready) {
    Log::SetStderrEnabled(false);
    DataFolder folder(root);
    FolderProgressFiles files(folder);
    const std::string small = SaveGameState::Encode(CrashTestSnapshot(6));
    const std::string large = SaveGameState::Encode(CrashTestSnapshot(60));
    const char go = 1;
    if (::write(ready, &go, 1) != 1) ::_exit(2);
    for (int i = 0; i < 1000000; ++i) files.WriteDurable(SaveGameState::FileName, i % 2 ? large : small);
    ::_exit(0);
}

TEST(SaveGameCrashTest, KilledWhileWritingLeavesAWholeSnapshotOrNone) {
    test::TempFolder temp;
    const std::string root = temp.Sub("data");
    RandomGenerator moments(20270104);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            WriteSnapshotsUntilKilled(root, channel[1]);
        }
        ::close(channel[1]);
        char go = 0;
        ASSERT_EQ(::read(channel[0], &go, 1), 1) << "the child never started writing";
        ::usleep(useconds_t(moments.Range(0, 20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own: " << status;

        DataFolder folder(root);
        std::optional<std::string> bytes = folder.ReadAll(SaveGameState::FileName);
        if (!bytes) continue;  // killed before the first rename
        std::string why;
        const std::optional<SaveGameStorage> read = SaveGameState::Decode(*bytes, CrashTestNames(), &why);
        ASSERT_TRUE(read) << why;
        EXPECT_TRUE(read->pms.ptStore.size() == 6 || read->pms.ptStore.size() == 60);
        // The next start clears what the killed writer left half-done.
        EXPECT_EQ(folder.Lock(), DataFolder::LockState::Held);
        EXPECT_EQ(folder.List(), std::vector<std::string>({SaveGameState::FileName}));
    }
}

}  // namespace
}  // namespace brv
