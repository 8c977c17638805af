// The potions: their authored definitions, the daily draw's weights, the stock that equipping
// leaves alone and the run's start uses, the pouch's free potions, the achievements of drinking,
// and buying them in the store.
#include "FeatsFixture.h"
#include "core/EnumNames.h"
#include "core/Random.h"
#include "progression/Loadout.h"
#include "progression/PotionManager.h"

#include <array>
#include <functional>

namespace brv::test {
namespace {

// Tests the potion rules without a game scene, on the definitions the game is authored with. This
// function reads the manager's component out of potions.json, and the fixture configures and wakes
// a manager with it. The tests then pass potions through stock, equipping and the run's start, and
// compare the manager with the progress record, the loadout, the achievements and the store.
// Configuring has to come before waking, and after a restart the cached quantities have to be
// rebuilt before they are read. If the component is not found, a failure is recorded and an empty
// value returned.
nlohmann::json AuthoredPotionManager() {
    std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/potions.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    for (const auto& c : doc["templates"]["Prefabs/Progression/Potions"]["components"])
        if (c["type"] == "PotionManager") return c;
    ADD_FAILURE() << "no PotionManager in potions.json";
    return {};
}

class PotionFixture : public FeatsFixture {
protected:
    void SetUp() override {
        // The base goes first because the next line already uses the progress manager it provides.
        FeatsFixture::SetUp();
        progress->ProgressStore.CompletedTutorial = true;
        std::string error;
        ASSERT_TRUE(potions.Configure(AuthoredPotionManager(), &error)) << error;
        potions.Awake();
    }
    void TearDown() override {
        // Undone in reverse order: the potion manager lets go before the base fixture is taken
        // down.
        potions.OnDestroy();
        FeatsFixture::TearDown();
    }
    PotionManager potions;
};

using Potions = PotionFixture;

TEST_F(Potions, TheAuthoredPotionsComeInKindOrderWithNamesAndPrices) {
    ASSERT_EQ(potions.Potions.size(), size_t(PotionTypes::MAX));
    for (int k = 0; k < int(PotionTypes::MAX); ++k) {
        const auto kind = PotionTypes(k);
        ASSERT_NE(potions.GetPotionByType(kind), nullptr);
        // The place in the list is the kind's number. Other tests here rely on it when they index
        // the list with a kind.
        EXPECT_EQ(potions.Potions[size_t(k)].Type, kind);
        EXPECT_FALSE(PotionManager::PotionName(kind).empty());
        EXPECT_FALSE(PotionManager::PotionDescription(kind).empty());
        EXPECT_GE(potions.GetPotionCost(kind), 500);
        EXPECT_LE(potions.GetPotionCost(kind), 3000);
    }
    // One mark per kind, both for potions equipped from the stock and for those the pouch gave.
    EXPECT_EQ(potions.EquippedPotions.size(), size_t(PotionTypes::MAX));
    EXPECT_EQ(potions.TrinketEquippedPotions.size(), size_t(PotionTypes::MAX));
}

TEST_F(Potions, CheaperPotionsWeighMoreInTheDailyDraw) {
    // The weights follow (1000 / cost) to the power 1.5: 500 gives 2^1.5 = 2.8284, 1000 gives 1,
    // and 2000 gives 0.5^1.5 = 0.35355.
    for (const auto& [cost, weight] : {std::pair{500, 2.8284f}, {1000, 1.0f}, {2000, 0.35355f}, {3000, 0.19245f}}) {
        // Only the cost of one entry is changed, so the weight must be worked out from the current
        // cost at each call.
        potions.Potions[size_t(PotionTypes::Valor)].Cost = cost;
        EXPECT_NEAR(potions.CalcPotionWeight(PotionTypes::Valor), weight, 1e-4f) << cost;
    }
}

TEST_F(Potions, TheDailyDrawCanGiveEveryKindAndCheapOnesMostOften) {
    // A fixed seed makes the 4000 draws the same on every run.
    SeedRandomStreams(4);
    std::array<int, size_t(PotionTypes::MAX)> drawn{};
    for (int i = 0; i < 4000; ++i) ++drawn[size_t(potions.WeightedRandomPotion())];
    for (int k = 0; k < int(PotionTypes::MAX); ++k) EXPECT_GT(drawn[size_t(k)], 0) << EnumName(PotionTypes(k));
    // Power costs 500, the not-dying potion 3000: about 14.7 times the weight.
    EXPECT_GT(drawn[size_t(PotionTypes::Power)], 5 * drawn[size_t(PotionTypes::NotDying)]);
}

TEST_F(Potions, EquippingUsesNoStockTheRunStartUsesOneOfEach) {
    potions.AddPotionToInventory(PotionTypes::Valor, 2);
    potions.AddPotionToInventory(PotionTypes::Fireball, 1);
    potions.EquipPotion(PotionTypes::Valor);
    potions.EquipPotion(PotionTypes::Fireball);
    EXPECT_TRUE(potions.IsPotionEquipped(PotionTypes::Valor));
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Valor), 2);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Fireball), 1);

    // Takes one bottle of each equipped kind: Valor goes from 2 to 1 and Fireball from 1 to 0.
    potions.ConsumeEquippedPotions();
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Valor), 1);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Fireball), 0);
    // In force for the whole run; the stock is saved.
    EXPECT_TRUE(potions.IsPotionEquipped(PotionTypes::Valor));
    EXPECT_TRUE(potions.IsPotionEquipped(PotionTypes::Fireball));
    Restart();
    // The manager answers from a cache, so without the rebuild the checks below would not show
    // what the restarted record holds.
    potions.RebuildPotionQuantitiesCache();
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Valor), 1);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Fireball), 0);
}

// A potion from the pouch is free both when the run starts and when it is consumed and unequipped,
// so the one bottle of Power in stock must outlast both calls.
TEST_F(Potions, APotionThePouchGaveIsNeverTakenFromTheStock) {
    potions.AddPotionToInventory(PotionTypes::Power, 1);
    potions.TrinketEquipPotion(PotionTypes::Power);
    potions.TrinketEquipPotion(PotionTypes::Extortion);  // none in stock: still no debt
    EXPECT_TRUE(potions.IsPotionEquipped(PotionTypes::Power));
    // Both potions carry the pouch's mark. Extortion has no stock at all, and a quantity of -1
    // would show that the mark was ignored.
    potions.ConsumeEquippedPotions();
    potions.ConsumeAndUnequipPotion(PotionTypes::Power);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Power), 1);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Extortion), 0);
    EXPECT_FALSE(potions.IsPotionEquipped(PotionTypes::Power));
    // Unequipping clears the pouch's mark too: equipped again from the stock, it is paid for.
    EXPECT_FALSE(potions.TrinketEquippedPotions[size_t(PotionTypes::Power)]);
    potions.EquipPotion(PotionTypes::Power);
    potions.ConsumeEquippedPotions();
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Power), 0);
}

TEST_F(Potions, DrinkingSixOrMoreAndValorWithPowerEarnTheirAchievements) {
    // Kinds 0 to 4 are equipped as gifts, so no stock has to be set up. Five is one short of the
    // six that A-32 asks for, but Valor and Power are both among them.
    for (int k = 0; k < 5; ++k) potions.TrinketEquipPotion(PotionTypes(k));  // NotDying to Power: 5
    potions.ConsumeEquippedPotions();
    EXPECT_FALSE(Complete("A-32"));
    EXPECT_TRUE(Complete("A-33"));
    EXPECT_EQ(Count("A-34"), 1);  // Insane Speed among them

    // The first five are still equipped, so this one makes six. Consuming again counts the whole
    // set again, which is why A-34 goes from 1 to 2.
    potions.TrinketEquipPotion(PotionTypes::Fireball);
    potions.ConsumeEquippedPotions();
    EXPECT_TRUE(Complete("A-32"));
    EXPECT_EQ(Count("A-34"), 2);
}

TEST_F(Potions, ValorAloneIsNotValorAndPower) {
    potions.TrinketEquipPotion(PotionTypes::Valor);
    potions.ConsumeEquippedPotions();
    EXPECT_FALSE(Complete("A-33"));
    // The count also stays at zero, as Insane Speed was not drunk.
    EXPECT_EQ(Count("A-34"), 0);
}

TEST_F(Potions, TheManaMetabolismPotionTakesOneCrystalOff) {
    EXPECT_EQ(potions.ManaMadMetabolismModifier(), 0);
    potions.EquipPotion(PotionTypes::ManaMetabolism);
    EXPECT_EQ(potions.ManaMadMetabolismModifier(), 1);
    // The loadout must report the same modifier as the manager, and drop back to 0 once the potion
    // is unequipped.
    EXPECT_EQ(Loadout::Current().ManaMadMetabolismModifier(), 1);
    potions.UnequipAllPotions();
    EXPECT_EQ(Loadout::Current().ManaMadMetabolismModifier(), 0);
}

TEST_F(Potions, TheStoreSellsPotionsForExactlyTheirPrice) {
    // Makes the fixture's store the shared one, so code that asks for the shared instance meets
    // the same store as this test.
    StoreManager::SharedInstance = &store;
    const int cost = potions.GetPotionCost(PotionTypes::Valor);
    // Exactly the price of two bottles, so a charge that is too low leaves loot over and one that
    // is too high is refused.
    progress->AddLoot(2 * cost, false, false);
    std::string why;
    EXPECT_TRUE(store.PurchasePotion(PotionTypes::Valor, 2, &why)) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), 0);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Valor), 2);
    // The purchase must have been saved: after the restart the quantity comes from the record and
    // not from this manager's memory.
    Restart();
    potions.RebuildPotionQuantitiesCache();
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Valor), 2);
}

TEST_F(Potions, AShortPurchaseChangesNothingAndSaysWhy) {
    const int cost = potions.GetPotionCost(PotionTypes::Thunderclap);
    // One short of the price, the closest case that must still be refused.
    progress->AddLoot(cost - 1, false, false);
    std::string why;
    EXPECT_FALSE(store.PurchasePotion(PotionTypes::Thunderclap, 1, &why));
    EXPECT_NE(why.find("not enough loot"), std::string::npos) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), cost - 1);
    EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Thunderclap), 0);
    // Nothing, or less than nothing, is no purchase.
    for (int quantity : {0, -3}) {
        EXPECT_FALSE(store.PurchasePotion(PotionTypes::Power, quantity, &why)) << quantity;
        EXPECT_EQ(progress->GetCurrentLoot(), cost - 1);
        EXPECT_EQ(potions.GetPotionQuantity(PotionTypes::Power), 0);
    }
    // MAX is the number of kinds and not a kind itself, so there is nothing to sell under it.
    EXPECT_FALSE(store.PurchasePotion(PotionTypes::MAX, 1, &why));
}

TEST_F(Potions, TheStoreBadgeCountsTheAffordablePotions) {
    progress->ProgressStore.CurrentLoot = 0;
    EXPECT_EQ(store.NumberOfBuyables(), 0);
    // The field is set directly, which fixes the loot at an exact amount whatever the record held
    // before.
    progress->ProgressStore.CurrentLoot = 1000;  // the upgrades start at 800
    int potionsUnder = 0;
    // A potion costing exactly 1000 counts as affordable, as the store needs no loot to be left
    // over.
    for (const Potion& p : potions.Potions) potionsUnder += p.Cost <= 1000 ? 1 : 0;
    // The 5 are the goods other than potions that 1000 will buy.
    EXPECT_EQ(store.NumberOfBuyables(), 5 + potionsUnder);
}

TEST_F(Potions, TheBottleIsTintedPerKind) {
    potions.SetPotionColor(PotionTypes::Fireball);
    EXPECT_EQ(potions.mypotionmat.color, glm::vec4(1.0f, 0.5f, 0.1f, 1.0f));
    // A value that names no kind falls back to opaque black.
    potions.SetPotionColor(PotionTypes::MAX);
    EXPECT_EQ(potions.mypotionmat.color, glm::vec4(0, 0, 0, 1));
    // The authored bottle is untouched.
    EXPECT_EQ(potions.PotionMaterial.color, glm::vec4(1, 1, 1, 1));
}

// Bad potion data is refused with a message that names the mistake.
TEST(PotionData, BadDefinitionsAreRefusedWithAClearMessage) {
    // Read once and left unchanged; each case spoils a copy of it.
    const nlohmann::json good = AuthoredPotionManager();
    struct Case {
        const char* what;
        // Makes a single change to otherwise good data, so the refusal can only come from that
        // change.
        std::function<void(nlohmann::json&)> spoil;
        // A part of the expected message, which for a single potion also gives its place in the
        // list, as in "Potions[4]".
        const char* message;
    };
    const Case cases[] = {
        {"out of order", [](nlohmann::json& f) { std::swap(f["Potions"][0], f["Potions"][1]); }, "kind order"},
        {"one missing", [](nlohmann::json& f) { f["Potions"].erase(7); }, "eight potions"},
        {"free", [](nlohmann::json& f) { f["Potions"][4]["Cost"] = 0; }, "Potions[4]: Cost must be a price above 0"},
        {"price as text", [](nlohmann::json& f) { f["Potions"][2]["Cost"] = "cheap"; }, "Potions[2]: Cost must be"},
        {"no name", [](nlohmann::json& f) { f["Potions"][3]["PotionName"] = ""; }, "Potions[3]: PotionName"},
        {"unknown kind", [](nlohmann::json& f) { f["Potions"][5]["Type"] = "Frogs"; }, "Potions[5]: Type must be one of"},
        {"not a list", [](nlohmann::json& f) { f["Potions"] = 3; }, "Potions must be a list"},
        {"power too big", [](nlohmann::json& f) { f["PowerPotionFactor"] = 1.0; }, "PowerPotionFactor"},
        {"no recharge", [](nlohmann::json& f) { f["FireballRechargeTime"] = 0; }, "RechargeTime"},
    };
    for (const Case& c : cases) {
        // A fresh copy, since a mistake left over from an earlier case could be reported in place
        // of the one under test.
        nlohmann::json fields = good;
        c.spoil(fields);
        PotionManager manager;
        std::string error;
        EXPECT_FALSE(manager.Configure(fields, &error)) << c.what;
        // Refusing is not enough: the message must name the mistake, so data refused for some
        // other reason still fails here.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace brv::test
