#include "progression/ProgressManager.h"

#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressFile.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Lifetime sums of a long-played game must not wrap into negative numbers.
std::int32_t Add(std::int32_t a, std::int64_t b) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX));
}

constexpr int maxDamagedCopies = 999;

}  // namespace

// Settings in memory until (and unless) the scene offers a store, so the id always works.
ProgressManager::ProgressManager() : ownSettings(std::make_unique<SettingsStore>()), settings(ownSettings.get()) {}

ProgressManager::ProgressManager(ProgressFiles* filesToUse, SettingsStore* settingsToUse)
    : files(filesToUse), settings(settingsToUse), injected(true) {
    if (!settings) {
        ownSettings = std::make_unique<SettingsStore>();
        settings = ownSettings.get();
    }
}

ProgressManager::~ProgressManager() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool ProgressManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Bool("ClearCollectibles", ClearCollectibles);
    std::string path = SaveDataPath;
    r.String("SaveDataPath", path, "a plain file name");
    r.Require(DataFolder::IsValidName(path), "SaveDataPath must be a plain file name");
    if (r.Ok()) SaveDataPath = path;
    return r.Ok();
}

void ProgressManager::Awake() {
    if (!injected) {
        const SceneServices& services = GetScene().Services();
        if (services.data) {
            ownFiles = std::make_unique<FolderProgressFiles>(*services.data);
            files = ownFiles.get();
        }
        if (services.settings) settings = services.settings;
    }
    StartUp();
}

void ProgressManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void ProgressManager::StartUp() {
    SharedInstance = this;
    Load();
    if (files && !WritePlaceholderFile() && OnFileAccessProblem) {
        OnFileAccessProblem("File Access Problem",
                            "Caution, unable to write files.  This means your game progress can't be saved!  "
                            "Reason: cannot write " +
                                files->Describe(placeholderName));
    }
}

void ProgressManager::Update() {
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
    ProgressStore.CurrentLoot = Add(ProgressStore.CurrentLoot, -std::int64_t(amount));
    SaveIf(doSave);
}

void ProgressManager::AddLoot(int loot, bool recordHighRunLoot, bool doSave) {
    ProgressStore.LifetimeLoot = Add(ProgressStore.LifetimeLoot, loot);
    ProgressStore.CurrentLoot = Add(ProgressStore.CurrentLoot, loot);
    if (recordHighRunLoot && loot > ProgressStore.HighestLoot) ProgressStore.HighestLoot = loot;
    SaveIf(doSave);
}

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

UpgradeProgress& ProgressManager::UpgradeEntry(UpgradeType type) {
    auto& list = ProgressStore.UpgradeLevels;
    auto found =
        std::find_if(list.begin(), list.end(), [&](const UpgradeProgress& e) { return e.upgradeType == type; });
    if (found != list.end()) return *found;
    UpgradeProgress entry;
    entry.upgradeType = type;
    return list.emplace_back(entry);
}

PotionInventory& ProgressManager::PotionEntry(PotionTypes kind) {
    auto& list = ProgressStore.PotionQuantities;
    auto found = std::find_if(list.begin(), list.end(), [&](const PotionInventory& e) { return e.potionType == kind; });
    if (found != list.end()) return *found;
    PotionInventory entry;
    entry.potionType = kind;
    return list.emplace_back(entry);
}

int ProgressManager::GetUpgradeLevelForChainType(UpgradeType type) { return UpgradeEntry(type).UpgradeLevel; }

bool ProgressManager::PurchaseUpgradeForChainType(UpgradeType type, int cost, bool doSave) {
    if (ProgressStore.CurrentLoot < cost) return false;
    UpgradeProgress& entry = UpgradeEntry(type);
    entry.UpgradeLevel = Add(entry.UpgradeLevel, 1);
    SpendLoot(cost, doSave);
    return true;
}

int ProgressManager::AddPotion(PotionTypes kind, int quantity, bool doSave) {
    PotionInventory& entry = PotionEntry(kind);
    entry.Quantity = Add(entry.Quantity, quantity);
    const int now = entry.Quantity;
    SaveIf(doSave);
    return now;
}

int ProgressManager::RemovePotion(PotionTypes kind, bool doSave) { return AddPotion(kind, -1, doSave); }

bool ProgressManager::IsSkinUnlocked(SkinTypes skin) {
    ProgressStore.InitSkin();
    const auto& owned = ProgressStore.UnlockedSkins;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

void ProgressManager::UnlockSkin(SkinTypes skin) {
    // The default outfit goes in first, or owning another one would hide that it is owned.
    if (!IsSkinUnlocked(skin)) ProgressStore.UnlockedSkins.push_back(skin);
}

void ProgressManager::SaveCurrentSkin(SkinTypes skin) {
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
    ProgressStore.Sensitivity = sensitivity;
    Save();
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
    ProgressStore = Progress();
    Progress::InitID(*settings);
}

void ProgressManager::Adopt(Progress&& progress) {
    ProgressStore = std::move(progress);
    UserID();
}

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

ProgressManager::ReadOutcome ProgressManager::TryLoadFile(const std::string& name) {
    if (!files->Exists(name)) return ReadOutcome::Missing;
    std::optional<std::string> bytes = files->ReadAll(name);
    if (!bytes) {
        Log::Error("Load Exception: cannot read " + files->Describe(name));
        MoveAside(name);
        return ReadOutcome::Unreadable;
    }
    progressfile::Decoded decoded = progressfile::Decode(*bytes);
    if (decoded.failure == progressfile::Failure::CheckValue) Log::Warning("DECRYPT FAIL");
    if (decoded.failure == progressfile::Failure::Xml) Log::Warning("Load Deserialize Exception: " + decoded.error);
    if (!decoded.progress) {
        MoveAside(name);
        return ReadOutcome::Unreadable;
    }
    Adopt(std::move(*decoded.progress));
    return ReadOutcome::Loaded;
}

void ProgressManager::Load() {
    Initialize();
    stuckDamaged.clear();
    if (!files) {
        Log::Warning("ProgressManager: no data folder; progress is kept in memory only");
        return;
    }
    try {
        const ReadOutcome main = TryLoadFile(SaveDataPath);
        if (main == ReadOutcome::Loaded) return;
        const std::string side = SideFileName();
        const ReadOutcome alt = TryLoadFile(side);
        if (alt == ReadOutcome::Loaded) {
            Log::Warning("Progress restored from the side file " + files->Describe(side));
            Save();  // puts it back in the main file
            return;
        }
        if (main == ReadOutcome::Missing && alt == ReadOutcome::Missing) {
            Log::Info("No progress found!");
        } else {
            Log::Warning("No readable progress file; starting with fresh progress");
        }
    } catch (const std::exception& e) {
        Initialize();
        Log::Error(std::string("Load Exception: ") + e.what());
    }
}

bool ProgressManager::Save() {
    if (!files) return false;
    try {
        for (size_t i = 0; i < stuckDamaged.size();) {
            const std::string name = stuckDamaged[i];
            stuckDamaged.erase(stuckDamaged.begin() + std::ptrdiff_t(i));
            if (!MoveAside(name)) {
                Log::Error("Save Exception: the unreadable file " + files->Describe(name) + " is in the way");
                return false;
            }
        }
        DeletePlaceholderFile();
        const progressfile::Encoded encoded = progressfile::Encode(ProgressStore);
        Log::Info("Stream Length: " + std::to_string(encoded.xmlLength));

        const std::string side = SideFileName();
        if (!files->WriteDurable(side, encoded.bytes)) {
            Log::Error("Save Exception: cannot write " + files->Describe(side));
            return false;
        }
        // Only a side file known to hold exactly these bytes may become the main file.
        const std::optional<std::string> written = files->ReadAll(side);
        if (!written || *written != encoded.bytes) {
            Log::Error("Save Exception: " + files->Describe(side) + " does not read back as written");
            return false;
        }
        if (!files->Rename(side, SaveDataPath)) {
            Log::Error("Copy Exception: cannot replace " + files->Describe(SaveDataPath) + " with " +
                       files->Describe(side));
            return false;
        }
        WritePlaceholderFile();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Save Exception: ") + e.what());
        return false;
    }
}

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

void ProgressManager::ResetProgress() {
    const int loot = ProgressStore.CurrentLoot;
    Initialize();
    // Before anything else may save: a crash during the reset must not cost the loot.
    ProgressStore.CurrentLoot = loot;
    ProgressStore.HighestLoot = loot;
    ProgressStore.LifetimeLoot = loot;
    if (settings->HasKey(promoCheckKey)) settings->DeleteKey(promoCheckKey);
    if (OnProgressReset) OnProgressReset();
    Save();
}

bool ProgressManager::WritePlaceholderFile() {
    if (!files) return false;
    if (std::optional<std::string> existing = files->ReadAll(placeholderName);
        existing && existing->size() == placeholderSize)
        return true;
    if (files->Write(placeholderName, std::string(placeholderSize, '\0'))) return true;
    // A short one would pass for the reserve next time.
    files->Delete(placeholderName);
    Log::Error("Dummy Save Exception: cannot write " + files->Describe(placeholderName));
    return false;
}

void ProgressManager::DeletePlaceholderFile() {
    if (files) files->Delete(placeholderName);
}

}  // namespace brv
