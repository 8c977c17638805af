// Two copies of the game on one data folder: the second one plays, but never writes, so the
// first one's progress is never lost to it.
#include "progression/ProgressManager.h"

#include "engine/scene/Scene.h"
#include "ProgressFixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace brv {
namespace {

using test::FullProgress;

class ProgressLockTest : public test::ProgressFixture {
protected:
    // Every file of the folder, hidden ones included, with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            all[entry.path().filename().string()] = test::ReadFile(entry.path().string());
        return all;
    }

    // The game's own start-up: a scene whose services hold a data folder of its own.
    ProgressManager* StartGame(Scene& scene, DataFolder& data) {
        SceneServices services;
        services.data = &data;
        services.settings = &settings;
        scene.SetServices(services);
        return scene.CreateObject("ProgressManager")->AddComponent<ProgressManager>();
    }
};

// Holds the lock in another process until killed.
struct ChildHolder {
    explicit ChildHolder(const std::string& root) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            DataFolder theirs(root);
            const char held = theirs.Lock() == DataFolder::LockState::Held ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 'n';
        if (::read(ready[0], &held, 1) != 1) held = 'n';
        ::close(ready[0]);
        holding = held == 'y';
    }
    ~ChildHolder() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    bool holding = false;
};

TEST_F(ProgressLockTest, ASecondCopyOnTheSameFolderLoadsButNeverWrites) {
    for (const bool inAnotherProcess : {false, true}) {
        SCOPED_TRACE(inAnotherProcess ? "the first copy is another process" : "the first copy is in this process");
        {
            auto writer = StartManager();
            writer->ProgressStore = FullProgress();
            ASSERT_TRUE(SaveNow(*writer));
        }
        // The first copy of the game owns the folder.
        std::unique_ptr<DataFolder> sameProcess;
        std::unique_ptr<ChildHolder> otherProcess;
        if (inAnotherProcess) {
            otherProcess = std::make_unique<ChildHolder>(folder.Root());
            ASSERT_TRUE(otherProcess->holding);
        } else {
            sameProcess = std::make_unique<DataFolder>(folder.Root());
            ASSERT_EQ(sameProcess->Lock(), DataFolder::LockState::Held);
        }
        const auto before = Snapshot();
        log.Clear();
        {
            DataFolder second(folder.Root());  // outlives the scene
            Scene scene;
            ProgressManager* copy = StartGame(scene, second);
            EXPECT_EQ(copy->ProgressStore, FullProgress());
            EXPECT_TRUE(log.ContainsSubstring("Another copy of the game is using " + folder.Root()));
            ASSERT_FALSE(log.Lines().empty());
            // It plays: the record changes in memory and every kind of save is asked for.
            copy->AddLoot(1000, true, true);
            copy->SetSoundVolume(0.3f);
            copy->CollectCollectible(CollectibleType::Ruvaveror, true);
            copy->ResetProgress();
            EXPECT_FALSE(copy->Save());
            EXPECT_FALSE(copy->FlushSaves());
            scene.UpdateStep();
        }
        EXPECT_EQ(Snapshot(), before);

        // Once the first copy is gone, the next start saves again.
        sameProcess.reset();
        otherProcess.reset();
        {
            DataFolder only(folder.Root());
            Scene scene;
            ProgressManager* game = StartGame(scene, only);
            game->AddLoot(1, true, true);
            EXPECT_TRUE(game->FlushSaves());
        }
        EXPECT_EQ(Reloaded().CurrentLoot, FullProgress().CurrentLoot + 1);
    }
}

}  // namespace
}  // namespace brv
