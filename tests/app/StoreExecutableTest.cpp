// The store played headless by presses alone, as a player clicks: from the menu into the store,
// one of each ware bought, equipped on the panel before the run, and the run started with them.
#include "support/GameProcess.h"

#include <fstream>

namespace brv::test {
namespace {

class StoreExecutableTest : public GameProcessTest {};

constexpr const char* kStoreTable = "Game/Menus/Screens/StoreGUI/Scroll/Table/";
constexpr const char* kEquip = "Game/Equip/EquipGUI/";

TEST_F(StoreExecutableTest, OneOfEachWareBoughtAndEquippedByPressesGoesIntoTheRun) {
    Progress record;
    record.CurrentLoot = 200000;
    record.CompletedTutorial = true;
    KeepRecord(record);
    const std::string table = kStoreTable, equip = kEquip;
    // The rows stand 104 units tall with 8 between them; each wheel notch scrolls 60.
    const std::string script =
        "0.5 press Game/Menus/Opener\n"
        "2.0 press Game/Menus/Screens/MainMenuGUI/Store\n"
        "2.5 press " + table + "aa01 Weapon/BuyHolder/Buy\n"
        "2.8 wheel 640 360 -10\n"
        "3.0 press " + table + "bb02 Valor/BuyHolder/Buy\n"
        "3.2 wheel 640 360 -20\n"
        "3.4 press " + table + "bcMonkeyPaw/BuyHolder/Buy\n"
        "3.6 wheel 640 360 -20\n"
        "3.8 press " + table + "ccMayorKnight/BuyHolder/Buy\n"
        "4.2 press Game/Menus/Screens/StoreGUI/Back\n"
        "4.6 press Game/Menus/Screens/MainMenuGUI/Play\n"
        "6.5 press " + equip + "Potions/EquipPotion1\n"
        "6.8 press " + equip + "Trinkets/EquipMonkeyPaw\n"
        "7.1 press " + equip + "Outfits/EquipMayorKnight\n"
        "7.6 tap 640 560\n";
    const std::filesystem::path path = dir / "store-script.txt";
    std::ofstream(path) << script;
    const nlohmann::json status = RunForStatus("--seconds 8.5 --script " + path.string());
    ASSERT_TRUE(status.is_object());
    EXPECT_EQ(status["game_mode"], "Running");
    EXPECT_EQ(status["upgrade_levels"]["Weapon"], 1);
    EXPECT_EQ(status["potions"]["stock"]["Valor"], 0);  // drunk at the start
    EXPECT_EQ(status["potions"]["equipped"], nlohmann::json::array({"Valor"}));
    EXPECT_EQ(status["trinkets"]["owned"], nlohmann::json::array({"MonkeyPaw"}));
    EXPECT_EQ(status["trinkets"]["worn"], nlohmann::json::array({"MonkeyPaw"}));
    EXPECT_EQ(status["outfit"], "MayorKnight");
    EXPECT_EQ(status["outfits_owned"], nlohmann::json::array({"Brevarion", "MayorKnight"}));
    EXPECT_EQ(status["current_loot"], 200000 - 800 - 1000 - 40000 - 7500);
}

}  // namespace
}  // namespace brv::test
