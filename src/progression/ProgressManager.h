#pragma once
// Owns the player's progress record: loads it at start-up, saves it after the changes that
// matter, and is the only way other parts read or change it. Operations that change the
// record take a trailing doSave flag and write the file only when it is set.
//
// The record is kept in two files, each a whole copy: a save writes the side file ("ALT_" +
// the file name) durably and reads it back to check it, and only then replaces the main file
// (through a temporary file and an atomic rename). So at any moment at least one of them holds
// a complete record. A load takes the main file, else the side file, else starts fresh; a file
// that does not verify is moved aside (".damaged-N"), never overwritten. A file that is there
// but cannot be opened is left alone, and nothing is saved over it while the game runs.
//
// The record is encoded on the caller's thread; writing and flushing happen on a worker
// (ProgressWriter), so a save never stalls a frame. FlushSaves() waits for them.
#include "engine/scene/Component.h"
#include "progression/Progress.h"
#include "progression/ProgressFiles.h"
#include "progression/ProgressWriter.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class SettingsStore;

class ProgressManager : public Component {
public:
    static inline ProgressManager* SharedInstance = nullptr;

    static constexpr std::string_view defaultFileName = "newprogress.txt";
    static constexpr std::string_view sidePrefix = "ALT_";
    static constexpr std::string_view placeholderName = "SpaceHolder.dat";
    // Reserve so that a save can still succeed when the device is nearly full.
    static constexpr size_t placeholderSize = 20480;
    static constexpr std::string_view promoCheckKey = "NextPromoCheck";
    static constexpr float inputSensitivity = 0.75f;
    static constexpr float kMaxSensitivity = 0.9f;  // a 20-pixel swipe, the shortest there is

    Progress ProgressStore;
    std::string SaveDataPath{defaultFileName};
    // Scene data: when set, the next frame empties Collectibles (without saving).
    bool ClearCollectibles = false;

    // Hooks the game connects to the other managers; each may stay empty.
    // The analytics event of a finished tutorial.
    std::function<void(std::string_view event)> OnAnalyticsEvent;
    // The "File Access Problem" dialog (header, text): at most once per game run, the first time
    // the progress cannot be saved (the placeholder at start-up, a failed save, or a file that
    // cannot be opened). Called on the main thread.
    std::function<void(std::string_view header, std::string_view text)> OnFileAccessProblem;
    // Sets OnFileAccessProblem and hands it a problem told before anyone listened (the
    // placeholder is written as the manager wakes, before the dialogs exist).
    void SetFileAccessProblemHandler(std::function<void(std::string_view header, std::string_view text)> handler);
    // During ResetProgress, after the record is fresh: reset the tutorial manager, the path,
    // the store's cached upgrades, the potions, the outfit, the trinkets and the pick-up pool.
    std::function<void()> OnProgressReset;

    // Takes the data folder and stored settings from the scene's services at Awake.
    ProgressManager();
    // Uses these (tests, tools); either may be null. Both must outlive the manager.
    ProgressManager(ProgressFiles* files, SettingsStore* settings);
    ~ProgressManager() override;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // What Awake does once the files are known: become the shared instance, Load(), and make
    // sure the placeholder exists. Call it yourself when the manager is not in a scene. In a
    // scene, Awake first locks the data folder: when another copy of the game holds it, this one
    // loads but never saves.
    void StartUp();

    // ---- record access
    Progress& GetProgressStore() { return ProgressStore; }
    int GetCurrentLoot() const { return ProgressStore.CurrentLoot; }
    bool CanSpendLoot(int amount) const { return ProgressStore.CurrentLoot >= amount; }
    void SpendLoot(int amount, bool doSave);
    void AddLoot(int loot, bool recordHighRunLoot, bool doSave);
    // The end of a run: credits the loot and raises the records. Does not save.
    void UpdateRecords(int score, int dist, int loot, int critters, int obstacles);
    void UpdateHighFBScore(int score) { ProgressStore.HighFBScore = score; }
    int HighScore() const { return ProgressStore.HighScore; }
    int HighestDistance() const { return ProgressStore.HighestDistance; }

    // Creates the chain's entry (level 0) when it has none.
    int GetUpgradeLevelForChainType(UpgradeType type);
    bool PurchaseUpgradeForChainType(UpgradeType type, int cost, bool doSave);

    // Both answer the kind's new quantity; there is no lower bound.
    int AddPotion(PotionTypes kind, int quantity, bool doSave);
    int RemovePotion(PotionTypes kind, bool doSave);
    std::vector<PotionInventory>& GetPotionQuantities() { return ProgressStore.PotionQuantities; }

    bool IsSkinUnlocked(SkinTypes skin);
    void UnlockSkin(SkinTypes skin);  // no save
    // Saves only when the outfit changed.
    void SaveCurrentSkin(SkinTypes skin);
    SkinTypes GetCurrentSkin() const { return ProgressStore.CurrentSkin; }

    // Each collectible is kept at most once; collecting one already kept changes nothing.
    bool HasCollectible(CollectibleType type) const;
    void CollectCollectible(CollectibleType type, bool doSave);

    // ---- achievements (ProgressAchievements.cpp)
    AchievementProgress* GetAchievementProgressForID(const std::string& id);
    const AchievementProgress* GetAchievementProgressForID(const std::string& id) const;
    bool AchievementIsComplete(const std::string& id) const;
    // Ignored during the tutorial run. Saves when the achievement completes (a feat earned is
    // never lost to a run cut short), never before.
    void AddProgressToAchievement(const std::string& id, int amount, bool doSave);
    // Incomplete single-run entries go back to 0.
    void ResetSingleRunAchievements();
    void ReportAchievements() {}
    // Each adds the amount to its fixed group of achievements; none saves.
    void CheckLootAchievements(int loot);
    void CheckRunDistanceAchievements(int distance);
    void CheckScoreAchievements(int score);
    void CheckMaximumMultiplierAchievements(int max);
    void CheckCritterAchievements(int count);
    void CheckObstacleAchievements(int count);
    // The twelve collectible types 0 to 11 held.
    int NumberOfCollectablesObtained() const;
    // The collectibles' templates as the pick-up rules hold them, one per type in order (the
    // vault shows them); empty without the rules.
    static std::vector<std::string> AllCollectibles();

    bool TutorialComplete() const { return ProgressStore.CompletedTutorial; }
    void EndTutorialMode();
    void ResetTutorialProgress();

    bool StoreVisited() const { return ProgressStore.StoreVisited; }
    void SetStoreVisited(bool doSave);

    float GetSoundVolume() const { return ProgressStore.SoundVolume; }
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return ProgressStore.MusicVolume; }
    void SetMusicVolume(float volume);
    // The stored sensitivity is kept but input always uses 0.75.
    void SetSensitivity(float sensitivity);
    // The player's swipe sensitivity, 0 to 0.9 (0.75 until the options change it).
    float GetSensitivity() const;

    int GetLastInstruction() const { return ProgressStore.LastDownloadInstruction; }
    void SetLastInstruction(int number);

    bool HasLikedFacebook() const { return ProgressStore.LikedOnFacebook; }
    void LikedFacebook();
    bool HasFollowedTwitter() const { return ProgressStore.FollowedOnTwitter; }
    void FollowedTwitter();

    // The player's id (stored setting "BRV_USER_ID"), made when missing. Without a settings
    // store the manager keeps one in memory.
    std::string UserID();

    // ---- persistence
    // A fresh record, then the user id.
    void Initialize();
    // Waits for the saves still being written, then loads.
    void Load();
    // Encodes the record now and has it written in the background. False when this manager
    // cannot save at all (no folder, another copy of the game owns it, or a file that cannot be
    // opened must not be saved over).
    bool Save();
    // Waits until every save asked for is written (quitting does it too). True when the newest
    // one is in the main file.
    bool FlushSaves();
    // Takes a record from its XML payload (zero bytes after the root allowed). False, and the
    // record unchanged, when it does not read.
    bool DeserializeProgress(std::string_view bytes);
    // Everything fresh except the loot the player owns (current, highest and lifetime all set
    // to it) and the user id; one save at the end.
    void ResetProgress();
    // Creates the placeholder when it is missing; false when that failed. Both wait for the
    // saves in flight first.
    bool WritePlaceholderFile();
    void DeletePlaceholderFile();

    std::string SideFileName() const { return std::string(sidePrefix) + SaveDataPath; }
    ProgressFiles* Files() const { return files; }

private:
    // How one file went: read, absent, damaged (and then moved aside), or there but not
    // openable (left where it is).
    enum class ReadOutcome { Loaded, Missing, Unreadable, CannotOpen };
    ReadOutcome TryLoadFile(const std::string& name);
    bool MoveAside(const std::string& name);
    void Adopt(Progress&& progress);
    void SaveIf(bool doSave);
    // Saving stops for this run; the player hears why.
    void StopSaving(const std::string& reason, bool tellPlayer);
    // The dialog and its log line, once per run.
    void TellFileAccessProblem(const std::string& reason);
    // Tells the player about a failed background save, once.
    void ReportFailedSave();
    // Runs on the worker: every file step of one save.
    ProgressWriter::Outcome WriteSave(const std::string& bytes, const std::string& mainName,
                                      const std::string& sideName);
    bool WritePlaceholder(std::string* error);
    UpgradeProgress& UpgradeEntry(UpgradeType type);
    PotionInventory& PotionEntry(PotionTypes kind);

    // Declared before the pointers that may point into them.
    std::unique_ptr<ProgressFiles> ownFiles;
    std::unique_ptr<SettingsStore> ownSettings;
    ProgressFiles* files = nullptr;
    SettingsStore* settings = nullptr;
    bool injected = false;
    // Unreadable files that could not be moved aside: a save tries again first and does not
    // write over them while that fails. Touched by the worker; Load waits for it first.
    std::vector<std::string> stuckDamaged;
    // Why this run must not save (another copy owns the folder, a file we cannot open); empty
    // while saving is allowed.
    std::string savingStopped;
    bool toldPlayer = false;
    std::optional<std::string> untoldProblem;  // told while no handler listened
    // Last: it waits for the worker before anything the worker uses goes away.
    ProgressWriter writer;
};

}  // namespace brv
