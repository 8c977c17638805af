#pragma once
// Shared pieces of the progress tests: a record with every field set away from its default,
// and a file double that breaks one chosen step of a save.
#include "progression/Progress.h"
#include "progression/ProgressFiles.h"
#include "progression/ProgressManager.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brv::test {

// Every list filled (all 42 achievements, all collectibles, upgrade chains, potions, outfits
// and trinkets), floats that need all their digits, and a last-run date with an offset.
inline Progress FullProgress() {
    Progress p;
    p.HighScore = 987654;
    p.HighestLoot = 4321;
    p.HighestDistance = 5120;
    p.HighestCritters = 77;
    p.HighestObstacles = 65;
    p.HighFBScore = 500000;
    p.LifetimeScore = 2000000000;
    p.LifetimeLoot = 123456;
    p.LifetimeDistance = 99999;
    p.LifetimeCritters = 3210;
    p.LifetimeObstacles = -7;  // nothing stops a negative from round-tripping
    p.CurrentLoot = 31337;
    for (int i = 1; i <= 42; ++i)
        p.AchievementProgresses.push_back({"A-" + std::to_string(i), i % 3 == 0, i * 11});
    for (int i = 0; i < EnumCount<CollectibleType>() - 1; ++i) p.Collectibles.push_back(CollectibleType(i));
    for (int i = 1; i <= 5; ++i) p.UpgradeLevels.push_back({i + 1, UpgradeType(i)});
    for (int i = 0; i < EnumCount<PotionTypes>() - 1; ++i) p.PotionQuantities.push_back({i * 2 - 3, PotionTypes(i)});
    p.CompletedTutorial = true;
    p.FollowedOnTwitter = true;
    p.LikedOnFacebook = true;
    p.SoundVolume = 0.1f;
    p.MusicVolume = 1e-8f;
    p.Sensitivity = 0.33333334f;
    for (int i = 0; i < EnumCount<SkinTypes>() - 1; ++i) p.UnlockedSkins.push_back(SkinTypes(i));
    p.CurrentSkin = SkinTypes::DreadKnight;
    p.LastDownloadInstruction = 17;
    p.LastRunDate = DateTime::FromUnix(1714580000, 120);
    p.StoreVisited = true;
    p.UnlockedTrinkets = {true, false, true, true, false, true, false};
    p.EquippedTrinkets = {false, false, true, false, false, true, false};
    p.HasSubmittedW3IAction = true;
    return p;
}

// Wraps real files and fails one step of the next saves.
class FaultyFiles : public ProgressFiles {
public:
    enum class Step {
        None,
        OpenSide,     // the side file cannot be created: nothing written
        WriteSide,    // the write breaks off: half the bytes are in the side file
        FlushSide,    // every byte written, but the disk never confirmed them
        CorruptSide,  // reported fine, but the side file holds other bytes
        ReplaceMain,  // the main file cannot be replaced
        Placeholder,  // the placeholder cannot be written
    };

    explicit FaultyFiles(ProgressFiles& inner) : inner(inner) {}

    Step failAt = Step::None;
    std::string sideName = "ALT_newprogress.txt";
    std::string mainName = "newprogress.txt";
    // Files that are there but cannot be opened (no permission), whatever they hold.
    std::set<std::string, std::less<>> cannotOpen;
    int durableWrites = 0;
    int saves = 0;                     // durable writes of the side file: one per save
    std::vector<std::string> written;  // bytes of every durable write

    bool Exists(std::string_view name) const override { return inner.Exists(name); }
    std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const override {
        if (cannotOpen.count(name) && inner.Exists(name)) {
            if (whyNot) *whyNot = "cannot open \"" + inner.Describe(name) + "\": Permission denied";
            return std::nullopt;
        }
        return inner.ReadAll(name, whyNot);
    }
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        if (failAt == Step::Placeholder && name == ProgressManager::placeholderName) {
            inner.Write(name, bytes.substr(0, bytes.size() / 3));  // a short, useless one
            return false;
        }
        return inner.Write(name, bytes, error);
    }
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr) override {
        ++durableWrites;
        written.emplace_back(bytes);
        if (failAt == Step::ReplaceMain && name == mainName) return false;
        if (name == sideName) {
            ++saves;
            switch (failAt) {
                case Step::OpenSide: return false;
                case Step::WriteSide: inner.Write(name, bytes.substr(0, bytes.size() / 2)); return false;
                case Step::FlushSide: inner.Write(name, bytes); return false;
                case Step::CorruptSide: {
                    std::string bad(bytes);
                    bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x40);
                    return inner.WriteDurable(name, bad, error);
                }
                default: break;
            }
        }
        return inner.WriteDurable(name, bytes, error);
    }
    bool Rename(std::string_view from, std::string_view to) override { return inner.Rename(from, to); }
    bool Delete(std::string_view name) override { return inner.Delete(name); }
    std::string Describe(std::string_view name) const override { return inner.Describe(name); }

private:
    ProgressFiles& inner;
};

}  // namespace brv::test
