// One copy of the game owns a data folder at a time, and the owner clears what a crashed copy
// left behind; plus how a read tells a missing file from one that is there but unreadable.
#include "engine/io/DataFolder.h"

#include "core/Log.h"
#include "engine/io/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brv {
namespace {

using test::TempFolder;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }
    TempFolder temp;
    std::string root = temp.Sub("data");
};

using LockState = DataFolder::LockState;

TEST_F(DataFolderLockTest, OnlyOneHolderAtATimeInThisProcessOrAnother) {
    auto first = std::make_unique<DataFolder>(root);
    EXPECT_EQ(first->Lock(), LockState::Held);
    EXPECT_EQ(first->Lock(), LockState::Held);  // asking again is not a second lock
    DataFolder second(root);
    EXPECT_EQ(second.Lock(), LockState::Busy);

    // Another process sees it taken too, and gets it once the holder is gone.
    auto lockInChild = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            DataFolder theirs(root);
            ::_exit(int(theirs.Lock()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? LockState(WEXITSTATUS(status)) : LockState::NotTaken;
    };
    EXPECT_EQ(lockInChild(), LockState::Busy);
    first.reset();
    EXPECT_EQ(lockInChild(), LockState::Held);
    EXPECT_EQ(DataFolder(root).Lock(), LockState::Held);
    // The lock file is the folder's own business, not one of its files.
    EXPECT_TRUE(DataFolder(root).List().empty());
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldALockFileSaysSo) {
    test::WriteFile(root, "a file where the folder should be");
    DataFolder folder(root);
    EXPECT_EQ(folder.Lock(), LockState::Unavailable);
}

TEST_F(DataFolderLockTest, TakingTheLockRemovesOnlyTheGamesOwnLeftoverTemporaries) {
    struct Case {
        const char* name;
        bool removed;
    } cases[] = {
        {".brv-tmp-newprogress.txt-a1B2c3", true},
        {".brv-tmp-ALT_newprogress.txt-XXXXXX", true},
        {".brv-tmp-settings.json-Zz09yY", true},
        {"newprogress.txt", false},
        {".brv-tmp-", false},
        {".brv-tmp-abc", false},                       // no target name and suffix
        {".brv-tmp-newprogress.txt_a1B2c3", false},    // not our suffix
        {"x.brv-tmp-newprogress.txt-a1B2c3", false},   // someone else's name
        {".brv-tmpnewprogress.txt-a1B2c3", false},
        {"newprogress.txt.damaged-1", false},
    };
    // A copy that finds the folder owned by another leaves everything: the owner may be writing.
    auto owner = std::make_unique<DataFolder>(root);
    ASSERT_EQ(owner->Lock(), LockState::Held);
    for (const Case& c : cases) ASSERT_TRUE(owner->Write(c.name, "left by a crash"));
    // A folder of that name is not a file we made.
    std::filesystem::create_directory(temp.Sub("data/.brv-tmp-dir.txt-a1B2c3"));
    DataFolder latecomer(root);
    ASSERT_EQ(latecomer.Lock(), LockState::Busy);
    for (const Case& c : cases) EXPECT_TRUE(std::filesystem::exists(temp.Sub("data/") + c.name)) << c.name;

    // The owner quits; the next copy to start clears what it left.
    owner.reset();
    MemoryLogSink log;
    DataFolder next(root);
    ASSERT_EQ(next.Lock(), LockState::Held);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(temp.Sub("data/") + c.name), !c.removed);
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp.Sub("data/.brv-tmp-dir.txt-a1B2c3")));
    EXPECT_TRUE(log.ContainsSubstring("removed the leftover temporary file"));
}

TEST_F(DataFolderLockTest, ReadTellsAMissingFileFromOneThatCannotBeOpened) {
    DataFolder folder(root);
    ASSERT_TRUE(folder.Write("locked", "kept"));
    ASSERT_EQ(::chmod(folder.PathOf("locked").c_str(), 0), 0);
    std::filesystem::create_directory(temp.Sub("data/folder"));
    ASSERT_EQ(::mkfifo(folder.PathOf("pipe").c_str(), 0644), 0);
    struct Case {
        const char* name;
        const char* whyNot;  // nullptr: missing, no reason
    } cases[] = {
        {"missing", nullptr},
        {"folder", "is not a regular file"},
        {"pipe", "is not a regular file"},
        {"locked", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions do not stop root.
        if (std::string_view(c.name) == "locked" && ::geteuid() == 0) continue;
        std::string whyNot = "stale";
        EXPECT_EQ(folder.ReadAll(c.name, &whyNot), std::nullopt);
        if (c.whyNot) {
            EXPECT_NE(whyNot.find(c.whyNot), std::string::npos) << whyNot;
            EXPECT_NE(whyNot.find(folder.PathOf(c.name)), std::string::npos) << whyNot;
        } else {
            EXPECT_EQ(whyNot, "");
        }
    }
}

}  // namespace
}  // namespace brv
