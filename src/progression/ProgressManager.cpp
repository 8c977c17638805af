/*
 * Holds the player's progress record in memory, changes it for the rest of the game and moves it
 * to and from disk. StartUp loads the main file, or else the side file, and then sees to the
 * placeholder. The changing methods edit ProgressStore and may then call Save, which encodes the
 * record at once and hands the bytes to the writer; its job runs WriteSave. Methods that touch the
 * files outside that job wait for the writer first. Once savingStopped holds a reason, Save
 * refuses.
 */
#include "progression/ProgressManager.h"

#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressFile.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Lifetime sums of a long-played game must not wrap into negative numbers.
std::int32_t Add(std::int32_t a, std::int64_t b) {
    // Two 32-bit values cannot overflow a 64-bit sum, which is then limited: 2147483000 plus 1000
    // gives 2147483647.
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX));
}

// The highest number MoveAside tries; with all of them taken, the file stays where it is and
// counts as stuck.
constexpr int maxDamagedCopies = 999;

}  // namespace

// Settings in memory until (and unless) the scene offers a store, so the id always works.
ProgressManager::ProgressManager() : ownSettings(std::make_unique<SettingsStore>()), settings(ownSettings.get()) {}

// The files and settings passed in are not owned and must outlive the manager, whose last saves
// still use the files. `injected` keeps Awake from replacing them with the scene's.
ProgressManager::ProgressManager(ProgressFiles* filesToUse, SettingsStore* settingsToUse)
    : files(filesToUse), settings(settingsToUse), injected(true) {
    if (!settings) {
        ownSettings = std::make_unique<SettingsStore>();
        settings = ownSettings.get();
    }
}

ProgressManager::~ProgressManager() {
    // Submitted jobs hold `this` and use `files` and `stuckDamaged`, so they must end before the
    // members are destroyed.
    writer.Finish();
    // Another manager may have taken the place since; its pointer is left alone.
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool ProgressManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Bool("ClearCollectibles", ClearCollectibles);
    // Read into a copy, so a refused name leaves the current SaveDataPath in force.
    std::string path = SaveDataPath;
    r.String("SaveDataPath", path, "a plain file name");
    r.Require(DataFolder::IsValidName(path), "SaveDataPath must be a plain file name");
    if (r.Ok()) SaveDataPath = path;
    return r.Ok();
}

void ProgressManager::Awake() {
    // Files, folder lock and settings are settled before StartUp, because loading already depends
    // on them: TryLoadFile renames a damaged file only while saving is allowed.
    if (!injected) {
        const SceneServices& services = GetScene().Services();
        if (services.data) {
            ownFiles = std::make_unique<FolderProgressFiles>(*services.data);
            files = ownFiles.get();
            // Two copies on one folder would each save over the other's progress.
            if (services.data->Lock() == DataFolder::LockState::Busy) {
                Log::Warning("Another copy of the game is using " + services.data->Root() +
                             "; this copy will not save progress");
                // Only logged, not shown to the player. Load still reads the existing record, so
                // this copy starts from it while Save returns false.
                StopSaving("another copy of the game is using " + services.data->Root(), false);
            }
        }
        if (services.settings) settings = services.settings;
    }
    StartUp();
}

void ProgressManager::OnDestroy() {
    writer.Finish();
    if (SharedInstance == this) SharedInstance = nullptr;
}

void ProgressManager::StartUp() {
    SharedInstance = this;
    Load();
    // A copy that may not save writes no placeholder either.
    if (!files || !savingStopped.empty()) return;
    // Load may have submitted a save after restoring the side file, and that job deletes and
    // rewrites the placeholder too.
    writer.Wait();
    std::string error;
    if (!WritePlaceholder(&error)) TellFileAccessProblem(error);
}

void ProgressManager::Update() {
    // WriteSave only returns its outcome from the writer's job; the player's message is raised
    // from here.
    ReportFailedSave();
    // A one-shot switch: it turns itself off, so treasures collected afterwards stay. The emptied
    // list reaches the disk with the next save.
    if (ClearCollectibles) {
        ProgressStore.Collectibles.clear();
        ClearCollectibles = false;
    }
}

// ---- record access

void ProgressManager::SaveIf(bool doSave) {
    if (doSave) Save();
}

void ProgressManager::SpendLoot(int amount, bool doSave) {
    // Widened before the minus sign, since negating the smallest int would overflow. Whether there
    // is enough loot is for the caller to check, as PurchaseUpgradeForChainType does.
    ProgressStore.CurrentLoot = Add(ProgressStore.CurrentLoot, -std::int64_t(amount));
    SaveIf(doSave);
}

void ProgressManager::AddLoot(int loot, bool recordHighRunLoot, bool doSave) {
    ProgressStore.LifetimeLoot = Add(ProgressStore.LifetimeLoot, loot);
    ProgressStore.CurrentLoot = Add(ProgressStore.CurrentLoot, loot);
    // Compares this one amount, not the new total, so the flag is meant for the loot of a whole
    // run.
    if (recordHighRunLoot && loot > ProgressStore.HighestLoot) ProgressStore.HighestLoot = loot;
    SaveIf(doSave);
}

// Adds one run's results to the lifetime sums and raises the bests. A distance of 800 on a sum of
// 5000 and a best of 1000 gives 5800 and leaves 1000. Nothing is saved here, and HighFBScore is
// only compared.
void ProgressManager::UpdateRecords(int score, int dist, int loot, int critters, int obstacles) {
    Progress& p = ProgressStore;
    AddLoot(loot, true, false);
    p.LifetimeScore = Add(p.LifetimeScore, score);
    if (p.HighFBScore >= score)
        Log::Info("Score not high enough to post to FB. Current FB Score: " + std::to_string(p.HighFBScore));
    p.HighScore = std::max(p.HighScore, score);
    p.LifetimeDistance = Add(p.LifetimeDistance, dist);
    p.HighestDistance = std::max(p.HighestDistance, dist);
    p.LifetimeCritters = Add(p.LifetimeCritters, critters);
    p.HighestCritters = std::max(p.HighestCritters, critters);
    p.LifetimeObstacles = Add(p.LifetimeObstacles, obstacles);
    p.HighestObstacles = std::max(p.HighestObstacles, obstacles);
}

// Finds the chain's entry or adds one at level 0. The reference holds only until the list grows,
// so finish with it before asking for another type.
UpgradeProgress& ProgressManager::UpgradeEntry(UpgradeType type) {
    auto& list = ProgressStore.UpgradeLevels;
    auto found =
        std::find_if(list.begin(), list.end(), [&](const UpgradeProgress& e) { return e.upgradeType == type; });
    if (found != list.end()) return *found;
    UpgradeProgress entry;
    entry.upgradeType = type;
    return list.emplace_back(entry);
}

// Works like UpgradeEntry: an unknown kind gets an entry with quantity 0, and the reference lasts
// until the list grows.
PotionInventory& ProgressManager::PotionEntry(PotionTypes kind) {
    auto& list = ProgressStore.PotionQuantities;
    auto found = std::find_if(list.begin(), list.end(), [&](const PotionInventory& e) { return e.potionType == kind; });
    if (found != list.end()) return *found;
    PotionInventory entry;
    entry.potionType = kind;
    return list.emplace_back(entry);
}

// Even asking can add an entry, which is why this is not const.
int ProgressManager::GetUpgradeLevelForChainType(UpgradeType type) { return UpgradeEntry(type).UpgradeLevel; }

bool ProgressManager::PurchaseUpgradeForChainType(UpgradeType type, int cost, bool doSave) {
    // A refusal changes nothing. Loot equal to the cost is enough: 500 with a cost of 500 leaves
    // 0.
    if (ProgressStore.CurrentLoot < cost) return false;
    UpgradeProgress& entry = UpgradeEntry(type);
    entry.UpgradeLevel = Add(entry.UpgradeLevel, 1);
    // The level is raised before this call, so the one save it may make holds both the level and
    // the payment.
    SpendLoot(cost, doSave);
    return true;
}

// Returns the new quantity; a negative amount takes away, which is how RemovePotion works.
int ProgressManager::AddPotion(PotionTypes kind, int quantity, bool doSave) {
    PotionInventory& entry = PotionEntry(kind);
    entry.Quantity = Add(entry.Quantity, quantity);
    const int now = entry.Quantity;
    SaveIf(doSave);
    return now;
}

int ProgressManager::RemovePotion(PotionTypes kind, bool doSave) { return AddPotion(kind, -1, doSave); }

bool ProgressManager::IsSkinUnlocked(SkinTypes skin) {
    // A fresh record has an empty list; filling in the default outfit first makes the answer for
    // it true.
    ProgressStore.InitSkin();
    const auto& owned = ProgressStore.UnlockedSkins;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

// Leaves saving to the caller, unlike SaveCurrentSkin.
void ProgressManager::UnlockSkin(SkinTypes skin) {
    // The default outfit goes in first, or owning another one would hide that it is owned.
    if (!IsSkinUnlocked(skin)) ProgressStore.UnlockedSkins.push_back(skin);
}

void ProgressManager::SaveCurrentSkin(SkinTypes skin) {
    // Choosing the outfit already worn causes no save.
    if (ProgressStore.CurrentSkin == skin) return;
    ProgressStore.CurrentSkin = skin;
    Save();
}

void ProgressManager::EndTutorialMode() {
    if (OnAnalyticsEvent) OnAnalyticsEvent("Tutorial Completed");
    ProgressStore.CompletedTutorial = true;
    Save();
}

void ProgressManager::ResetTutorialProgress() {
    ProgressStore.CompletedTutorial = false;
    Save();
}

bool ProgressManager::HasCollectible(CollectibleType type) const {
    const auto& owned = ProgressStore.Collectibles;
    return std::find(owned.begin(), owned.end(), type) != owned.end();
}

void ProgressManager::CollectCollectible(CollectibleType type, bool doSave) {
    // Keeps each treasure in the list at most once; a repeat does not save, whatever doSave says.
    if (HasCollectible(type)) return;
    ProgressStore.Collectibles.push_back(type);
    SaveIf(doSave);
}

void ProgressManager::SetStoreVisited(bool doSave) {
    ProgressStore.StoreVisited = true;
    SaveIf(doSave);
}

void ProgressManager::SetSoundVolume(float volume) {
    ProgressStore.SoundVolume = volume;
    Save();
}

void ProgressManager::SetMusicVolume(float volume) {
    ProgressStore.MusicVolume = volume;
    Save();
}

void ProgressManager::SetSensitivity(float sensitivity) {
    ProgressStore.Sensitivity = std::clamp(sensitivity, 0.0f, kMaxSensitivity);
    Save();
}

float ProgressManager::GetSensitivity() const {
    // A record from an older build, or a damaged one, holds no usable value: the default then.
    const float s = ProgressStore.Sensitivity;
    // An unusable value is replaced, not limited: -0.5, infinity or anything above the maximum
    // gives inputSensitivity, while 0 is valid and stays.
    return std::isfinite(s) && s >= 0.0f && s <= kMaxSensitivity ? s : inputSensitivity;
}

void ProgressManager::SetLastInstruction(int number) {
    ProgressStore.LastDownloadInstruction = number;
    Save();
}

void ProgressManager::LikedFacebook() {
    ProgressStore.LikedOnFacebook = true;
    Save();
}

void ProgressManager::FollowedTwitter() {
    ProgressStore.FollowedOnTwitter = true;
    Save();
}

std::string ProgressManager::UserID() { return Progress::UserID(*settings); }

// ---- persistence

void ProgressManager::Initialize() {
    // Only memory is reset here, not the files. The user id is kept in the settings, so a fresh
    // record does not change it.
    ProgressStore = Progress();
    Progress::InitID(*settings);
}

// Both TryLoadFile and DeserializeProgress bring a decoded record in through here.
void ProgressManager::Adopt(Progress&& progress) {
    ProgressStore = std::move(progress);
    UserID();
}

// Renames the file to the first free numbered name, so earlier damaged copies are kept: if
// .damaged-1 exists, .damaged-2 is tried. If that fails the name goes into stuckDamaged, and
// WriteSave tries again before it writes.
bool ProgressManager::MoveAside(const std::string& name) {
    for (int n = 1; n <= maxDamagedCopies; ++n) {
        const std::string aside = name + ".damaged-" + std::to_string(n);
        if (files->Exists(aside)) continue;
        if (!files->Rename(name, aside)) break;
        Log::Warning("Kept the unreadable progress file " + files->Describe(name) + " as " + files->Describe(aside));
        return true;
    }
    Log::Error("Cannot move the unreadable progress file " + files->Describe(name) +
               " aside; it will not be saved over");
    if (std::find(stuckDamaged.begin(), stuckDamaged.end(), name) == stuckDamaged.end())
        stuckDamaged.push_back(name);
    return false;
}

void ProgressManager::StopSaving(const std::string& reason, bool tellPlayer) {
    // The first reason is kept. The text itself is the flag, so an empty reason would not stop
    // saving.
    if (savingStopped.empty()) savingStopped = reason;
    if (tellPlayer) TellFileAccessProblem(reason);
}

void ProgressManager::TellFileAccessProblem(const std::string& reason) {
    // The player is told once per manager, however many saves fail. Without a handler the text
    // waits for SetFileAccessProblemHandler.
    if (toldPlayer) return;
    toldPlayer = true;
    const std::string text =
        "Caution, unable to write files.  This means your game progress can't be saved!  Reason: " + reason;
    Log::Error("File Access Problem: " + text);
    if (OnFileAccessProblem) OnFileAccessProblem("File Access Problem", text);
    else untoldProblem = text;
}

void ProgressManager::SetFileAccessProblemHandler(std::function<void(std::string_view, std::string_view)> handler) {
    OnFileAccessProblem = std::move(handler);
    if (OnFileAccessProblem && untoldProblem) {
        // Taken out and cleared before the call, so a handler that sets a new handler does not get
        // the message delivered twice.
        const std::string text = std::move(*untoldProblem);
        untoldProblem.reset();
        OnFileAccessProblem("File Access Problem", text);
    }
}

void ProgressManager::ReportFailedSave() {
    if (std::optional<std::string> failure = writer.TakeFailure()) TellFileAccessProblem(*failure);
}

// Loads one file and sorts out failures: damaged content is moved aside and saving goes on, while
// a file that exists but cannot be read stops saving. The record changes only on Loaded.
ProgressManager::ReadOutcome ProgressManager::TryLoadFile(const std::string& name) {
    if (!files->Exists(name)) return ReadOutcome::Missing;
    std::string whyNot;
    std::optional<std::string> bytes = files->ReadAll(name, &whyNot);
    if (!bytes) {
        if (whyNot.empty()) return ReadOutcome::Missing;  // gone since
        // Not damage: the record may be fine, so it stays, and nothing is saved over it.
        Log::Error("Load Exception: " + whyNot);
        Log::Error("Progress will not be saved while " + files->Describe(name) + " cannot be read");
        StopSaving(whyNot, true);
        return ReadOutcome::CannotOpen;
    }
    progressfile::Decoded decoded = progressfile::Decode(*bytes);
    if (decoded.failure == progressfile::Failure::CheckValue) Log::Warning("DECRYPT FAIL");
    if (decoded.failure == progressfile::Failure::Xml) Log::Warning("Load Deserialize Exception: " + decoded.error);
    if (!decoded.progress) {
        if (savingStopped.empty()) MoveAside(name);  // a copy that may not save renames nothing either
        return ReadOutcome::Unreadable;
    }
    Adopt(std::move(*decoded.progress));
    return ReadOutcome::Loaded;
}

void ProgressManager::Load() {
    // A pending job may still be writing these files or changing stuckDamaged.
    writer.Wait();
    Initialize();
    stuckDamaged.clear();
    if (!files) {
        Log::Warning("ProgressManager: no data folder; progress is kept in memory only");
        return;
    }
    try {
        const std::string side = SideFileName();
        const ReadOutcome main = TryLoadFile(SaveDataPath);
        if (main == ReadOutcome::Loaded) {
            // The next save writes the side file first; it must not go over one we cannot open.
            std::string whyNot;
            if (files->Exists(side) && !files->ReadAll(side, &whyNot) && !whyNot.empty()) {
                Log::Error("Load Exception: " + whyNot);
                StopSaving(whyNot, true);
            }
            return;
        }
        // Tried after any failure of the main file. If that one was damaged it has been moved
        // aside by now, and the save below can write a new one.
        const ReadOutcome alt = TryLoadFile(side);
        if (alt == ReadOutcome::Loaded) {
            Log::Warning("Progress restored from the side file " + files->Describe(side));
            Save();  // puts it back in the main file (not while a file cannot be opened)
            return;
        }
        // Only when both are missing is this a first start; otherwise a record existed and the log
        // says it was not usable.
        if (main == ReadOutcome::Missing && alt == ReadOutcome::Missing) {
            Log::Info("No progress found!");
        } else {
            Log::Warning("No readable progress file; starting with fresh progress");
        }
    } catch (const std::exception& e) {
        // An exception can leave the record part way through loading, so play starts from a fresh
        // one.
        Initialize();
        Log::Error(std::string("Load Exception: ") + e.what());
    }
}

// True means the save was handed to the writer, not that it is on disk; FlushSaves waits and tells
// how it ended.
bool ProgressManager::Save() {
    if (!files || !savingStopped.empty()) return false;
    try {
        progressfile::Encoded encoded = progressfile::Encode(ProgressStore);
        Log::Info("Stream Length: " + std::to_string(encoded.xmlLength));
        // The job gets its own bytes and names, so later changes to ProgressStore or SaveDataPath
        // do not reach a save under way.
        writer.Submit([this, bytes = std::move(encoded.bytes), main = SaveDataPath, side = SideFileName()] {
            return WriteSave(bytes, main, side);
        });
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Save Exception: ") + e.what());
        return false;
    }
}

// Also false when there is no folder or saving is stopped, even though the writer has then nothing
// to fail at.
bool ProgressManager::FlushSaves() {
    const ProgressWriter::Outcome outcome = writer.Wait();
    ReportFailedSave();
    return files && savingStopped.empty() && outcome.ok;
}

// Runs inside the writer's job, so it works from its arguments and leaves ProgressStore alone.
// Each step that fails ends the save before the next file is touched.
ProgressWriter::Outcome ProgressManager::WriteSave(const std::string& bytes, const std::string& mainName,
                                                   const std::string& sideName) {
    auto failed = [](const char* kind, std::string error) {
        Log::Error(kind + error);
        return ProgressWriter::Outcome{false, std::move(error)};
    };
    try {
        // The index stays at 0 because each pass removes the first entry. With main and side both
        // stuck, main is moved and side comes next; if side fails, MoveAside lists it again and
        // the save ends with nothing written.
        for (size_t i = 0; i < stuckDamaged.size();) {
            // A copy, since the erase below destroys the listed string.
            const std::string name = stuckDamaged[i];
            stuckDamaged.erase(stuckDamaged.begin() + std::ptrdiff_t(i));
            if (!MoveAside(name))
                return failed("Save Exception: ", "the unreadable file " + files->Describe(name) + " is in the way");
        }
        // Gives the reserved bytes back to the disk so the save has room; the placeholder is
        // written again at the end.
        files->Delete(placeholderName);
        std::string error;
        // The side file first, whole and flushed, so one good copy exists while the main one is
        // replaced; it stays as the second copy.
        if (!files->WriteDurable(sideName, bytes, &error))
            return failed("Save Exception: ", error.empty() ? "cannot write " + files->Describe(sideName) : error);
        // The main file is replaced only after the side file has proved readable; until then it
        // still holds the previous save.
        const std::optional<std::string> written = files->ReadAll(sideName);
        if (!written || *written != bytes)
            return failed("Save Exception: ", files->Describe(sideName) + " does not read back as written");
        if (!files->WriteDurable(mainName, bytes, &error))
            return failed("Copy Exception: ", error.empty() ? "cannot replace " + files->Describe(mainName) : error);
        // A failure here is logged but does not fail the save, as both copies are already written.
        WritePlaceholder(nullptr);
        return {};
    } catch (const std::exception& e) {
        return failed("Save Exception: ", e.what());
    }
}

// Expects the unscrambled payload, not the file's bytes. If it cannot be read the current record
// stays.
bool ProgressManager::DeserializeProgress(std::string_view bytes) {
    std::string error;
    std::optional<Progress> progress = progressfile::ReadPayload(bytes, &error);
    if (!progress) {
        Log::Warning("Load Deserialize Exception: " + error);
        return false;
    }
    Adopt(std::move(*progress));
    return true;
}

// Starts the record over but keeps the spendable loot: 250 becomes the current, highest and
// lifetime loot, so the three agree.
void ProgressManager::ResetProgress() {
    const int loot = ProgressStore.CurrentLoot;
    Initialize();
    // Before anything else may save: a crash during the reset must not cost the loot.
    ProgressStore.CurrentLoot = loot;
    ProgressStore.HighestLoot = loot;
    ProgressStore.LifetimeLoot = loot;
    if (settings->HasKey(promoCheckKey)) settings->DeleteKey(promoCheckKey);
    // The levels went back to 0; values cached from the old ones must go too.
    if (StoreManager* store = StoreManager::SharedInstance) store->ClearUpgradesCache();
    if (SkinManager* skins = SkinManager::SharedInstance) skins->EquipSkin(SkinTypes::Brevarion);
    if (OnProgressReset) OnProgressReset();
    // Comes last so that changes made by the outfit switch and the reset handler are in the saved
    // record.
    Save();
}

bool ProgressManager::WritePlaceholderFile() {
    writer.Wait();
    return WritePlaceholder(nullptr);
}

// Does not wait for the writer itself, because WriteSave calls it from within the writer's job;
// callers outside that job must wait first.
bool ProgressManager::WritePlaceholder(std::string* error) {
    if (!files) return false;
    // A placeholder of the full size is left as it is, so a normal start writes nothing.
    if (std::optional<std::string> existing = files->ReadAll(placeholderName);
        existing && existing->size() == placeholderSize)
        return true;
    std::string why;
    if (files->Write(placeholderName, std::string(placeholderSize, '\0'), &why)) return true;
    // A short one would pass for the reserve next time.
    files->Delete(placeholderName);
    if (why.empty()) why = "cannot write " + files->Describe(placeholderName);
    Log::Error("Dummy Save Exception: " + why);
    if (error) *error = why;
    return false;
}

// The file comes back with the next successful save, which ends by writing it again.
void ProgressManager::DeletePlaceholderFile() {
    writer.Wait();
    if (files) files->Delete(placeholderName);
}

}  // namespace brv
