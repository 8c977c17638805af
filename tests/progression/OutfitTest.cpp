// Outfits in the game scene: buying, wearing (the knight's body mesh and the mayor's
// accessories), what falls off at death and comes back after it, and the voice lines each
// outfit chooses.
#include "core/EnumNames.h"
#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace brv::testing {
namespace {

// Puts outfits on the knight in a live game scene and checks what that changes, with saves going
// to a folder made for each test. Most tests unlock an outfit in the progress record, equip it
// through the skin manager, then look at the knight's body mesh, the accessories on his head, his
// effects or the last voice line. Saved and live state are told apart by loading the saved file
// into a second progress manager. Two plain tests do without the scene: one draws death lines from
// a seeded generator, the other feeds bad definitions to fresh skin managers.
class OutfitTest : public GameFixture {
protected:
    // A folder of its own, so that saves can be seen.
    std::string DataDir() override {
        // The process id and the test's name go into the folder name, so test processes running
        // side by side do not read or delete each other's saves.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("brv-outfit-" + std::to_string(getpid()) + "-" + std::string(info->name()));
        // Process ids come round again, so a folder left by an aborted run could carry this very
        // name. Its saves would be loaded as this test's starting state unless they are cleared
        // first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    void TearDown() override {
        // The base teardown goes first, so a file written while it runs is removed with the
        // folder.
        GameFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    SkinManager& Skins() { return *SkinManager::SharedInstance; }
    ProgressManager& Progress() { return *ProgressManager::SharedInstance; }
    // Unlocks straight in the progress record and bypasses PurchaseSkin(), so a test needs no loot
    // to own an outfit.
    void Own(SkinTypes skin) { Progress().UnlockSkin(skin); }
    GameObject* Head() { return Knight().HeadTransform.Get(); }
    // The loot the saved file holds now.
    int SavedLoot() {
        // Saves still waiting are written out first, otherwise the reader could load an older
        // file. The second manager loads from the same files, so the result is the saved number
        // and not the one in memory.
        Progress().FlushSaves();
        ProgressManager reader(Progress().Files(), nullptr);
        reader.Load();
        return reader.GetCurrentLoot();
    }
};

// Tries a purchase in each state: already owned, affordable, bought a moment ago, and too dear.
// Each refusal has to leave the loot as it was, and a purchase takes exactly the price.
TEST_F(OutfitTest, BuyingFailsWhenOwnedOrShortAndSpendsNothing) {
    ASSERT_NE(SkinManager::SharedInstance, nullptr);
    const int price = Skins().SkinPrice(SkinTypes::MayorKnight);
    ASSERT_GT(price, 0);
    // The whole price is added to whatever the save starts with, so the purchase below cannot fail
    // for lack of loot.
    Progress().AddLoot(price, false, false);
    const int loot = Progress().GetCurrentLoot();
    std::string why;
    EXPECT_FALSE(Skins().PurchaseSkin(SkinTypes::Brevarion, &why));  // owned from the start
    EXPECT_NE(why.find("owned"), std::string::npos) << why;
    EXPECT_TRUE(Skins().PurchaseSkin(SkinTypes::MayorKnight));
    EXPECT_EQ(Progress().GetCurrentLoot(), loot - price);
    EXPECT_TRUE(Progress().IsSkinUnlocked(SkinTypes::MayorKnight));
    EXPECT_EQ(Skins().CurrentSkin, SkinTypes::Brevarion);  // bought, not worn
    // The loot is topped up again so that the second attempt can only be refused because the
    // outfit is owned.
    Progress().AddLoot(price, false, false);
    const int before = Progress().GetCurrentLoot();
    EXPECT_FALSE(Skins().PurchaseSkin(SkinTypes::MayorKnight));
    EXPECT_EQ(Progress().GetCurrentLoot(), before);
    // The dread knight must cost more than the loot left over, or the refusal below would prove
    // nothing about shortage.
    const int dread = Skins().SkinPrice(SkinTypes::DreadKnight);
    ASSERT_GT(dread, before);  // short of loot
    // The string still holds the reason of the first refusal, so the search below passes only if
    // this call wrote its own.
    EXPECT_FALSE(Skins().PurchaseSkin(SkinTypes::DreadKnight, &why));
    EXPECT_NE(why.find("not enough loot"), std::string::npos) << why;
    EXPECT_EQ(Progress().GetCurrentLoot(), before);
    EXPECT_FALSE(Progress().IsSkinUnlocked(SkinTypes::DreadKnight));
}

// A save is made visible by planting a difference: loot is changed in memory only, and the file
// shows the change once something saves. With 0 saved, memory holds 777 and the file stays at 0
// until the outfit really changes.
TEST_F(OutfitTest, WearingSwapsTheKnightsMeshAndTheWornOutfitAgainDoesNotSave) {
    Own(SkinTypes::ChickenSuit);
    SkinnedMeshRenderer* body = Skins().KnightRenderer();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::ChickenSuit));
    // The pointers are compared, so the knight's renderer must use the very mesh of the outfit's
    // source renderer.
    EXPECT_EQ(body->mesh, Skins().SourceRenderer(SkinTypes::ChickenSuit)->mesh);
    // The worn outfit is known to both the loadout and the progress record, and the two must
    // agree.
    EXPECT_EQ(Loadout::Current().CurrentSkin(), SkinTypes::ChickenSuit);
    EXPECT_EQ(Progress().GetCurrentSkin(), SkinTypes::ChickenSuit);
    // Every bone the outfit's pieces ride on is one of the knight's own.
    for (const ObjectHandle& bone : body->bones) EXPECT_TRUE(bone.Get() && bone->IsChildOf(Knight().CharacterVisualization.Get()));
    // File and memory must match here, or the difference planted next could not be told from an
    // older one.
    const int saved = SavedLoot();
    ASSERT_EQ(saved, Progress().GetCurrentLoot());
    // The field is written directly because a call on the manager might ask for a save of its own.
    Progress().ProgressStore.CurrentLoot = saved + 777;  // changed, not saved
    // With the mesh blanked, equipping the same outfit has visible work to do. Left in place, the
    // mesh would match even if the call did nothing.
    body->mesh = nullptr;
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::ChickenSuit));
    EXPECT_EQ(body->mesh, Skins().SourceRenderer(SkinTypes::ChickenSuit)->mesh);  // the look is rebuilt
    EXPECT_EQ(SavedLoot(), saved);  // but nothing was saved
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::Brevarion));
    EXPECT_EQ(SavedLoot(), saved + 777);  // a change of outfit saves
}

// Runs through the outfits by their enum numbers, so a newly added one is covered without a change
// here. None is unlocked first: EquipSkin() has to succeed without ownership, which only the
// purchase deals with.
TEST_F(OutfitTest, EveryOutfitFindsAllItsBonesOnTheKnight) {
    SkinnedMeshRenderer* body = Skins().KnightRenderer();
    ASSERT_NE(body, nullptr);
    for (int t = 0; t < int(SkinTypes::Max); ++t) {
        SCOPED_TRACE(EnumName(SkinTypes(t)));
        SkinnedMeshRenderer* source = Skins().SourceRenderer(SkinTypes(t));
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->mesh, nullptr);
        EXPECT_FALSE(source->mesh->parts.empty());
        // One bone is needed for each bone name in the mesh. The same count is asked of the
        // knight's renderer after the change, where a bone not found on him would be missed.
        EXPECT_EQ(source->bones.size(), source->mesh->boneNames.size());
        ASSERT_TRUE(Skins().EquipSkin(SkinTypes(t)));
        EXPECT_EQ(body->bones.size(), source->mesh->boneNames.size());
        std::vector<DrawItem> items;
        // The renderer must hand out one draw item per mesh part, so a part dropped on the way to
        // drawing shows up as a short list.
        body->AppendDrawItems(items);
        EXPECT_EQ(items.size(), source->mesh->parts.size());
    }
}

TEST_F(OutfitTest, SwitchingFromTheMayorRemovesHatAndMonocle) {
    Own(SkinTypes::MayorKnight);
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::MayorKnight));
    ASSERT_TRUE(Skins().MyHat);
    ASSERT_TRUE(Skins().MyMonocle);
    EXPECT_EQ(Skins().MyHat->Parent(), Head());
    EXPECT_EQ(Skins().MyMonocle->Parent(), Head());
    Frames(1);
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::Brevarion));
    // The handles must be empty as soon as the switch returns. The search by name waits one frame,
    // which gives the scene time to drop destroyed objects.
    EXPECT_FALSE(Skins().MyHat);
    EXPECT_FALSE(Skins().MyMonocle);
    Frames(1);
    EXPECT_EQ(GetScene().FindAny("MayorHat"), nullptr);
    EXPECT_EQ(GetScene().FindAny("MayorMonocle"), nullptr);
}

TEST_F(OutfitTest, TheMayorsHatFallsAtDeathAndIsPutBackAtTheReset) {
    Own(SkinTypes::MayorKnight);
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::MayorKnight));
    Frames(1);
    // The raw pointer is kept to show later that the hat lying on the ground is the same object
    // that sat on the head.
    GameObject* hat = Skins().MyHat.Get();
    ASSERT_NE(hat, nullptr);
    const float startHeight = hat->transform.Position().y;
    Knight().Die(nullptr);
    // No frame has passed since Die(), so the hat must be let go within the call itself. Without a
    // parent it is a root of the scene, and the rigid body and collider let it fall and land.
    EXPECT_EQ(hat->Parent(), nullptr);
    EXPECT_NE(hat->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(hat->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(Skins().MyMonocle->Parent(), nullptr);
    Seconds(1.5);
    ASSERT_EQ(Skins().MyHat.Get(), hat);  // it lies where it fell
    // Half a unit is asked for, so that a small shift of the head cannot pass for a fall.
    EXPECT_LT(hat->transform.Position().y, startHeight - 0.5f);
    // From here on the hat is reached through MyHat again, because the fallen object is replaced
    // and the old pointer may no longer be valid.
    Knight().Reset();
    ASSERT_TRUE(Skins().MyHat);
    EXPECT_EQ(Skins().MyHat->Parent(), Head());
    EXPECT_EQ(Skins().MyMonocle->Parent(), Head());
    Frames(1);
    // Only roots are counted. A hat on the head has a parent and is not among them, so any hit is
    // a fallen one left behind; objects already marked destroyed but still listed are passed over.
    int hats = 0;
    for (GameObject* root : GetScene().Roots())
        if (root->Name() == "MayorHat" && !root->IsDestroyed()) ++hats;
    EXPECT_EQ(hats, 0);  // the fallen one is gone, the new one rides on the head
}

TEST_F(OutfitTest, TheMayorsHatFallsAtADeathTheKnightComesBackFromAndRidesOnHisHeadAgain) {
    Progress().ProgressStore.CompletedTutorial = true;
    Own(SkinTypes::MayorKnight);
    ASSERT_TRUE(Skins().EquipSkin(SkinTypes::MayorKnight));
    // One not-dying potion is stocked and equipped, so the death below is followed by a revival
    // instead of the end of the game.
    Progress().AddPotion(PotionTypes::NotDying, 1, false);
    PotionManager::SharedInstance->EquipPotion(PotionTypes::NotDying);
    Knight().StartClicked();
    Seconds(1);
    Knight().Die(nullptr);
    // The accessories must come off at this death too, although it is not the final one.
    ASSERT_TRUE(Skins().MyHat);
    EXPECT_EQ(Skins().MyHat->Parent(), nullptr);
    EXPECT_EQ(Skins().MyMonocle->Parent(), nullptr);
    // Waits for the knight to run again, for at most 10 seconds, so the test does not depend on
    // the exact length of the revival.
    ASSERT_TRUE(RunUntil([&] { return Knight().Mode == CharacterMode::Run; }, 10.0));
    ASSERT_NE(Master().CurrentGameMode, GameMode::GameOver);
    ASSERT_TRUE(Skins().MyHat);
    EXPECT_EQ(Skins().MyHat->Parent(), Head());
    EXPECT_EQ(Skins().MyMonocle->Parent(), Head());
    // A hat still carrying a rigid body would be moved by the physics and not stay with the head.
    EXPECT_EQ(Skins().MyHat->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(OutfitTest, TheChickenSlidesOnFeathersTheOthersOnSparks) {
    Own(SkinTypes::ChickenSuit);
    // Looks the effect up by name below the knight's model on every call. A missing object or one
    // without an emitter counts as not playing, so the lookup never follows a null pointer.
    auto playing = [&](const char* name) {
        GameObject* effect = Knight().CharacterVisualization->FindDescendant(name);
        ParticleEmitter* particles = effect ? effect->GetComponent<ParticleEmitter>() : nullptr;
        return particles && particles->IsPlaying();
    };
    // The chicken goes first, so the second round also shows that his feathers do not play on
    // after the outfit is changed.
    for (SkinTypes skin : {SkinTypes::ChickenSuit, SkinTypes::Brevarion}) {
        ASSERT_TRUE(Skins().EquipSkin(skin));
        Knight().Slide();
        EXPECT_EQ(playing("Feathers"), skin == SkinTypes::ChickenSuit);
        EXPECT_EQ(playing("Sparks"), skin != SkinTypes::ChickenSuit);
        Knight().EndSlide();
    }
}

// The voice line each outfit says, by event: the prefix and the numbers it may carry.
struct OutfitVoiceCase {
    SkinTypes skin;
    const char* event;
    // Includes the zero some file names carry before the number: "Meat_0" and 3 make "Meat_03",
    // and "Madness_0" and 11 make "Madness_011".
    const char* prefix;
    // Both ends belong to the range.
    int lowest, highest;
};

TEST_F(OutfitTest, EachOutfitChoosesItsOwnVoiceLines) {
    const OutfitVoiceCase cases[] = {
        {SkinTypes::MayorKnight, "rampage", "Mayor_Meat", 1, 1},
        {SkinTypes::MarathonKnight, "rampage", "Marathon_Meat", 1, 1},
        {SkinTypes::DreadKnight, "rampage", "Dread_Meat", 1, 1},
        {SkinTypes::Brevarion, "rampage", "Meat_0", 1, 1},
        {SkinTypes::MayorKnight, "rampage hit", "Mayor_Meat", 2, 9},
        {SkinTypes::ChickenSuit, "rampage hit", "Chicken_Meat", 2, 7},
        {SkinTypes::DreadKnight, "rampage hit", "Meat_0", 2, 8},
        {SkinTypes::MarathonKnight, "madness", "Marathon_Mana", 1, 1},
        {SkinTypes::DreadKnight, "madness", "Dread_Mana", 1, 1},
        {SkinTypes::ChickenSuit, "madness", "Madness_0", 1, 1},
        {SkinTypes::MarathonKnight, "madness hit", "Marathon_Mana", 2, 9},
        {SkinTypes::MayorKnight, "madness hit", "Mayor_Mana", 2, 10},
        {SkinTypes::Brevarion, "madness hit", "Madness_0", 2, 11},
    };
    AudioManager* audio = AudioManager::Instance;
    ASSERT_NE(audio, nullptr);
    for (int t = 1; t < int(SkinTypes::Max); ++t) Own(SkinTypes(t));
    for (const OutfitVoiceCase& c : cases) {
        ASSERT_TRUE(Skins().EquipSkin(c.skin));
        // A range such as 2 to 9 allows several lines and one call gives only one of them, so each
        // event is repeated to catch a number outside it.
        for (int i = 0; i < 20; ++i) {
            // Stopping the voice and clearing the name ties what is read below to this one event.
            // If the event says nothing, the name stays empty and the prefix check fails.
            audio->StopVoice();
            audio->LastVoiceOver.clear();
            const std::string event = c.event;
            if (event == "rampage") Knight().StartRampage();
            else if (event == "rampage hit") Knight().HitRampage();
            else if (event == "madness") Knight().StartManaMadness();
            else Knight().HitMana();
            const std::string said = audio->LastVoiceOver;
            SCOPED_TRACE(std::string(EnumName(c.skin)) + " " + event + ": " + said);
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test: "Mayor_Meat2" does not pass for "Meat_0". It has to stop the test on failure,
            // because the next line cuts the name at the prefix's length and parses the rest.
            ASSERT_EQ(said.rfind(c.prefix, 0), 0u);
            const int number = std::stoi(said.substr(std::string(c.prefix).size()));
            EXPECT_GE(number, c.lowest);
            EXPECT_LE(number, c.highest);
            // A number within the range is not enough: the bank must also hold a line of that
            // name.
            EXPECT_TRUE(Bank().Has(said));
        }
        // Rampage and madness are ended here so that neither carries over into the next outfit's
        // events.
        Knight().StopRampage();
        if (Knight().ManaMad) Knight().StopManaMadness();
    }
}

// Draws 1000 lines per outfit and sorts them by prefix into the outfit's own and the common wall
// deaths. A line that fits neither ends the test.
TEST(OutfitImpactDeath, RunnerAndDreadKnightHaveTheirOwnDeathLinesMostOfTheTime) {
    const struct {
        SkinTypes skin;
        const char* own;  // their own line's prefix, or null
        int highest;
    } cases[] = {{SkinTypes::MarathonKnight, "Marathon_Death", 7}, {SkinTypes::DreadKnight, "Dread_Death", 9},
                 {SkinTypes::MayorKnight, nullptr, 0}, {SkinTypes::Brevarion, nullptr, 0}};
    for (const auto& c : cases) {
        // Each outfit gets a new generator with the same seed, so the counts repeat from run to
        // run and do not depend on the order of the cases.
        RandomGenerator random(42);
        int own = 0, wall = 0;
        for (int i = 0; i < 1000; ++i) {
            const std::string line = Character::ImpactDeathLine(c.skin, random);
            // For outfits without lines of their own the pointer is null, which skips the
            // comparison and sends every line to the wall branch.
            if (c.own && line.rfind(c.own, 0) == 0) {
                const int n = std::stoi(line.substr(std::string(c.own).size()));
                EXPECT_TRUE(n >= 1 && n <= c.highest) << line;
                ++own;
            } else {
                ASSERT_EQ(line.rfind("Wall_Death_0", 0), 0u) << line;
                // The prefix "Wall_Death_0" is 12 characters long, so "Wall_Death_017" leaves
                // "17".
                const int n = std::stoi(line.substr(12));
                EXPECT_TRUE(n >= 1 && n <= 25) << line;
                ++wall;
            }
        }
        if (c.own) {
            // At 60 % the mean is 600 and the standard deviation about 15.5, so the limits lie
            // some five deviations away on either side.
            EXPECT_GT(own, 520) << EnumName(c.skin);  // 60 % in expectation
            EXPECT_LT(own, 680) << EnumName(c.skin);
        } else {
            EXPECT_EQ(own, 0);
        }
    }
}

TEST(OutfitData, BadDefinitionsAreRefusedWithAClearMessage) {
    // Fills in a whole entry, so that the type or the cost is the only thing wrong with it.
    auto info = [](const char* type, int cost) {
        return nlohmann::json{{"SkinType", type}, {"SkinCost", cost}, {"SkinName", "n"}, {"IconSprite", "i"}};
    };
    const struct {
        nlohmann::json fields;
        const char* says;
    } cases[] = {
        {{{"SkinInfo", {info("MayorKnight", 10)}}}, "SkinInfo[0] must be the Brevarion outfit"},
        {{{"SkinInfo", {info("Brevarion", -5)}}}, "SkinCost must not be negative"},
        {{{"SkinInfo", {info("Wizard", 5)}}}, "SkinType"},
        {{{"SkinInfo", "all of them"}}, "SkinInfo"},
        {{{"Skins", {"a", "b", "c", "d", "e", "f"}}}, "at most one template per outfit"},
    };
    for (const auto& c : cases) {
        // A new manager for each case keeps one refused definition from influencing the next.
        SkinManager manager;
        std::string error;
        EXPECT_FALSE(manager.Configure(c.fields, &error)) << c.fields.dump();
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(OutfitTest, TheStoreCountsTheOutfitsTheLootCouldBuy) {
    StoreManager* store = StoreManager::SharedInstance;
    ASSERT_NE(store, nullptr);
    Progress().ProgressStore.CurrentLoot = 0;
    // Counted with no loot at all, as a baseline for the difference taken at the end.
    const int none = store->NumberOfBuyables();
    // Loot equal to the price must be enough for the chicken suit.
    Progress().ProgressStore.CurrentLoot = Skins().SkinPrice(SkinTypes::ChickenSuit);
    const int some = store->NumberOfBuyables();
    Own(SkinTypes::MayorKnight);  // owned ones are not counted
    EXPECT_EQ(store->NumberOfBuyables(), some - 1);
    // A lower bound, because the badge also counts other goods that this much loot can buy.
    EXPECT_GE(some - none, 2);  // the mayor's and the chicken's outfits
}

}  // namespace
}  // namespace brv::testing
