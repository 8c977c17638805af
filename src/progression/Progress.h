#pragma once
// Everything the player keeps between runs. Plain records: every field is public and saved,
// in declaration order, by the progress file (see ProgressManager).
#include "progression/DateTime.h"
#include "progression/ProgressEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class SettingsStore;

struct AchievementProgress {
    static constexpr std::string_view RecordName = "AchievementProgress";

    std::string achievementID;  // "A-1" to "A-42"
    bool complete = false;
    std::int32_t numberCompleted = 0;

    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v("achievementID", self.achievementID);
        v("complete", self.complete);
        v("numberCompleted", self.numberCompleted);
    }
    bool operator==(const AchievementProgress&) const = default;
};

struct UpgradeProgress {
    static constexpr std::string_view RecordName = "UpgradeProgress";

    std::int32_t UpgradeLevel = 0;
    UpgradeType upgradeType = UpgradeType::None;

    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v("UpgradeLevel", self.UpgradeLevel);
        v("upgradeType", self.upgradeType);
    }
    bool operator==(const UpgradeProgress&) const = default;
};

struct PotionInventory {
    static constexpr std::string_view RecordName = "PotionInventory";

    std::int32_t Quantity = 0;
    PotionTypes potionType = PotionTypes::NotDying;

    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v("Quantity", self.Quantity);
        v("potionType", self.potionType);
    }
    bool operator==(const PotionInventory&) const = default;
};

struct Progress {
    static constexpr std::string_view RecordName = "Progress";
    // Stored setting holding the player's id; it lives outside the file and survives a reset.
    static constexpr std::string_view userIdKey = "BRV_USER_ID";

    std::int32_t HighScore = 0;
    std::int32_t HighestLoot = 0;        // most loot in one run
    std::int32_t HighestDistance = 0;
    std::int32_t HighestCritters = 0;
    std::int32_t HighestObstacles = 0;   // obstacles and traps
    std::int32_t HighFBScore = 0;        // highest score posted to the social network
    std::int32_t LifetimeScore = 0;
    std::int32_t LifetimeLoot = 0;
    std::int32_t LifetimeDistance = 0;
    std::int32_t LifetimeCritters = 0;
    std::int32_t LifetimeObstacles = 0;
    std::int32_t CurrentLoot = 0;        // loot there is to spend
    std::vector<AchievementProgress> AchievementProgresses;  // those touched so far
    std::vector<CollectibleType> Collectibles;               // each at most once
    std::vector<UpgradeProgress> UpgradeLevels;
    std::vector<PotionInventory> PotionQuantities;
    bool CompletedTutorial = false;
    bool FollowedOnTwitter = false;
    bool LikedOnFacebook = false;
    float SoundVolume = 1.0f;
    float MusicVolume = 0.5f;
    float Sensitivity = 0.75f;
    std::vector<SkinTypes> UnlockedSkins;  // empty until InitSkin
    SkinTypes CurrentSkin = SkinTypes::Brevarion;
    std::int32_t LastDownloadInstruction = 0;  // last promotion instruction carried out
    std::optional<DateTime> LastRunDate;
    bool StoreVisited = false;
    std::vector<bool> UnlockedTrinkets;  // per TrinketType
    std::vector<bool> EquippedTrinkets;
    bool HasSubmittedW3IAction = false;  // kept in the file; nothing sets it

    template <class Self, class V>
    static void VisitFields(Self& self, V& v) {
        v("HighScore", self.HighScore);
        v("HighestLoot", self.HighestLoot);
        v("HighestDistance", self.HighestDistance);
        v("HighestCritters", self.HighestCritters);
        v("HighestObstacles", self.HighestObstacles);
        v("HighFBScore", self.HighFBScore);
        v("LifetimeScore", self.LifetimeScore);
        v("LifetimeLoot", self.LifetimeLoot);
        v("LifetimeDistance", self.LifetimeDistance);
        v("LifetimeCritters", self.LifetimeCritters);
        v("LifetimeObstacles", self.LifetimeObstacles);
        v("CurrentLoot", self.CurrentLoot);
        v("AchievementProgresses", self.AchievementProgresses);
        v("Collectibles", self.Collectibles);
        v("UpgradeLevels", self.UpgradeLevels);
        v("PotionQuantities", self.PotionQuantities);
        v("CompletedTutorial", self.CompletedTutorial);
        v("FollowedOnTwitter", self.FollowedOnTwitter);
        v("LikedOnFacebook", self.LikedOnFacebook);
        v("SoundVolume", self.SoundVolume);
        v("MusicVolume", self.MusicVolume);
        v("Sensitivity", self.Sensitivity);
        v("UnlockedSkins", self.UnlockedSkins);
        v("CurrentSkin", self.CurrentSkin);
        v("LastDownloadInstruction", self.LastDownloadInstruction);
        v("LastRunDate", self.LastRunDate);
        v("StoreVisited", self.StoreVisited);
        v("UnlockedTrinkets", self.UnlockedTrinkets);
        v("EquippedTrinkets", self.EquippedTrinkets);
        v("HasSubmittedW3IAction", self.HasSubmittedW3IAction);
    }
    bool operator==(const Progress&) const = default;

    // The default outfit is always owned: adds it when no outfit is.
    void InitSkin();
    // Makes sure the stored settings hold a user id, a new version-4 UUID when they do not.
    static void InitID(SettingsStore& settings);
    static std::string UserID(SettingsStore& settings);
};

}  // namespace brv
