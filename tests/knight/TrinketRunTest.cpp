// Trinkets in a run of the real game: the paw's extra lives, the pouch's free potions along the
// way, and an obstacle smashed with the equip-o-matic worn.
#include "knight/PowerFixture.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/TrinketManager.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>
#include <set>

namespace brv::testing {
namespace {

class TrinketRun : public PowerFixture {
protected:
    TrinketManager& Trinkets() { return *TrinketManager::SharedInstance; }
    PotionManager& Potions() { return *PotionManager::SharedInstance; }
    void Wear(TrinketType kind) {
        Trinkets().UnlockTrinket(kind);
        ASSERT_TRUE(Trinkets().EquipTrinket(kind));
    }
    void EquipFromStock(PotionTypes kind) {
        Potions().AddPotionToInventory(kind, 1);
        Potions().EquipPotion(kind);
    }
    bool ProcShown(const std::string& text) {
        const auto& a = RunDisplayLinks::RecentAnnouncements();
        return std::any_of(a.begin(), a.end(), [&](const RunDisplayLinks::Announcement& x) {
            return x.kind == RunDisplayLinks::Announcement::Kind::Proc && x.text == text;
        });
    }
};

TEST_F(TrinketRun, ThePawBringsTheKnightBackOncePastItsDistanceAndTheRunEndsAtTheNextDeath) {
    Wear(TrinketType::MonkeyPaw);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= 2; }, 5.0));
    RunDisplayLinks::ClearAnnouncements();
    Knight().distanceTraveled = 3500;
    Knight().Die(nullptr);
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 4.0));
    EXPECT_TRUE(ProcShown("Monkey Paw!"));
    EXPECT_FALSE(Trinkets().MonkeyPawFirstRez);
    EXPECT_TRUE(Trinkets().MonkeyPawSecondRez);
    // Short of 10000 the second life is not offered yet.
    Seconds(3.5);
    Knight().Die(nullptr);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
}

TEST_F(TrinketRun, WithoutThePawOrBefore3000ADeathEndsTheRun) {
    Wear(TrinketType::MonkeyPaw);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().TilesEntered >= 2; }, 5.0));
    Knight().distanceTraveled = 2900;
    Knight().Die(nullptr);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
    EXPECT_TRUE(Trinkets().MonkeyPawFirstRez);
}

TEST_F(TrinketRun, ThePouchDoesNothingInARunStartedWithoutAPotion) {
    Wear(TrinketType::PouchOPotions);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled > 450; }, 40.0));
    EXPECT_FALSE(Trinkets().PotionPouchActive);
    EXPECT_EQ(Trinkets().PotionsChugged, 0);
    for (const Potion& p : Potions().Potions) EXPECT_FALSE(Potions().IsPotionEquipped(p.Type)) << int(p.Type);
}

TEST_F(TrinketRun, ThePouchGivesOneKindEvery100UnitsNeverTwiceNorOneDrunkAtTheStart) {
    ProgressManager::SharedInstance->ProgressStore.CompletedTutorial = true;
    Wear(TrinketType::PouchOPotions);
    EquipFromStock(PotionTypes::Valor);
    EquipFromStock(PotionTypes::NotDying);
    const int valorLeft = Potions().GetPotionQuantity(PotionTypes::Valor) - 1;  // one drunk at the start
    RunDisplayLinks::ClearAnnouncements();
    Run();
    ASSERT_TRUE(Trinkets().PotionPouchActive);
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= 205; }, 30.0));
    EXPECT_EQ(Trinkets().PotionsChugged, 2);
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= 750; }, 60.0));
    ASSERT_EQ(Knight().Mode, CharacterMode::Run);
    const std::vector<PotionTypes>& used = Trinkets().PotionsUsed;
    EXPECT_EQ(Trinkets().PotionsChugged, int(PotionTypes::MAX) - 2);  // every other kind, then none left
    EXPECT_EQ(std::set<PotionTypes>(used.begin(), used.end()).size(), used.size());
    EXPECT_EQ(std::count(used.begin(), used.end(), PotionTypes::Valor), 1);
    EXPECT_EQ(std::count(used.begin(), used.end(), PotionTypes::NotDying), 1);
    for (size_t i = 2; i < used.size(); ++i) EXPECT_TRUE(ProcShown(PotionManager::PotionName(used[i]) + " Chugged!"));
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::Valor), valorLeft);
    // The fireball and the thunderclap came with their potions.
    EXPECT_NE(Knight().fireball.Get(), nullptr);
    EXPECT_TRUE(ProgressManager::SharedInstance->AchievementIsComplete("A-40"));
}

TEST_F(TrinketRun, AResumedRunCountsOnlyThePouchsPotionsTowardsItsNext) {
    ProgressManager::SharedInstance->ProgressStore.CompletedTutorial = true;
    Wear(TrinketType::PouchOPotions);
    EquipFromStock(PotionTypes::Valor);
    EquipFromStock(PotionTypes::Power);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= 205; }, 30.0));
    ASSERT_EQ(Trinkets().PotionsChugged, 2);
    ASSERT_EQ(Trinkets().PotionsUsed.size(), 4u);  // two at the start, two from the pouch
    // What the restore of a saved run does with the kept state.
    const TrinketManager::RunState kept = Trinkets().GetRunState();
    Trinkets().ClearUsedPotions();
    Trinkets().SetRunState(kept);
    EXPECT_EQ(Trinkets().PotionsChugged, 2);
    EXPECT_EQ(Trinkets().PotionsUsed, kept.PotionsUsed);
    // So the next free potion still comes at 300, not 500.
    ASSERT_TRUE(RunUntil([&] { return Knight().distanceTraveled >= 305; }, 30.0));
    EXPECT_EQ(Trinkets().PotionsChugged, 3);
}

TEST_F(TrinketRun, AfterAResumeThePouchsCountLeavesOutTheStartsDrinks) {
    using P = PotionTypes;
    const struct {
        std::vector<P> used;
        std::vector<P> pouchMarked;  // what the potion manager's restored marks say the pouch gave
        int chugged;
    } cases[] = {
        {{}, {}, 0},
        {{P::Valor, P::Power}, {}, 0},
        {{P::Valor, P::Fireball}, {P::Fireball}, 1},
        {{P::Valor, P::Power, P::Extortion, P::Thunderclap}, {P::Extortion, P::Thunderclap}, 2},
        // The not-dying potion drunk at the start comes first.
        {{P::NotDying, P::Valor, P::Extortion}, {P::Extortion}, 1},
        // Given by the pouch and spent on a resurrection: its mark is gone, it still counts.
        {{P::Valor, P::NotDying, P::Power}, {P::Power}, 2},
    };
    for (const auto& c : cases) {
        std::vector<bool>& marks = Potions().TrinketEquippedPotions;
        std::fill(marks.begin(), marks.end(), false);
        for (P kind : c.pouchMarked) marks[size_t(kind)] = true;
        Trinkets().SetRunState({true, false, c.used});
        EXPECT_EQ(Trinkets().PotionsChugged, c.chugged) << c.used.size() << " used";
        EXPECT_FALSE(Trinkets().MonkeyPawSecondRez);
    }
}

}  // namespace
}  // namespace brv::testing
