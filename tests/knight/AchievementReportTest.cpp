// What the knight reports to the achievement feed: its feats as they happen, each rise of the
// run's maximum multiplier, and the end of the run.
#include "knight/PowerFixture.h"
#include "progression/AchievementFeed.h"
#include "support/TestLoadout.h"

#include <string>
#include <vector>

namespace brv::testing {
namespace {

// Hears every report, in order, as one line each.
class RecordingFeed : public AchievementFeed {
public:
    RecordingFeed() { Use(this); }
    ~RecordingFeed() override { Use(nullptr); }

    void AddProgressToAchievement(const std::string& id, int amount, bool doSave) override {
        heard.push_back(id + " +" + std::to_string(amount) + (doSave ? " saved" : ""));
    }
    void CheckMaximumMultiplierAchievements(int multiplier) override {
        heard.push_back("maximum " + std::to_string(multiplier));
    }
    void ReportAchievements() override { heard.push_back("report"); }
    void ResetSingleRunAchievements() override { heard.push_back("reset single-run"); }

    std::vector<std::string> heard;
};

class AchievementReportTest : public PowerFixture {
protected:
    RecordingFeed feed;
    TestLoadout loadout;
};

TEST_F(AchievementReportTest, ManaMadnessWhileRampagingWithSwordAndShieldIsThreeFeats) {
    Character& k = Knight();
    Run();
    k.GetSword(1);
    k.GetShield(1);
    k.StartRampage();
    feed.heard.clear();
    k.StartManaMadness();
    EXPECT_EQ(feed.heard, (std::vector<std::string>{"A-21 +1", "A-24 +1", "A-25 +1"}));
}

TEST_F(AchievementReportTest, EachRiseOfTheMaximumMultiplierIsReportedValorIncluded) {
    Character& k = Knight();
    Run();
    loadout.SetPotion(PotionTypes::Valor, true);
    k.ScoreMultiplier = k.MaximumScoreMultiplier = 1;
    feed.heard.clear();
    k.AddScoreMultiplier(3);  // doubled by the potion
    k.ScoreMultiplier = 2;
    k.AddScoreMultiplier(1);  // 4: below the maximum, nothing to say
    EXPECT_EQ(feed.heard, (std::vector<std::string>{"maximum 7"}));
}

TEST_F(AchievementReportTest, ARunEndedByAMimicReportsItsLootThenWipesTheSingleRunOnes) {
    Character& k = Knight();
    Run();
    k.lootCollected = 40;
    k.deathType = DeathType::Mimic;
    feed.heard.clear();
    k.ProcessEndGame();
    EXPECT_EQ(feed.heard, (std::vector<std::string>{"report", "A-20 +40", "reset single-run"}));
}

}  // namespace
}  // namespace brv::testing
