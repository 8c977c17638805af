// The executable's outfit options buy and wear through the outfit manager, and the worn outfit
// is put on again at the next start.
#include "support/GameProcess.h"

namespace brv::test {
namespace {

class OutfitExecutable : public GameProcessTest {
protected:
    // The record is stored before any game starts, so the first session opens with 20000 loot to
    // spend.
    void SetUp() override {
        GameProcessTest::SetUp();
        Progress record;
        record.CurrentLoot = 20000;
        KeepRecord(record);
    }

    // A tenth of a second is enough, as the options take effect at start-up.
    nlohmann::json RunOutfitGame(const std::string& args, int* code = nullptr) const {
        return RunForStatus("--seconds 0.1 " + args, code);
    }

};

TEST_F(OutfitExecutable, BoughtAndWornOutfitStaysOnAtTheNextStart) {
    const nlohmann::json first = RunOutfitGame("--buy-outfit ChickenSuit --wear-outfit ChickenSuit");
    EXPECT_EQ(first["outfit"], "ChickenSuit");
    EXPECT_EQ(first["outfits_owned"], nlohmann::json({"Brevarion", "ChickenSuit"}));
    EXPECT_LT(first["current_loot"].get<int>(), 20000);
    // No outfit options this time: what is worn, owned and left to spend can only come from the
    // saved record, and equal loot shows that nothing was charged again.
    const nlohmann::json second = RunOutfitGame("");
    EXPECT_EQ(second["outfit"], "ChickenSuit");
    EXPECT_EQ(second["outfits_owned"], first["outfits_owned"]);
    EXPECT_EQ(second["current_loot"], first["current_loot"]);
}

TEST_F(OutfitExecutable, RefusedOutfitOptionsStopTheStartUp) {
    for (const char* args : {"--wear-outfit DreadKnight", "--buy-outfit Brevarion", "--wear-outfit Wizard",
                             "--buy-outfit MayorKnight --buy-outfit MayorKnight"}) {
        // Reset for each case, so that a code left by the case before cannot make this one pass.
        int code = 0;
        RunOutfitGame(args, &code);
        EXPECT_EQ(code, 1) << args;
    }
    // The refused starts shared one data folder, and none of them changed the outfit worn.
    EXPECT_EQ(RunOutfitGame("")["outfit"], "Brevarion");
}

}  // namespace
}  // namespace brv::test
