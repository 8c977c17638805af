// The mid-run save in the running game: when a snapshot is written, what starting again with
// one brings back, and what becomes of snapshots that are out of date or broken.
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "engine/io/DataFolder.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "knight/CharacterStorage.h"
#include "progression/PotionManager.h"
#include "progression/ProgressFiles.h"
#include "progression/SaveGameState.h"
#include "run/Autopilot.h"
#include "support/GameFixture.h"
#include "support/SanitizedScale.h"
#include "tutorial/TutorialManager.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace brv::testing {
namespace {

class SaveGameInGameTest : public GameFixture {
protected:
    // One folder for the whole test, kept across a restart of the game.
    std::string DataDir() override {
        if (snapFolder.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            snapFolder = std::filesystem::temp_directory_path() /
                         ("brv-savegame-" + std::to_string(getpid()) + "-" + std::string(info->name()));
            std::filesystem::remove_all(snapFolder);
            std::filesystem::create_directories(snapFolder);
        }
        return snapFolder.string();
    }
    // A fresh folder would start in the tutorial, which never saves a run: these runs are ordinary.
    void BeforeBuild() override { TutorialManager::SessionRule = TutorialManager::SessionStart::Skip; }
    void TearDown() override {
        GameFixture::TearDown();
        TutorialManager::SessionRule = TutorialManager::SessionStart::FollowRecord;
        std::filesystem::remove_all(snapFolder);
    }
    // The game closed and started again on the same folder.
    void RestartGame() {
        engine.reset();
        sounds.reset();
        GameFixture::SetUp();
    }
    bool SnapshotOnDisk() const { return std::filesystem::exists(snapFolder / SaveGameState::FileName); }
    // Runs the knight from the start until it has come that far.
    void RunTo(float distance) {
        Knight().StartClicked();
        ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= distance; }, 20.0)) << Knight().distanceTraveled;
        ASSERT_FALSE(Knight().IsDead());
    }
    PathMaster& Path() { return *PathMaster::SharedInstance; }
    std::filesystem::path snapFolder;
};

TEST_F(SaveGameInGameTest, LeavingAt40UnitsWritesNothingAt60TheSnapshot) {
    RunTo(40.0f);
    ASSERT_LT(Knight().distanceTraveled, 50.0f);
    Master().OnApplicationPause(true);
    EXPECT_FALSE(SnapshotOnDisk());
    Master().ResumeFromPause();
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= 60.0f; }, 10.0));
    Master().OnApplicationPause(true);
    EXPECT_TRUE(SnapshotOnDisk());
}

TEST_F(SaveGameInGameTest, NoSnapshotDuringTheTutorialOrOutsideARun) {
    Master().OnApplicationQuit();  // staging
    EXPECT_FALSE(SnapshotOnDisk());
    TutorialManager::SharedInstance->TutorialMode = true;
    RunTo(60.0f);
    Master().OnApplicationPause(true);
    Master().OnApplicationQuit();
    EXPECT_FALSE(SnapshotOnDisk());
}

TEST_F(SaveGameInGameTest, PausingAPausedRunSavesToo) {
    RunTo(60.0f);
    Master().Pause();
    ASSERT_TRUE(Master().Paused);
    Master().OnApplicationPause(true);
    EXPECT_TRUE(SnapshotOnDisk());
}

TEST_F(SaveGameInGameTest, QuittingDuringARunSavesAndOutsideOneDeletes) {
    RunTo(60.0f);
    Master().OnApplicationQuit();
    EXPECT_TRUE(SnapshotOnDisk());
    Master().CurrentGameMode = GameMode::Menu;
    Master().OnApplicationQuit();
    EXPECT_FALSE(SnapshotOnDisk());
}

TEST_F(SaveGameInGameTest, TheRunComesBackPausedAndTheFileIsGone) {
    RunTo(60.0f);
    Seconds(1.0);
    const CharacterStorage before = Knight().SaveCharacterData();
    std::vector<int32_t> tilesBefore;
    for (const TileHandle& t : Path().AllTiles) tilesBefore.push_back(t->Spec.UniqueID);
    auto beams = [this] {
        const SpawnPool* pool = GetScene().Pools().Get(PathMaster::SupportBeamPool);
        return pool ? pool->SpawnedCount() : 0u;
    };
    const size_t beamsBefore = beams();
    EXPECT_GT(beamsBefore, 0u);
    Master().OnApplicationPause(true);
    ASSERT_TRUE(SnapshotOnDisk());

    RestartGame();
    Seconds(0.3);
    EXPECT_FALSE(SnapshotOnDisk());
    EXPECT_TRUE(Master().Paused);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Running);
    ASSERT_NE(Master().PauseGUI.Get(), nullptr);
    EXPECT_TRUE(Master().PauseGUI->ActiveSelf());
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
    EXPECT_EQ(Knight().distanceTraveled, before.distanceTraveled);
    EXPECT_EQ(Knight().Score, before.Score);
    EXPECT_EQ(Knight().CurrentLane, before.CurrentLane);
    EXPECT_EQ(Knight().SaveCharacterData().CurrentTileID, before.CurrentTileID);
    std::vector<int32_t> tilesAfter;
    for (const TileHandle& t : Path().AllTiles) tilesAfter.push_back(t->Spec.UniqueID);
    EXPECT_EQ(tilesAfter, tilesBefore);
    EXPECT_EQ(beams(), beamsBefore);  // the joints' beams come back with their tiles
    // The old path went back to its pools: only the restored tiles hold visualizations.
    EXPECT_EQ(GetScene().Pools().Get(PathMaster::VisualizationPool)->SpawnedCount(), tilesAfter.size());
    // Tiles laid from now on take ids of their own.
    const int32_t largest = *std::max_element(tilesAfter.begin(), tilesAfter.end());
    EXPECT_EQ(Path().RuleManager->NextUniqueTileID, largest + 1);

    // The run goes on from where it was.
    Master().ResumeFromPause();
    Seconds(2.0);
    EXPECT_GT(Knight().distanceTraveled, before.distanceTraveled + 20.0f);
    std::set<int32_t> ids;
    for (const TileHandle& t : Path().AllTiles) EXPECT_TRUE(ids.insert(t->Spec.UniqueID).second) << t->Spec.UniqueID;
}

// What a run is after some seconds: the knight, its tiles and the game's random stream.
struct SnapRunFacts {
    float distance = 0.0f;
    int score = 0, loot = 0, tilesEntered = 0;
    CharacterMode mode = CharacterMode::Hold;
    std::vector<std::string> tiles;
    uint32_t stream[4] = {};
    bool operator==(const SnapRunFacts& o) const {
        return distance == o.distance && score == o.score && loot == o.loot && tilesEntered == o.tilesEntered &&
               mode == o.mode && tiles == o.tiles && std::equal(stream, stream + 4, o.stream);
    }
};

TEST_F(SaveGameInGameTest, AResumedRunGoesOnAsTheRunThatWasLeft) {
    RunTo(60.0f);
    Master().OnApplicationPause(true);
    ASSERT_TRUE(SnapshotOnDisk());
    const std::string snapshot = *DataFolder(snapFolder.string()).ReadAll(SaveGameState::FileName);
    auto facts = [this] {
        SnapRunFacts f;
        f.distance = Knight().distanceTraveled;
        f.score = Knight().Score;
        f.loot = Knight().lootCollected;
        f.tilesEntered = Knight().TilesEntered;
        f.mode = Knight().Mode;
        for (const TileHandle& t : Path().AllTiles)
            f.tiles.push_back(std::to_string(t->Spec.UniqueID) + " " + t->VisualizationPrefab + " " + t->TreasureTrailPrefabName);
        const RandomGenerator::State state = GameRandom().GetState();
        std::copy(state.s, state.s + 4, f.stream);
        return f;
    };
    // The run never left: play goes on from the pause.
    Master().ResumeFromPause();
    Seconds(4.0);
    const SnapRunFacts never = facts();

    RestartGame();
    std::ofstream(snapFolder / SaveGameState::FileName, std::ios::binary) << snapshot;
    RestartGame();
    Seconds(0.3);
    ASSERT_TRUE(Master().Paused);
    Master().ResumeFromPause();
    Seconds(4.0);
    const SnapRunFacts resumed = facts();
    EXPECT_EQ(resumed.distance, never.distance);
    EXPECT_EQ(resumed.score, never.score);
    EXPECT_EQ(resumed.tiles, never.tiles);
    EXPECT_TRUE(resumed == never);
}

// Played on for long, with a player steering it: the tiles laid from then on, their hazards and
// pick-ups, and the game's draws must be the same as if the run had never left. The same player
// takes over in both, starting fresh at the moment of the snapshot.
TEST_F(SaveGameInGameTest, AResumedRunPlaysOnForLongAsTheRunThatWasLeft) {
    auto steer = [&](uint64_t seed, double seconds) {
        Autopilot::Options options;
        options.skill = {0.2f, 0.05f};
        options.seed = seed;
        Autopilot pilot(GetScene(), options);
        engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
        Seconds(seconds);
        engine->inputHook = nullptr;
    };
    // Far enough that pick-ups and hazards have gone back to their pools and come out again.
    Knight().StartClicked();
    steer(5, 30.0);
    ASSERT_EQ(Master().RunsEnded, 0);
    ASSERT_FALSE(Knight().IsDead());
    Master().OnApplicationPause(true);
    ASSERT_TRUE(SnapshotOnDisk());
    const std::string snapshot = *DataFolder(snapFolder.string()).ReadAll(SaveGameState::FileName);
    const double seconds = ScanCount(30, 12);
    auto playOn = [&] {
        Master().ResumeFromPause();
        steer(11, seconds);
        std::vector<std::string> facts = {std::to_string(Knight().distanceTraveled), std::to_string(Knight().Score),
                                          std::to_string(Knight().lootCollected), std::to_string(Knight().TilesEntered),
                                          std::to_string(int(Knight().Mode)), std::to_string(Master().RunsEnded)};
        for (const TileHandle& t : Path().AllTiles)
            facts.push_back(std::to_string(t->Spec.UniqueID) + " " + t->VisualizationPrefab + " " +
                            t->TreasureTrailPrefabName);
        const RandomGenerator::State state = GameRandom().GetState();
        for (uint32_t word : state.s) facts.push_back(std::to_string(word));
        return facts;
    };
    const std::vector<std::string> never = playOn();

    RestartGame();
    std::ofstream(snapFolder / SaveGameState::FileName, std::ios::binary) << snapshot;
    RestartGame();
    Seconds(0.3);
    ASSERT_TRUE(Master().Paused);
    const std::vector<std::string> resumed = playOn();
    EXPECT_EQ(resumed, never);
    EXPECT_EQ(never[5], "0");  // it ran on all the while
}

TEST_F(SaveGameInGameTest, GoingOnEndingOrStartingARunClearsTheSnapshot) {
    for (const char* what : {"play goes on", "the run ends", "a new run"}) {
        if (Knight().Mode != CharacterMode::Hold) {
            Master().EndGameImmediately();
            Seconds(6.0);
            Master().CurrentGameMode = GameMode::Staging;
        }
        RunTo(60.0f);
        Master().OnApplicationPause(true);
        ASSERT_TRUE(SnapshotOnDisk()) << what;
        const std::string_view c = what;
        if (c == "play goes on") {
            Master().ResumeFromPause();
        } else if (c == "the run ends") {
            Master().EndGame();
        } else {
            // Left behind by a run that ended without its end being seen.
            Master().ResumeFromPause();
            Master().EndGameImmediately();
            Seconds(6.0);
            std::ofstream(snapFolder / SaveGameState::FileName) << "left over";
            Master().CurrentGameMode = GameMode::Staging;
            Knight().StartClicked();
        }
        EXPECT_FALSE(SnapshotOnDisk()) << what;
    }
}

TEST_F(SaveGameInGameTest, SwitchingTheSaveOffDeletesTheSnapshot) {
    RunTo(60.0f);
    Master().OnApplicationPause(true);
    ASSERT_TRUE(SnapshotOnDisk());
    SaveGameState::SharedInstance->EnableSaveState = false;
    Master().OnApplicationPause(true);
    EXPECT_FALSE(SnapshotOnDisk());
}

// Files whose writing fails at one step or another.
class SnapFailingFiles : public MemoryProgressFiles {
public:
    bool throws = false;
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error) override {
        if (throws) throw std::runtime_error("disk on fire");
        if (error) *error = "no space left";
        (void)name;
        (void)bytes;
        return false;
    }
};

TEST_F(SaveGameInGameTest, AFailedWriteIsCaughtAndLeavesTheOldSnapshot) {
    RunTo(60.0f);
    SnapFailingFiles files;
    files.files[SaveGameState::FileName] = "the older snapshot";
    SaveGameState::SharedInstance->UseFiles(&files);
    MemoryLogSink log;
    for (bool throws : {false, true}) {
        files.throws = throws;
        EXPECT_FALSE(SaveGameState::SaveGame()) << throws;
        EXPECT_EQ(files.files[SaveGameState::FileName], "the older snapshot") << throws;
    }
    EXPECT_TRUE(log.ContainsSubstring("no space left"));
    EXPECT_TRUE(log.ContainsSubstring("disk on fire"));
    SaveGameState::SharedInstance->UseFiles(nullptr);
}

TEST_F(SaveGameInGameTest, ABrokenSnapshotIsDeletedAndTheGameStartsNormally) {
    RunTo(60.0f);
    Master().OnApplicationPause(true);
    ASSERT_TRUE(SnapshotOnDisk());
    // A snapshot that reads well up to its last tile, whose visualization is unknown.
    std::ifstream in(snapFolder / SaveGameState::FileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t last = text.rfind("<TileVizPrefabName>");
    ASSERT_NE(last, std::string::npos);
    text.replace(last, 19, "<TileVizPrefabName>../secret");
    std::ofstream(snapFolder / SaveGameState::FileName, std::ios::binary) << text;

    RestartGame();
    const size_t freshTiles = Path().AllTiles.size();
    std::vector<int32_t> freshIds;
    for (const TileHandle& t : Path().AllTiles) freshIds.push_back(t->Spec.UniqueID);
    MemoryLogSink log;
    Seconds(0.3);
    EXPECT_FALSE(SnapshotOnDisk());
    EXPECT_TRUE(log.ContainsSubstring("refused: tile"));
    EXPECT_TRUE(log.ContainsSubstring("starting normally"));
    EXPECT_FALSE(Master().Paused);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::Staging);
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
    // Nothing of the world was touched: the starting path is the one laid at start-up.
    ASSERT_EQ(Path().AllTiles.size(), freshTiles);
    for (size_t i = 0; i < freshTiles; ++i) EXPECT_EQ(Path().AllTiles[i]->Spec.UniqueID, freshIds[i]);
}

TEST_F(SaveGameInGameTest, EquippedPotionsAreRestoredOnlyWithinBothLists) {
    PotionManager& potions = *PotionManager::SharedInstance;
    potions.EquippedPotions.assign(2, false);
    CharacterStorage store = Knight().SaveCharacterData();
    store.EquippedPotions = {true, true, true, true, true};
    Knight().LoadSavedCharacter(store);
    EXPECT_EQ(potions.EquippedPotions, std::vector<bool>({true, true}));
    store.EquippedPotions = {false};
    Knight().LoadSavedCharacter(store);
    EXPECT_EQ(potions.EquippedPotions, std::vector<bool>({false, true}));
}

TEST_F(SaveGameInGameTest, TheDeathStateGoesWithTheKnight) {
    Knight().deathType = DeathType::Wall;
    Knight().DiedDuringMana = true;
    Knight().ManaMadUponRez = true;
    const CharacterStorage store = Knight().SaveCharacterData();
    Knight().deathType = DeathType::None;
    Knight().DiedDuringMana = Knight().ManaMadUponRez = false;
    Knight().LoadSavedCharacter(store);
    EXPECT_EQ(Knight().deathType, DeathType::Wall);
    EXPECT_TRUE(Knight().DiedDuringMana);
    EXPECT_TRUE(Knight().ManaMadUponRez);
}

}  // namespace
}  // namespace brv::testing
