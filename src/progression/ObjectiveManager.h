#pragma once
// Suggests the next challenge among the authored objectives and pays its loot reward when the
// challenge is earned. A challenge is chosen between runs, from the cosmetic stream, so runs
// play the same whichever objective is shown.
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace brv {

struct Achievement;

class ObjectiveManager : public Component {
public:
    static inline ObjectiveManager* SharedInstance = nullptr;

    bool ObjectivesEnabled = true;
    std::vector<std::string> AchievementsToSuggest;  // identifiers, in order
    // The run's challenge (the mid-run banner's); its reward is paid when it completes.
    const Achievement* ChallengeAchievement = nullptr;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void Update() override;
    void OnDestroy() override;

    // What could be suggested now, in order: none while objectives are off, in the tutorial, or
    // when fewer than two are left.
    std::vector<const Achievement*> Candidates() const;
    // One candidate at random, made the challenge; none when fewer than two remain.
    const Achievement* GetNextObjective();
    static int GetChallengeLootReward(const Achievement& achievement);
    static int GetChallengeLootReward(int tier);

    // An achievement was earned: when it is the challenge, its reward goes to the player's loot
    // and the challenge is forgotten.
    void AchievementCompleted(const Achievement& achievement);
};

}  // namespace brv
