// Trinkets: buying and wearing (at most two), the record's lists and what loading keeps of
// them, and the effects that need no run: the paw's lives, the slippers, the turkey bone, the
// equip-o-matic's rolls, the analytics report.
#include "FeatsFixture.h"
#include "core/Random.h"
#include "knight/Character.h"
#include "progression/Loadout.h"
#include "progression/PotionManager.h"
#include "progression/TrinketManager.h"
#include "ui/RunDisplayLinks.h"

#include <utility>

namespace brv::test {
namespace {

// The fields of the authored trinket manager in data/templates/trinkets.json.
nlohmann::json AuthoredTrinketFields() {
    // The tests use the game's own data, so prices and names are read from it rather than repeated
    // here. A file that cannot be opened leaves the text empty, and the parser then throws instead
    // of returning an empty manager.
    std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/trinkets.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    return doc["templates"]["Prefabs/Progression/Trinkets"]["components"][0];
}

// Adds a configured and started trinket manager to the progress and store of the base fixture.
// Tests change trinkets through the manager and use Relaunch to see what the record kept.
class Trinkets : public FeatsFixture {
protected:
    void SetUp() override {
        // The base comes first because LoadInfo reads the progress record it sets up.
        FeatsFixture::SetUp();
        std::string error;
        ASSERT_TRUE(trinkets.Configure(AuthoredTrinketFields(), &error)) << error;
        // Awake and LoadInfo are separate steps in this order; one test below stops between them
        // on purpose.
        trinkets.Awake();
        trinkets.LoadInfo();
        // Announcements are shared by the whole program, so labels from an earlier test would
        // otherwise be found here.
        RunDisplayLinks::ClearAnnouncements();
    }
    void TearDown() override {
        trinkets.OnDestroy();
        // Derived fixtures point this at their own knight, which is destroyed with the fixture;
        // the shared pointer must not outlive it.
        Character::SharedInstance = nullptr;
        FeatsFixture::TearDown();
    }
    // A new launch: the record from the files, the trinkets re-read from it.
    void Relaunch() {
        // The manager object stays the same and keeps its definitions. Only the progress is loaded
        // anew, so the restart must come before the manager reads it.
        Restart();
        trinkets.Awake();
        trinkets.LoadInfo();
    }
    // Gives the trinket without payment, leaving loot as it was.
    void Own(TrinketType kind) { trinkets.UnlockTrinket(kind); }
    int Price(TrinketType kind) { return trinkets.Definition(kind)->Price; }
    // Looks only at the newest announcement and compares its exact text, spaces included. The
    // empty check must come first, since back() on an empty list is undefined.
    bool LastProcIs(const std::string& text) {
        const auto& a = RunDisplayLinks::RecentAnnouncements();
        return !a.empty() && a.back().kind == RunDisplayLinks::Announcement::Kind::Proc && a.back().text == text;
    }

    TrinketManager trinkets;
};

TEST_F(Trinkets, TheSevenDefinitionsComeInKindOrder) {
    ASSERT_EQ(trinkets.Trinkets.size(), size_t(TrinketType::Max));
    for (size_t i = 0; i < trinkets.Trinkets.size(); ++i) {
        const Trinket& t = trinkets.Trinkets[i];
        // The kind doubles as the index into the list, so position and type must agree throughout.
        EXPECT_EQ(t.Type, TrinketType(int32_t(i)));
        EXPECT_NE(t.Name, "Name");
        EXPECT_GT(t.Price, 0);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(t.FullIconName().rfind("trinkets/", 0), 0u);
    }
    // Out of order the kinds would be read at the wrong index: the data is refused.
    nlohmann::json swapped = AuthoredTrinketFields();
    std::swap(swapped["Trinkets"][0], swapped["Trinkets"][1]);
    // A second manager takes the bad data, so the fixture's own stays as configured.
    TrinketManager other;
    std::string error;
    EXPECT_FALSE(other.Configure(swapped, &error));
    EXPECT_NE(error.find("Trinkets[0]"), std::string::npos) << error;
}

TEST_F(Trinkets, AThirdCannotBeWornUntilOneIsTakenOff) {
    for (TrinketType k : {TrinketType::MonkeyPaw, TrinketType::TurkeyBone, TrinketType::ArmoryKey}) Own(k);
    EXPECT_TRUE(trinkets.EquipTrinket(TrinketType::MonkeyPaw));
    EXPECT_TRUE(trinkets.EquipTrinket(TrinketType::TurkeyBone));
    std::string why;
    EXPECT_FALSE(trinkets.EquipTrinket(TrinketType::ArmoryKey, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
    // The refused third must not push out either of the two already worn.
    EXPECT_EQ(trinkets.NumberTrinketsEquipped(), 2);

    trinkets.UnEquipTrinket(TrinketType::MonkeyPaw);
    // A reference to the live list: the later back() calls see the labels added after this line.
    const auto& labels = RunDisplayLinks::RecentAnnouncements();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().text, "-Monkey Paw");
    EXPECT_EQ(labels.back().colour, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(trinkets.EquipTrinket(TrinketType::ArmoryKey));
    EXPECT_EQ(labels.back().text, "+Armory Key");
    EXPECT_EQ(labels.back().colour, glm::vec4(0, 1, 0, 1));
    // Worn is the record's: the next launch still wears them.
    Relaunch();
    EXPECT_TRUE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
    EXPECT_TRUE(trinkets.IsTrinketEquipped(TrinketType::TurkeyBone));
    EXPECT_FALSE(trinkets.IsTrinketEquipped(TrinketType::MonkeyPaw));
    // With the feature off nothing counts as worn.
    trinkets.TrinketFeatureEnabled = false;
    EXPECT_FALSE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
}

TEST_F(Trinkets, AKindWithoutADefinitionIsNeverWornAndSaysSo) {
    // A manager with only the first two definitions: the paw is unknown to it.
    nlohmann::json two = AuthoredTrinketFields();
    while (two["Trinkets"].size() > 2) two["Trinkets"].erase(two["Trinkets"].size() - 1);
    TrinketManager few;
    std::string error;
    ASSERT_TRUE(few.Configure(two, &error)) << error;
    few.Awake();
    few.LoadInfo();
    // Three ways to be unknown: a real kind whose definition was removed, the value one past the
    // last kind, and a negative one that would index before the list.
    for (TrinketType kind : {TrinketType::MonkeyPaw, TrinketType::Max, TrinketType(-1)}) {
        // A new sink for each kind, so the messages of the previous one are not counted again.
        MemoryLogSink log;
        EXPECT_FALSE(few.EquipTrinket(kind));
        EXPECT_FALSE(few.IsTrinketEquipped(kind));
        EXPECT_FALSE(few.IsTrinketUnlocked(kind));
        EXPECT_GE(log.Count("ERROR: Trinket not found."), 2) << int(kind);
    }
    EXPECT_EQ(few.NumberTrinketsEquipped(), 0);
    few.OnDestroy();
}

TEST_F(Trinkets, BuyingSpendsThePriceOnceAndARefusalChangesNothing) {
    const int price = Price(TrinketType::MonkeyPaw);
    // One short of the price, the nearest amount that must be refused.
    progress->AddLoot(price - 1, false, false);
    std::string why;
    EXPECT_FALSE(trinkets.PurchaseTrinket(TrinketType::MonkeyPaw, &why));
    EXPECT_NE(why.find("not enough loot"), std::string::npos) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), price - 1);
    EXPECT_FALSE(trinkets.IsTrinketUnlocked(TrinketType::MonkeyPaw));

    // Brings the loot to twice the price. One purchase leaves exactly enough for another, so the
    // second refusal can only be about ownership.
    progress->AddLoot(1 + price, false, false);
    std::vector<std::string> events;
    trinkets.OnAnalyticsEvent = [&](std::string_view e, std::string_view k, std::string_view v) {
        // The views are copied into a string at once, as they need not stay valid after the
        // callback returns.
        events.push_back(std::string(e) + "/" + std::string(k) + "=" + std::string(v));
    };
    ASSERT_TRUE(trinkets.PurchaseTrinket(TrinketType::MonkeyPaw, &why)) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), price);
    EXPECT_EQ(events, std::vector<std::string>{"Trinket Purchased/Trinket=Monkey Paw"});
    // Owned already: refused however much loot there is.
    EXPECT_FALSE(trinkets.PurchaseTrinket(TrinketType::MonkeyPaw, &why));
    EXPECT_NE(why.find("owned"), std::string::npos) << why;
    EXPECT_EQ(progress->GetCurrentLoot(), price);
    // A refused purchase sends no event either; the count stays at the one real sale.
    EXPECT_EQ(events.size(), 1u);
    Relaunch();  // the purchase was saved
    EXPECT_TRUE(trinkets.IsTrinketUnlocked(TrinketType::MonkeyPaw));
    EXPECT_EQ(progress->GetCurrentLoot(), price);
}

TEST_F(Trinkets, AManagerNotYetStartedAnswersFromTheRecord) {
    Own(TrinketType::MonkeyPaw);
    // Ten times the price, so a refusal cannot come from lack of loot.
    progress->AddLoot(10 * Price(TrinketType::MonkeyPaw), false, false);
    TrinketManager fresh;  // woken, its start still to come (a purchase made at start-up)
    std::string error;
    ASSERT_TRUE(fresh.Configure(AuthoredTrinketFields(), &error)) << error;
    fresh.Awake();
    // LoadInfo has not run on this manager, so it has to look in the progress record. Answering
    // "not owned" here would let the player pay twice.
    EXPECT_TRUE(fresh.IsTrinketUnlocked(TrinketType::MonkeyPaw));
    const int loot = progress->GetCurrentLoot();
    EXPECT_FALSE(fresh.PurchaseTrinket(TrinketType::MonkeyPaw));
    EXPECT_EQ(progress->GetCurrentLoot(), loot);
    fresh.OnDestroy();
    // The other manager was woken after the fixture's and then destroyed; waking the fixture's
    // again puts it back before tear-down.
    trinkets.Awake();
}

TEST_F(Trinkets, OwningAllSevenCompletesItsAchievementAndNotBefore) {
    // Kinds 0 to 5, all but the last, which is the armory key.
    for (int k = 0; k < 6; ++k) Own(TrinketType(k));
    EXPECT_FALSE(Complete("A-41"));
    Own(TrinketType::ArmoryKey);
    EXPECT_TRUE(Complete("A-41"));
}

TEST_F(Trinkets, LoadingAShortStoredListPadsItWithNotOwnedNotWorn) {
    // A record kept when the game had three trinkets.
    progress->ProgressStore.UnlockedTrinkets = {true, false, true};
    // Shorter than the owned list on purpose: the two are padded separately, from three entries
    // and from one, each to the full number of kinds.
    progress->ProgressStore.EquippedTrinkets = {true};
    // Writing to the record in memory saves nothing, and Relaunch reads the files, so without this
    // the short lists would be lost.
    ASSERT_TRUE(progress->Save());
    Relaunch();
    const auto& owned = progress->ProgressStore.UnlockedTrinkets;
    const auto& worn = progress->ProgressStore.EquippedTrinkets;
    ASSERT_EQ(owned.size(), size_t(TrinketType::Max));
    ASSERT_EQ(worn.size(), size_t(TrinketType::Max));
    EXPECT_TRUE(owned[0] && owned[2] && !owned[1]);
    // Entries 0 to 2 came from the stored list and were checked above; from 3 on they are padding.
    for (size_t k = 3; k < owned.size(); ++k) EXPECT_FALSE(owned[k]) << k;
    for (size_t k = 1; k < worn.size(); ++k) EXPECT_FALSE(worn[k]) << k;
    // The new kinds work like the old: bought, worn, kept.
    progress->AddLoot(Price(TrinketType::ArmoryKey), false, false);
    ASSERT_TRUE(trinkets.PurchaseTrinket(TrinketType::ArmoryKey));
    ASSERT_TRUE(trinkets.EquipTrinket(TrinketType::ArmoryKey));
    Relaunch();
    EXPECT_TRUE(trinkets.IsTrinketEquipped(TrinketType::ArmoryKey));
    // The single stored entry was at index 0, which is this kind, so it was worn before the key
    // was added and still is.
    EXPECT_TRUE(trinkets.IsTrinketEquipped(TrinketType::EquipOMatic));
}

TEST_F(Trinkets, AnEmptyRecordTakesTheManagersListsAndAResetEmptiesThem) {
    EXPECT_EQ(progress->ProgressStore.UnlockedTrinkets, std::vector<bool>(size_t(TrinketType::Max), false));
    Own(TrinketType::TurkeyBone);
    ASSERT_TRUE(trinkets.EquipTrinket(TrinketType::TurkeyBone));
    // The record is emptied first and the manager reset after it, so the manager cannot bring the
    // old ownership back.
    progress->ResetProgress();
    trinkets.Reset();
    EXPECT_FALSE(trinkets.IsTrinketUnlocked(TrinketType::TurkeyBone));
    EXPECT_FALSE(trinkets.IsTrinketEquipped(TrinketType::TurkeyBone));
    // Emptied means every entry is false, not that the list has no entries: it keeps one for each
    // kind.
    EXPECT_EQ(progress->ProgressStore.EquippedTrinkets.size(), size_t(TrinketType::Max));
}

TEST_F(Trinkets, TheStoreCountsAffordableTrinketsButNeverTheEquipOMatic) {
    const int base = store.NumberOfBuyables();
    progress->AddLoot(1000000, false, false);
    const int rich = store.NumberOfBuyables();
    Own(TrinketType::MonkeyPaw);
    EXPECT_EQ(store.NumberOfBuyables(), rich - 1);
    Own(TrinketType::EquipOMatic);
    // Owning this one changes nothing because it was not counted to begin with; the monkey paw
    // before it lowered the count by one.
    EXPECT_EQ(store.NumberOfBuyables(), rich - 1);
    trinkets.OnDestroy();  // without the trinket manager only the upgrades count
    // Six of the seven trinkets counted at first. The paw accounts for the 1 and the remaining
    // five for the 5, which leaves only the upgrade chains.
    EXPECT_EQ(store.NumberOfBuyables(), rich - 1 - 5);
    trinkets.Awake();
    (void)base;
}

// Adds a bare knight, without a scene, for effects that read his distance, his mode or his blocks.
// Tests set those fields by hand.
class TrinketsWithKnight : public Trinkets {
protected:
    void SetUp() override {
        Trinkets::SetUp();
        Character::SharedInstance = &knight;
    }
    // Buys nothing: it unlocks and equips. A failed assertion here ends only this helper, not the
    // test that called it, though the test is still marked as failed.
    void Wear(TrinketType kind) {
        Own(kind);
        ASSERT_TRUE(trinkets.EquipTrinket(kind));
    }
    Character knight;
};

TEST_F(TrinketsWithKnight, TheMonkeyPawGivesALifePast3000AndASecondPast10000) {
    knight.distanceTraveled = 5000;
    EXPECT_FALSE(trinkets.CheckMonkeyPawRez());  // not worn
    Wear(TrinketType::MonkeyPaw);
    trinkets.ResetMonkeyPaw();
    // The mark has to be passed, not just reached: 3000 offers nothing and 3001 does.
    const std::pair<float, bool> before[] = {{0, false}, {2999, false}, {3000, false}, {3001, true}, {9000, true}};
    for (auto [distance, offers] : before) {
        knight.distanceTraveled = distance;
        EXPECT_EQ(trinkets.CheckMonkeyPawRez(), offers) << distance;
    }
    trinkets.ConsumeMonkeyPawRez();
    EXPECT_TRUE(LastProcIs("Monkey Paw!"));
    EXPECT_FALSE(trinkets.MonkeyPawFirstRez);
    EXPECT_FALSE(trinkets.CheckMonkeyPawRez());  // 9000: the second waits for 10000
    // Just past the second mark. With the first life spent, only this distance brings another
    // offer.
    knight.distanceTraveled = 10001;
    EXPECT_TRUE(trinkets.CheckMonkeyPawRez());
    trinkets.ConsumeMonkeyPawRez();
    EXPECT_FALSE(trinkets.CheckMonkeyPawRez());
    // A run that gets to 10000 with both lives left uses the first one first.
    trinkets.ResetMonkeyPaw();
    // The distance is still 10001, where either life could be used; the first must go and the
    // second stay.
    trinkets.ConsumeMonkeyPawRez();
    EXPECT_FALSE(trinkets.MonkeyPawFirstRez);
    EXPECT_TRUE(trinkets.MonkeyPawSecondRez);
    // The snapshot's copy puts the lives back as they were.
    const TrinketManager::RunState kept = trinkets.GetRunState();
    // Resetting gives both lives back, so the restore has something to undo: the first must become
    // used again.
    trinkets.ResetMonkeyPaw();
    trinkets.SetRunState(kept);
    EXPECT_FALSE(trinkets.MonkeyPawFirstRez);
    EXPECT_TRUE(trinkets.MonkeyPawSecondRez);
}

TEST_F(TrinketsWithKnight, TheSlippersLightenOnlyAJumpOutsideManaMadness) {
    struct Case {
        bool worn, jumping, mad;
        float expected;
    };
    // Trinkets are never taken off in this loop, so the case without slippers has to come first.
    // The last case differs from the others in one condition each, which shows that all three are
    // needed.
    const Case cases[] = {{false, true, false, 1.0f}, {true, false, false, 1.0f}, {true, true, true, 1.0f},
                          {true, true, false, 0.4f}};
    for (const Case& c : cases) {
        if (c.worn && !trinkets.IsTrinketEquipped(TrinketType::MoonRockSlippers)) Wear(TrinketType::MoonRockSlippers);
        knight.Jumping = c.jumping;
        knight.ManaMad = c.mad;
        EXPECT_FLOAT_EQ(trinkets.GetMoonMultiplier(), c.expected) << c.worn << c.jumping << c.mad;
    }
}

TEST_F(TrinketsWithKnight, TheLoadoutAsksTheManager) {
    Wear(TrinketType::TurkeyBone);
    Wear(TrinketType::MonkeyPaw);
    // The same reference is used to the end of the test, so its answers must follow the manager at
    // each call and not be a copy from when it was fetched.
    const Loadout& loadout = Loadout::Current();
    EXPECT_TRUE(loadout.IsTrinketEquipped(TrinketType::TurkeyBone));
    EXPECT_FALSE(loadout.IsTrinketEquipped(TrinketType::ArmoryKey));
    EXPECT_FLOAT_EQ(loadout.BoneAmuletExtendRampage(), 1.0f);
    knight.distanceTraveled = 4000;
    EXPECT_TRUE(loadout.MonkeyPawOffersResurrection());
    trinkets.UnEquipTrinket(TrinketType::TurkeyBone);
    // The bonus drops from 1 to 0 as soon as the bone is taken off.
    EXPECT_FLOAT_EQ(loadout.BoneAmuletExtendRampage(), 0.0f);
    // Without the manager the default answers stand.
    trinkets.OnDestroy();
    EXPECT_FALSE(loadout.IsTrinketEquipped(TrinketType::MonkeyPaw));
    EXPECT_FALSE(loadout.MonkeyPawOffersResurrection());
    // Woken again so that tear-down finds the manager as the fixture left it.
    trinkets.Awake();
}

TEST_F(TrinketsWithKnight, TheEquipOMaticRollsOnTheRunsStreamOnlyWhenWorn) {
    // A fixed seed makes the 1000 rolls below the same on every run.
    SeedRandomStreams(7);
    const RandomGenerator::State start = GameRandom().GetState();
    for (int i = 0; i < 50; ++i) trinkets.IncrementEquipOMatic();
    const RandomGenerator::State after = GameRandom().GetState();
    // Compares the generator's whole state before and after 50 calls. A draw whose result was
    // thrown away would still move it and change everything rolled later in the run.
    EXPECT_TRUE(std::equal(std::begin(start.s), std::end(start.s), std::begin(after.s)));  // not worn: no draw
    EXPECT_EQ(knight.SwordBlocks + knight.ShieldBlocks, 0);

    Wear(TrinketType::EquipOMatic);
    int procs = 0;
    for (int i = 0; i < 1000; ++i) {
        // Taken anew on each pass, so the gain is that of one roll alone and can be 0 or 1.
        const int before = knight.SwordBlocks + knight.ShieldBlocks;
        const size_t shown = RunDisplayLinks::RecentAnnouncements().size();
        trinkets.IncrementEquipOMatic();
        const int gained = knight.SwordBlocks + knight.ShieldBlocks - before;
        ASSERT_LE(gained, 1);
        if (gained == 1) {
            ++procs;
            EXPECT_TRUE(LastProcIs(" +1 Shield!") || LastProcIs("+1 Weapon!"));
        } else {
            // A roll that gives nothing must stay silent as well.
            EXPECT_EQ(RunDisplayLinks::RecentAnnouncements().size(), shown);
        }
        // Clearing happens only after the comparison, and the next pass measures the list again,
        // so it cannot upset the check.
        if (RunDisplayLinks::RecentAnnouncements().size() > 20) RunDisplayLinks::ClearAnnouncements();
    }
    // One in five of 1000 rolls is 200 on average with a spread of about 13, so 140 to 260 leaves
    // more than four times that on either side.
    EXPECT_GT(procs, 140);  // one in five
    EXPECT_LT(procs, 260);
    // The gains are shared between sword and shield; about 100 each is expected, and 40 catches a
    // roll that nearly always picks one.
    EXPECT_GT(knight.SwordBlocks, 40);
    EXPECT_GT(knight.ShieldBlocks, 40);
}

TEST_F(TrinketsWithKnight, WornTrinketsAreReportedOncePerRun) {
    std::vector<std::string> used;
    trinkets.OnAnalyticsEvent = [&](std::string_view e, std::string_view, std::string_view v) {
        // Other trinket events come through the same callback and are left out.
        if (e == "Trinket Used") used.emplace_back(v);
    };
    trinkets.ReportEquippedTrinkets();
    EXPECT_TRUE(used.empty());
    Wear(TrinketType::CrystalBaller);
    Wear(TrinketType::EquipOMatic);
    trinkets.ReportEquippedTrinkets();
    // The baller was put on first but is reported second: the order follows the kinds, not the
    // wearing.
    EXPECT_EQ(used, (std::vector<std::string>{"Equip-O-Matic", "Crystal Baller"}));
}

// The trinkets with the authored potions beside them, for the pouch.
class TrinketsWithPotionsAndKnight : public TrinketsWithKnight {
protected:
    void SetUp() override {
        TrinketsWithKnight::SetUp();
        std::ifstream in(std::string(BRV_DATA_DIR) + "/templates/potions.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        std::string error;
        // Stays false both when no potion manager is found and when its configuration fails, so
        // the one assertion below covers the two.
        bool configured = false;
        // Finds the component by its type, so its place in the list does not matter.
        for (const auto& c : doc["templates"]["Prefabs/Progression/Potions"]["components"])
            if (c["type"] == "PotionManager") configured = potions.Configure(c, &error);
        ASSERT_TRUE(configured) << error;
        potions.Awake();
    }
    void TearDown() override {
        // The potions go first, while the knight and the trinkets they were set up with are still
        // there.
        potions.OnDestroy();
        TrinketsWithKnight::TearDown();
    }
    PotionManager potions;
};

TEST_F(TrinketsWithPotionsAndKnight, ThePouchGivesAPotionAtEveryHundredUnitsRunAndNotBefore) {
    Wear(TrinketType::PouchOPotions);
    potions.TrinketEquipPotion(PotionTypes::Valor);
    // The two with companions of their own need a knight in a scene; count them given already.
    trinkets.PotionsUsed = {PotionTypes::Valor, PotionTypes::Fireball, PotionTypes::Thunderclap};
    // Decides whether the pouch has anything left to give, so it must follow both the equipping
    // and the list of used kinds.
    trinkets.CheckPotionPouchActive();
    ASSERT_TRUE(trinkets.PotionPouchActive);
    knight.Mode = CharacterMode::Run;
    // A new potion is due at 100, 200 and 300. Going from 200 to 305 passes one mark and gives one
    // potion, although it does not stop exactly on 300.
    const std::pair<float, int> steps[] = {{0, 0}, {99.9f, 0}, {100, 1}, {150, 1}, {199.9f, 1}, {200, 2}, {305, 3}};
    for (auto [distance, given] : steps) {
        knight.distanceTraveled = distance;
        trinkets.FixedUpdate();
        trinkets.FixedUpdate();  // one potion per mark, however many steps pass there
        EXPECT_EQ(trinkets.PotionsChugged, given) << distance;
    }
    EXPECT_EQ(Count("A-40"), 3);
    // Not while the knight lies dead or stands.
    for (CharacterMode mode : {CharacterMode::Dead, CharacterMode::Hold}) {
        knight.Mode = mode;
        // Past the mark at 400, so a potion would be due if the knight were running.
        knight.distanceTraveled = 450;
        trinkets.FixedUpdate();
        EXPECT_EQ(trinkets.PotionsChugged, 3) << int(mode);
    }
    // Every kind given: the pouch stops.
    knight.Mode = CharacterMode::Run;
    // Eight more marks, from 400 to 1100, more than enough to use up the kinds that are left.
    for (float d = 400; d < 1200; d += 100) {
        knight.distanceTraveled = d;
        trinkets.FixedUpdate();
    }
    // The three kinds listed as used beforehand were never counted as chugged, so the total stops
    // three short of the number of kinds.
    EXPECT_EQ(trinkets.PotionsChugged, int(PotionTypes::MAX) - 3);
    EXPECT_FALSE(trinkets.PotionPouchActive);
}

}  // namespace
}  // namespace brv::test
