// The potions in the game scene: drinking at the run's start, the fireball ring's recharge, a
// shot that meets a wall, the thunderclap's charge and the first run of the day's free potion.
#include "core/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "progression/PotionCompanions.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "support/GameFixture.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

#include <nlohmann/json.hpp>

namespace brv::testing {
namespace {

// Plays potions in the game scene, where frames and seconds really pass. Some tests go the
// player's way: stock a potion, equip it, start the run and watch the stock and the knight. Others
// place a potion's object in the scene with Make() and time its recharge, flight or charge on its
// own. The waits are set just before and just after the moment under test, so their order and
// lengths belong together. The derived fixture at the end switches on the daily gift for its one
// test.
class PotionInGame : public GameFixture {
protected:
    PotionManager& Potions() { return *PotionManager::SharedInstance; }
    ProgressManager& Record() { return *ProgressManager::SharedInstance; }
    void CompleteTutorial() { Record().ProgressStore.CompletedTutorial = true; }
    // Places the template at the scene's root, unrotated: glm's quaternion takes w first, so (1,
    // 0, 0, 0) is the identity. If the template cannot be made, the library's message is reported
    // as a failure and null is returned.
    GameObject* Make(const std::string& path, glm::vec3 at) {
        std::string error;
        GameObject* made = GetScene().Templates()->Instantiate(GetScene(), path, nullptr, at, glm::quat(1, 0, 0, 0), &error);
        EXPECT_NE(made, nullptr) << error;
        return made;
    }
};

TEST_F(PotionInGame, EquippingUsesNoStockAndTheRunStartDrinksIt) {
    CompleteTutorial();
    Potions().AddPotionToInventory(PotionTypes::Valor, 1);
    Potions().AddPotionToInventory(PotionTypes::Fireball, 2);
    Potions().EquipPotion(PotionTypes::Valor);
    Potions().EquipPotion(PotionTypes::Fireball);
    // A second goes by with both potions equipped and no run started, so drinking too early would
    // show in the stock.
    Seconds(1);
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::Valor), 1);
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::Fireball), 2);
    EXPECT_EQ(Knight().fireball.Get(), nullptr);

    Knight().StartClicked();
    Frames(2);
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::Valor), 0);
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::Fireball), 1);
    EXPECT_TRUE(Potions().IsPotionEquipped(PotionTypes::Valor));
    // The ring rides on the knight's model, one fireball per charge.
    GameObject* ring = Knight().fireball.Get();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->GetComponent<FireballPotion>(), nullptr);
    // Three fireballs are expected although only one bottle was drunk: the count is the ring's
    // charges, not the stock.
    EXPECT_EQ(ring->GetComponent<FireballPotion>()->FireballCount(), 3);
    EXPECT_EQ(ring->Parent(), Knight().CharacterVisualization.Get());
}

TEST_F(PotionInGame, TheRingRechargesBelowThreeAndItsTimerRestsAtThree) {
    GameObject* ring = Make("Prefabs/Potions/Fireball", {0, 50, 0});  // far from any critter
    auto* fire = ring->GetComponent<FireballPotion>();
    ASSERT_NE(fire, nullptr);
    // While the ring is full the timer must stay at zero. Otherwise time saved up here would make
    // the first recharge below come too early.
    Seconds(3);
    EXPECT_EQ(fire->charges, 3);
    EXPECT_EQ(fire->FireballTimer, 0.0f);

    fire->charges = 1;
    // Half a second short of the 7 second recharge, so there is still one charge and the timer is
    // close to full.
    Seconds(6.5);
    EXPECT_EQ(fire->charges, 1);
    EXPECT_GT(fire->FireballTimer, 6.0f);
    // 7.5 s since the charges were cut: one came back at 7 s and the timer has started over,
    // standing near 0.5.
    Seconds(1);  // 7 s: one more
    EXPECT_EQ(fire->charges, 2);
    EXPECT_LT(fire->FireballTimer, 1.0f);
    // 14.5 s in all, past the second recharge at 14 s, which fills the ring.
    Seconds(7);
    EXPECT_EQ(fire->charges, 3);
    Seconds(8);
    EXPECT_EQ(fire->charges, 3);  // never more than the ring holds
    EXPECT_EQ(fire->FireballTimer, 0.0f);
}

TEST_F(PotionInGame, AShotThatMeetsAWallStopsThereAndBurnsOutAfterThreeSeconds) {
    // The box is 1 deep and centred at z = 10, so the face towards the shot lies at z = 9.5.
    const nlohmann::json wall = {{"name", "TestWall"}, {"layer", Layers::Wall}, {"position", {0, 50, 10}},
                                 {"components", {{{"type", "Collider"}, {"shape", "Box"}, {"size", {10, 10, 1}}}}}};
    std::string error;
    ASSERT_NE(GetScene().Templates()->InstantiateJson(GetScene(), wall, nullptr, &error), nullptr) << error;
    GameObject* shot = Make("Prefabs/Potions/FireballProjectile", {0, 50, 0});
    auto* projectile = shot->GetComponent<FireballProjectile>();
    ASSERT_NE(projectile, nullptr);
    // At 20 units a second the shot covers the 9.5 to the wall in under half a second. With no
    // wall it would be near z = 40 after the two seconds below.
    projectile->Velocity = {0, 0, 20};
    // The shot is destroyed during the test. The handle then gives null, where the raw pointer
    // would dangle.
    const ObjectHandle handle(shot);
    const int scoreBefore = Knight().Score;
    Seconds(2);
    ASSERT_NE(handle.Get(), nullptr);
    // Stopped at the wall's face, short of its middle.
    EXPECT_LT(shot->transform.Position().z, 9.5f);
    EXPECT_GT(shot->transform.Position().z, 8.5f);
    EXPECT_EQ(Knight().Score, scoreBefore);
    // 3.2 s since the shot was made, just beyond its three seconds.
    Seconds(1.2);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(PotionInGame, TheThunderclapChargesAtOnceAndAgainTenSecondsAfterAStrike) {
    GameObject* thunder = Make("Prefabs/Potions/Thunderclap", {0, 50, 0});
    auto* clap = thunder->GetComponent<Thunderclap>();
    ASSERT_NE(clap, nullptr);
    Frames(2);
    EXPECT_TRUE(clap->activated);
    EXPECT_TRUE(Knight().LightningCharged);
    ASSERT_NE(thunder->FindChild("Sparks"), nullptr);
    // The sparks are shown and hidden together with the knight's charge.
    EXPECT_TRUE(thunder->FindChild("Sparks")->ActiveSelf());

    clap->DeactivateLightning();  // the strike
    EXPECT_FALSE(Knight().LightningCharged);
    EXPECT_FALSE(thunder->FindChild("Sparks")->ActiveSelf());
    // Still short of the ten seconds; the further second below takes it to 10.5.
    Seconds(9.5);
    EXPECT_FALSE(clap->activated);
    Seconds(1);
    EXPECT_TRUE(clap->activated);
    EXPECT_TRUE(Knight().LightningCharged);
}

TEST_F(PotionInGame, TheNotDyingPotionBringsTheKnightBackOnceAndIsGone) {
    CompleteTutorial();
    Potions().AddPotionToInventory(PotionTypes::NotDying, 1);
    Potions().EquipPotion(PotionTypes::NotDying);
    Knight().StartClicked();
    Seconds(1);
    Knight().Die(nullptr);
    // Checked before any frame passes: the potion must already keep Die() from ending the game.
    EXPECT_NE(Master().CurrentGameMode, GameMode::GameOver);
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 10.0));
    EXPECT_FALSE(Potions().IsPotionEquipped(PotionTypes::NotDying));
    EXPECT_EQ(Potions().GetPotionQuantity(PotionTypes::NotDying), 0);
    Seconds(1);
    // The potion was used up by the first death, so this one has to be final.
    Knight().Die(nullptr);
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
}

class DailyGift : public PotionInGame {
protected:
    bool OfferDailyGift() const override { return true; }
};

TEST_F(DailyGift, TheFirstRunOfTheDayGivesAPotionWhenItsBoxIsClosed) {
    int adsShown = 0;
    // A counter takes the place of the ad, which lets the test see that closing the box asks for
    // exactly one.
    Potions().ShowAd = [&] { ++adsShown; };
    // Summed over all kinds, because which potion will be given is not known beforehand.
    int stockBefore = 0;
    for (const Potion& p : Potions().Potions) stockBefore += Potions().GetPotionQuantity(p.Type);
    // The flag is set by hand, and the game must clear it when it puts up the box, so the offer is
    // not repeated on the next frame.
    Knight().FirstRunOfDay = true;
    Frames(2);
    EXPECT_FALSE(Knight().FirstRunOfDay);
    DialogManager& dialogs = *DialogManager::SharedInstance;
    ASSERT_EQ(dialogs.OpenCount(), 1);
    DialogBox* box = dialogs.Top();
    EXPECT_EQ(box->Header(), "First run of the day!");
    const std::string body = box->Body();
    EXPECT_EQ(body.rfind("Have a free ", 0), 0u) << body;
    EXPECT_NE(body.find("! On the house."), std::string::npos) << body;
    int given = 0;  // not yet: the present comes with the button
    for (const Potion& p : Potions().Potions) given += Potions().GetPotionQuantity(p.Type);
    EXPECT_EQ(given, stockBefore);

    box->Button1Click();
    Frames(1);
    EXPECT_EQ(dialogs.OpenCount(), 0);
    EXPECT_EQ(adsShown, 1);
    given = 0;
    for (const Potion& p : Potions().Potions) {
        const int n = Potions().GetPotionQuantity(p.Type);
        // A kind with exactly one bottle is taken to be the gift, and the box must have promised
        // that potion by name. The total checked after the loop shows that just one bottle was
        // added.
        if (n == 1) {
            EXPECT_EQ(body, "Have a free " + p.PotionName + "! On the house.");
        }
        given += n;
    }
    EXPECT_EQ(given, stockBefore + 1);
    Frames(10);
    EXPECT_EQ(dialogs.OpenCount(), 0);  // once a day
}

}  // namespace
}  // namespace brv::testing
