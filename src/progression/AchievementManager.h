#pragma once
// The list of achievements "A-1" to "A-42" the game knows, authored as scene data, and the
// look-ups on it. When it starts, after the progress and the trinkets' information are loaded,
// it credits the records kept so far to the record achievements (the retroactive check).
#include "engine/scene/Component.h"
#include "progression/Achievement.h"

#include <functional>
#include <string>
#include <vector>

namespace brv {

class AchievementManager : public Component {
public:
    static inline AchievementManager* SharedInstance = nullptr;
    static constexpr int identifierCount = 42;
    // The record achievements the retroactive check feeds from the best run so far; adding a
    // record at every launch only stays right while their progress is wiped after each run.
    static constexpr int lastRecordAchievement = 18;

    std::vector<Achievement> Achievements;

    // Run before the retroactive check: the trinkets' information is loaded into the record
    // (the trinket manager connects it).
    std::function<void()> LoadTrinketInfo;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void Start() override;
    void OnDestroy() override;

    // Null, with a log line, when no achievement has that identifier.
    const Achievement* GetAchievementWithIdentifier(const std::string& id) const;
    bool AchievementIsSingleRun(const std::string& id) const;

    // Adds the kept records to the record achievements, then wipes the single-run ones that did
    // not complete. Once per launch, after the record is loaded.
    void CheckRetroactively();

    // "A-7" for 7; 0 for anything that is not an identifier of the game.
    static int IdentifierNumber(const std::string& id);

private:
    bool checkedRetroactively = false;
};

}  // namespace brv
