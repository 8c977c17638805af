// The game can die at any moment, saving included: a child process saves in a loop and is
// killed at random moments; every time, the next start must find a whole record.
#include "progression/ProgressManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/TempFolder.h"
#include "progression/ProgressFiles.h"
#include "ProgressTestSupport.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brv {
namespace {

// Each saved record is a function of its loot, so a load can tell a mixed-up file from a whole one;
// the list length changes the file's length from save to save.
Progress RecordFor(int loot) {
    Progress p = test::FullProgress();
    p.CurrentLoot = loot;
    p.AchievementProgresses.resize(size_t(loot % 43));
    return p;
}

bool ReadValue(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = ::read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

// Runs in the child: announce the loot about to be saved, then save it; forever.
[[noreturn]] void SaveUntilKilled(const std::string& root, int announce) {
    Log::SetStderrEnabled(false);
    DataFolder folder(root);
    FolderProgressFiles files(folder);
    SettingsStore settings;
    ProgressManager manager(&files, &settings);
    manager.StartUp();
    for (int i = 0; i < 100000; ++i) {
        const int32_t next = manager.ProgressStore.CurrentLoot + 1;
        if (::write(announce, &next, sizeof next) != sizeof next) ::_exit(2);
        manager.ProgressStore = RecordFor(next);
        // The kill may land anywhere in the worker's write, which this waits for.
        manager.Save();
        manager.FlushSaves();
    }
    ::_exit(0);
}

TEST(ProgressCrashTest, KilledWhileSavingLeavesThePreviousOrTheNewRecord) {
    Log::SetStderrEnabled(false);
    struct Restore {
        ~Restore() { Log::SetStderrEnabled(true); }
    } restore;
    test::TempFolder temp;
    const std::string root = temp.Sub("data");
    DataFolder folder(root);
    FolderProgressFiles files(folder);
    SettingsStore settings;
    {
        ProgressManager first(&files, &settings);
        first.StartUp();
        first.ProgressStore = RecordFor(1);
        ASSERT_TRUE(first.Save() && first.FlushSaves());
    }

    RandomGenerator moments(20240501);
    int killedMidSave = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            SaveUntilKilled(root, channel[1]);
        }
        ::close(channel[1]);
        int32_t last = 0;
        ASSERT_TRUE(ReadValue(channel[0], last)) << "the child never started saving";
        ::usleep(useconds_t(moments.Range(0, 12000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (int32_t value; ReadValue(channel[0], value);) last = value;
        ::close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;

        MemoryLogSink log;
        ProgressManager loaded(&files, &settings);
        loaded.StartUp();
        const int loot = loaded.ProgressStore.CurrentLoot;
        ASSERT_TRUE(loot == last || loot == last - 1) << "loaded " << loot << ", last save begun " << last;
        EXPECT_EQ(loaded.ProgressStore, RecordFor(loot));
        EXPECT_FALSE(log.ContainsSubstring("DECRYPT FAIL"));
        EXPECT_FALSE(log.ContainsSubstring("unreadable"));
        EXPECT_FALSE(log.Contains("No progress found!"));
        if (loot == last - 1) ++killedMidSave;
    }
    // Not a pass condition (it depends on timing), but worth seeing when the test is tuned.
    ::testing::Test::RecordProperty("KilledMidSave", killedMidSave);
}

// Passes everything through until its lives run out; from then on nothing reaches the disk, as
// if the process had died right there.
class DyingFiles : public ProgressFiles {
public:
    explicit DyingFiles(ProgressFiles& inner) : inner(inner) {}
    void DieAfter(int steps) {
        lives = steps;
        used = 0;
    }

    bool Exists(std::string_view name) const override { return inner.Exists(name); }
    std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const override {
        return inner.ReadAll(name, whyNot);
    }
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        return Alive() && inner.Write(name, bytes, error);
    }
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        return Alive() && inner.WriteDurable(name, bytes, error);
    }
    bool Rename(std::string_view from, std::string_view to) override { return Alive() && inner.Rename(from, to); }
    bool Delete(std::string_view name) override { return Alive() && inner.Delete(name); }
    std::string Describe(std::string_view name) const override { return inner.Describe(name); }

    int used = 0;

private:
    bool Alive() {
        if (lives == 0) return false;
        --lives;
        ++used;
        return true;
    }
    ProgressFiles& inner;
    int lives = -1;  // never dies
};

// The same, step by step: the game dies after each file operation of a save in turn.
TEST(ProgressCrashTest, DyingAfterAnyStepOfASaveLeavesThePreviousOrTheNewRecord) {
    Log::SetStderrEnabled(false);
    struct Restore {
        ~Restore() { Log::SetStderrEnabled(true); }
    } restore;
    int stepsOfAWholeSave = -1;
    for (int lives = 0; stepsOfAWholeSave < 0 || lives <= stepsOfAWholeSave; ++lives) {
        SCOPED_TRACE("dies after " + std::to_string(lives) + " steps");
        ASSERT_LT(lives, 50);
        test::TempFolder temp;
        DataFolder folder(temp.Sub("data"));
        FolderProgressFiles disk(folder);
        SettingsStore settings;
        {
            ProgressManager earlier(&disk, &settings);
            earlier.StartUp();
            for (int loot : {1, 2}) {
                earlier.ProgressStore = RecordFor(loot);
                ASSERT_TRUE(earlier.Save() && earlier.FlushSaves());
            }
        }
        DyingFiles dying(disk);
        {
            ProgressManager last(&dying, &settings);
            last.StartUp();
            dying.DieAfter(lives);
            last.ProgressStore = RecordFor(3);
            const bool saved = last.Save() && last.FlushSaves();
            if (saved && stepsOfAWholeSave < 0) stepsOfAWholeSave = dying.used;
        }
        MemoryLogSink log;
        ProgressManager next(&disk, &settings);
        next.StartUp();
        const int loot = next.ProgressStore.CurrentLoot;
        ASSERT_TRUE(loot == 2 || loot == 3) << "loaded " << loot;
        EXPECT_EQ(next.ProgressStore, RecordFor(loot));
        if (lives >= stepsOfAWholeSave && stepsOfAWholeSave >= 0) {
            EXPECT_EQ(loot, 3);
        }
        EXPECT_FALSE(log.ContainsSubstring("DECRYPT FAIL"));
        EXPECT_FALSE(log.Contains("No progress found!"));
    }
}

}  // namespace
}  // namespace brv
