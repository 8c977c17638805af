#pragma once
// Where the game reports what advances achievements: the knight's gains and feats, critters and
// obstacles smashed, the end of a run. The feed in force hears every report; the default one
// hands them to the progress manager. Tests put a feed of their own in force to hear them.
#include <string>

namespace brv {

class AchievementFeed {
public:
    virtual ~AchievementFeed() = default;

    // The feed the game reports to: the one put in force last, else the default one.
    static AchievementFeed& Current();
    // Puts `feed` in force (not owned: it must outlive its time in force); nullptr puts the
    // default one back.
    static void Use(AchievementFeed* feed);

    virtual void AddProgressToAchievement(const std::string& id, int amount, bool doSave);
    // Each adds the amount to its fixed group of achievements; none saves.
    virtual void CheckLootAchievements(int loot);
    virtual void CheckRunDistanceAchievements(int distance);
    virtual void CheckScoreAchievements(int score);
    virtual void CheckMaximumMultiplierAchievements(int multiplier);  // each time the run's maximum rises
    virtual void CheckCritterAchievements(int count);
    virtual void CheckObstacleAchievements(int count);
    // The end of a run.
    virtual void ReportAchievements();
    virtual void ResetSingleRunAchievements();
};

}  // namespace brv
