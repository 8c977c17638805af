// The game executable buys and wears trinkets at start-up through the trinket manager, keeps
// them, reads records kept by a game with fewer trinkets, and the paw brings a knight back.
#include "support/GameProcess.h"

namespace brv::test {
namespace {

class TrinketExecutable : public GameProcessTest {
protected:
    static std::vector<std::string> Names(const nlohmann::json& list) { return list.get<std::vector<std::string>>(); }
};

TEST_F(TrinketExecutable, BoughtAndWornTrinketsAreKeptAndAThirdIsRefused) {
    Progress record;
    record.CurrentLoot = 1000000;
    record.CompletedTutorial = true;
    KeepRecord(record);
    const nlohmann::json first = RunForStatus("--seconds 0.1 --buy-trinket MonkeyPaw --wear-trinket MonkeyPaw");
    EXPECT_EQ(Names(first["trinkets"]["owned"]), std::vector<std::string>{"MonkeyPaw"});
    EXPECT_EQ(Names(first["trinkets"]["worn"]), std::vector<std::string>{"MonkeyPaw"});
    const int paid = 1000000 - first["current_loot"].get<int>();
    EXPECT_GT(paid, 0);

    int code = 0;
    RunForStatus("--seconds 0.1 --buy-trinket MonkeyPaw", &code);  // owned already
    EXPECT_EQ(code, 1);
    EXPECT_EQ(RunForStatus("--seconds 0.1")["current_loot"], first["current_loot"]);
    RunForStatus("--seconds 0.1 --wear-trinket ArmoryKey", &code);  // not owned
    EXPECT_EQ(code, 1);
    RunForStatus("--seconds 0.1 --buy-trinket MonkeyPawz", &code);
    EXPECT_EQ(code, 1);
    const nlohmann::json second = RunForStatus("--seconds 0.1 --buy-trinket TurkeyBone --wear-trinket TurkeyBone");
    EXPECT_EQ(Names(second["trinkets"]["worn"]), (std::vector<std::string>{"MonkeyPaw", "TurkeyBone"}));
    RunForStatus("--seconds 0.1 --buy-trinket ArmoryKey --wear-trinket ArmoryKey", &code);
    EXPECT_EQ(code, 1);
    const nlohmann::json after = RunForStatus("--seconds 0.1");
    EXPECT_EQ(Names(after["trinkets"]["worn"]), (std::vector<std::string>{"MonkeyPaw", "TurkeyBone"}));
    // The purchase before the refusal went through; the paw was paid for once.
    EXPECT_EQ(Names(after["trinkets"]["owned"]), (std::vector<std::string>{"MonkeyPaw", "TurkeyBone", "ArmoryKey"}));
    EXPECT_LT(after["current_loot"].get<int>(), first["current_loot"].get<int>());
}

TEST_F(TrinketExecutable, AShortStoredListIsPaddedAndAllSevenOwnedCompleteTheirFeatAtStart) {
    Progress record;
    record.CurrentLoot = 1000000;
    record.UnlockedTrinkets = {true, true, true, true, true, true};  // from a game with six trinkets
    record.EquippedTrinkets = {false, true};
    KeepRecord(record);
    const nlohmann::json first = RunForStatus("--seconds 0.1");
    EXPECT_EQ(first["trinkets"]["owned"].size(), 6u);
    EXPECT_EQ(Names(first["trinkets"]["worn"]), std::vector<std::string>{"PouchOPotions"});
    const auto done = Names(first["achievements_completed"]);
    EXPECT_EQ(std::count(done.begin(), done.end(), "A-41"), 0);
    // The seventh, which the old list had no room for.
    const nlohmann::json second = RunForStatus("--seconds 0.1 --buy-trinket ArmoryKey --wear-trinket ArmoryKey");
    EXPECT_EQ(second["trinkets"]["owned"].size(), 7u);
    EXPECT_EQ(Names(second["trinkets"]["worn"]), (std::vector<std::string>{"PouchOPotions", "ArmoryKey"}));
    const auto earned = Names(second["achievements_completed"]);
    EXPECT_EQ(std::count(earned.begin(), earned.end(), "A-41"), 1);

    // All seven kept from before, the feat not yet earned: the start-up check counts them.
    record.UnlockedTrinkets.assign(7, true);
    record.AchievementProgresses.clear();
    KeepRecord(record);
    const auto checked = Names(RunForStatus("--seconds 0.1")["achievements_completed"]);
    EXPECT_EQ(std::count(checked.begin(), checked.end(), "A-41"), 1);
}

TEST_F(TrinketExecutable, AnAutopilotRunWithThePawComesBackFromADeathThatEndsItWithout) {
    Progress record;
    record.CompletedTutorial = true;
    record.UnlockedTrinkets.assign(7, false);
    record.EquippedTrinkets.assign(7, false);
    record.UnlockedTrinkets[3] = record.EquippedTrinkets[3] = true;  // the Monkey Paw
    // Until a death past 3000 both runs are the same: wearing the paw draws nothing.
    // A good autopilot now plays 400 s without a death, so this one is slower and fumbles more.
    // The first seeds die soon after 3000 today (some 170 s in); the long list, played for 400 s,
    // is there for when the path's, the physics' or the autopilot's tuning changes. When this test
    // turns slow, the short list has stopped dying there: scan seeds again for the paw's use at 185 s.
    struct Play {
        int seed;
        int seconds;
    };
    std::vector<Play> plays;
    for (int seed : {59, 136, 145, 151}) plays.push_back({seed, 190});
    for (int seed : {1, 29, 2, 9, 19, 3, 5}) plays.push_back({seed, 400});
    for (const Play& p : plays) {
        const std::string play = "--autopilot-reaction 0.3 --autopilot-error 0.06 --seconds " +
                                 std::to_string(p.seconds) + " --seed " + std::to_string(p.seed);
        KeepRecord(record);
        const nlohmann::json worn = RunForStatus(play);
        if (worn["trinkets"]["monkey_paw_lives"].get<int>() == 2) continue;
        Progress bare = record;
        bare.EquippedTrinkets.assign(7, false);
        KeepRecord(bare);
        const nlohmann::json without = RunForStatus(play);
        EXPECT_EQ(without["trinkets"]["monkey_paw_lives"], 2);
        EXPECT_GE(without["runs_ended"].get<int>(), 1) << "seed " << p.seed;
        return;
    }
    FAIL() << "no autopilot run of the seeds tried died past 3000 with the paw worn";
}

}  // namespace
}  // namespace brv::test
