// The run snapshot's document: every record written and read back, the trap states' types, and
// files that are not a snapshot of ours refused before anything is made of them.
#include "progression/SaveGameState.h"
#include "progression/SnapshotXml.h"
#include "support/SanitizedScale.h"

#include "core/Random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brv {
namespace {

// Builds one fully populated snapshot, encodes it to the padded XML buffer, and checks the reader
// from two sides: the good document must come back unchanged, and damaged or foreign ones must be
// refused with a reason. The storage builder feeds every test here; the text helper cuts its
// encoding at the first zero byte, and the replacing helper edits that text to make a single bad
// value. The names returned here are the lists the decoder checks against: they accept exactly the
// prefab, trail and loot names the builder writes, and two sequences, so the builder and this
// function must change together.
SnapshotNames SnapTestNames() {
    SnapshotNames names;
    names.visualization = [](const std::string& n) { return n == "dungeon_straight_01_prefab" || n == "CONST_dungeon_straight_pendulum_01"; };
    names.trail = [](const std::string& n) { return n == "Trail_Straight_Mid"; };
    names.loot = [](const std::string& n) { return n == "Prefabs/Treasure/Coin"; };
    names.sequences = 2;
    return names;
}

// A snapshot with a value other than the default in every field of every record kind.
SaveGameStorage SnapTestStorage() {
    // Three tiles with ids 7, 8 and 9 stand in a row, each with its own job: tile 0 carries the
    // trail and the critters, tile 1 the traps, and tile 2 the end of the sequence. Tests pick
    // them by index and by id text, so a change to the order or the ids breaks the lookups below.
    SaveGameStorage s;
    for (int i = 0; i < 3; ++i) {
        PathTileStorage t;
        t.TotalTiles = 10 + i;
        t.UniqueID = 7 + i;
        t.TilesSinceStartFastTurn = 3;
        t.TilesSinceLastFastTurn = 4;
        // Keys and values are separate lists paired by position: Trap goes with 2 and Turn with 5,
        // so both must keep the same length.
        t.TilesSinceClassKeys = {GeneralTileClassification::Trap, GeneralTileClassification::Turn};
        t.TilesSinceClassValues = {2, 5};
        t.TilesSinceStartLoot = 6;
        t.TilesSinceLastLoot = 1;
        t.TilesSinceLastPickUp = 9;
        t.TilesSincePickUpTypeKeys = {PickUpType::Sword};
        t.TilesSincePickUpTypeValues = {11};
        t.TileVizPrefabName = i == 1 ? "CONST_dungeon_straight_pendulum_01" : "dungeon_straight_01_prefab";
        t.TileClass = i == 1 ? TileClassification::Trap : TileClassification::Straight;
        t.TileOrientation = CardinalDirection::East;
        // Four sides, with -1 where there is no neighbour. Tile 0 gets {-1, 8, -1, 0}, tile 1 gets
        // {7, 9, -1, 0} and tile 2 gets {8, -1, -1, 0}. The reader has to see all four; one of the
        // refused cases removes one.
        t.PathConnections = {i > 0 ? 6 + i : -1, i < 2 ? 8 + i : -1, -1, 0};
        t.TileAltitude = LevelAltitude::Low;
        t.TurnPerformed = true;
        t.TreasureTrailPrefabName = i == 0 ? "Trail_Straight_Mid" : "";
        t.LastLoot = LastLootType::Mimic;
        t.pos = {20.0f * i, -10.0f, 0.125f};
        // glm takes w first, so this is a quarter turn about the y axis, already of unit length.
        t.rot = glm::quat(0.7071068f, 0.0f, 0.7071068f, 0.0f);
        t.pickupType = PickUpType::ManaCrystal;
        t.pickupPosition = {3.2f, 1.0f, -5.5f};
        t.collectibleType = CollectibleType::HolyGrail;
        t.collectiblePosition = {0.1f, 0.2f, 0.3f};
        t.SequenceIndex = 1;
        t.SequencePosition = i;
        // Only the third tile, at position 2, finishes the sequence, so both values of the flag
        // are written.
        t.SequenceCompleted = i == 2;
        t.SequenceTrackerTile = 7;
        t.TrailLaid = i == 0;
        if (i == 0) t.TrailLoot = {{"Prefabs/Treasure/Coin", {1.0f, 0.5f, 2.0f}, glm::quat(0.6f, 0.0f, 0.8f, 0.0f)}};
        // The critter stores are optional and filled on this tile alone. Their absence on tile 1
        // is what the pendulum test checks.
        if (i == 0) {
            GorkStorage g;
            g.CurrentState = CritterState::Attacking;
            g.currentPatrolPoint = 2;
            g.nextPatrolPoint = 3;
            g.CurrentSpeed = 7.5f;
            g.PlayingPatrolAnimation = true;
            g.position = {1, 2, 3};
            g.rotation = glm::quat(0.5f, 0.5f, 0.5f, 0.5f);
            g.isDead = true;
            t.gorkStore = g;
            t.mimicStore = MimicStorage{true, true};
            JellyCubeStorage j;
            j.position = {4, 5, 6};
            j.isDead = true;
            j.elapsedTime = 1.5f;
            j.CurrentLane = Lane::Right;
            j.NewLane = Lane::Left;
            j.LaneChangeTimer = 0.25f;
            j.isChangingLanes = true;
            j.targetPos = {-3.2f, 0, 0};
            t.jellyStore = j;
        }
        if (i == 1) {
            // The plain state goes between two derived ones in the list, so a reader that lost the
            // type of an entry, or kept the type of the one before, would be caught.
            TrapState plain;
            plain.destroyed = true;
            plain.tweening = true;
            plain.tweenData = TweenData{0.5f, 1.25f, true, true, true, 0.75f};
            PendulumState pendulum;
            pendulum.initAngle = 1.0f;
            pendulum.elapsedTime = 12.5f;
            PortcullisState gate;
            gate.falling = true;
            gate.moveTimer = 0.5f;
            gate.velocity = 20.0f;
            gate.localPosX = 1.0f;
            gate.localPosY = 5.5f;
            gate.localPosZ = -1.0f;
            // The order matters: the tests expect the pendulum at index 0, the plain state at 1
            // and the gate at 2.
            t.tileVizStore.TrapStateList = {pendulum, plain, gate};
        }
        s.pms.ptStore.push_back(t);
    }
    // The root has to be the id of a tile in the list. 7 is the first tile, and the case that
    // turns it into 77 is refused.
    s.pms.RootPathTile = 7;
    // 9 is the last tile, while 12 belongs to none of the three; the snapshot is still expected to
    // read, so a leaf need not be in the list.
    s.pms.PathTileLeaves = {9, 12};
    s.pms.rules = PathRuleStorage{10, 2, true, 40, true, 30, 31, true, 1};
    s.pms.pendingRemovals = {{7, 0.5}};
    CharacterStorage& c = s.cs;
    c.position = {1, 2, 3};
    c.rotation = {0, 90, 0};
    c.scale = {1, 1, 1};
    c.Mode = CharacterMode::Run;
    c.CurrentLane = Lane::Right;
    c.NewLane = Lane::Middle;
    c.Sliding = true;
    c.slideTimer = 0.4f;
    // A value with an exact short decimal form. The refused cases search for the literal text
    // 123.5, so another number here needs the same change there.
    c.distanceTraveled = 123.5f;
    c.Score = 4567;
    c.ScoreFloat = 4567.25f;
    c.TriggerIntent = InputIntention::Jump;
    c.AchievementsThisRun = {"A-3", "A-17"};
    c.CollectablesThisRun = {CollectibleType::MingVase};
    // The squares add up to 0.95, so this rotation is not quite of unit length and must still be
    // accepted.
    c.GameCameraRotation = glm::quat(0.9f, 0.1f, 0.2f, 0.3f);
    // Only a running game makes a valid snapshot; the same record with Menu here is refused.
    c.GameMasterMode = GameMode::Running;
    c.NextTileID = 8;
    c.CurrentTileID = CharacterStorage::NoTile;
    c.CurrentSkin = SkinTypes::DreadKnight;
    c.EquippedPotions = {true, false, true};
    c.TrinketEquippedPotions = {false, true};
    c.PouchOPotion_PotionsUsed = {PotionTypes::Valor, PotionTypes::Fireball};
    c.deathType = DeathType::JellyCube;
    c.DiedDuringMana = true;
    c.ManaMadUponRez = true;
    // The last word is the largest 32-bit unsigned value. Reading it through a signed 32-bit
    // number would lose it, which the round trip checks.
    s.random = {1, 2, 3, 0xFFFFFFFFll};
    s.clock = {30.5, 0.0125f};
    return s;
}

// Encode returns the document followed by zero bytes, and XML text holds none, so the first zero
// marks its end. Cutting there lets tests compare and edit text without the padding.
std::string SnapTestText(const SaveGameStorage& s) {
    const std::string bytes = SaveGameState::Encode(s);
    return bytes.substr(0, bytes.find('\0'));
}

TEST(SaveGameRecord, EveryRecordTypeReadsBackAsWritten) {
    const SaveGameStorage written = SnapTestStorage();
    // Decode gets the whole buffer, padding included, as it would be stored. The size test further
    // down uses n & (n - 1), which is 0 only for a power of two: 4096 & 4095 is 0, but 4100 & 4099
    // is 4096.
    const std::string bytes = SaveGameState::Encode(written);
    std::string why;
    const std::optional<SaveGameStorage> read = SaveGameState::Decode(bytes, SnapTestNames(), &why);
    // Must stop the test on failure, since every later line dereferences the result.
    ASSERT_TRUE(read) << why;
    // Written again, the record read gives the same document: nothing was lost or changed.
    EXPECT_EQ(SnapTestText(*read), SnapTestText(written));
    const PathTileStorage& trapTile = read->pms.ptStore[1];
    // A fatal check, because the lines after it index the list up to 2.
    ASSERT_EQ(trapTile.tileVizStore.TrapStateList.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<PendulumState>(trapTile.tileVizStore.TrapStateList[0]));
    EXPECT_TRUE(std::holds_alternative<TrapState>(trapTile.tileVizStore.TrapStateList[1]));
    EXPECT_TRUE(std::holds_alternative<PortcullisState>(trapTile.tileVizStore.TrapStateList[2]));
    EXPECT_EQ(std::get<PortcullisState>(trapTile.tileVizStore.TrapStateList[2]).localPosY, 5.5f);
    EXPECT_TRUE(read->pms.ptStore[0].jellyStore.has_value());
    EXPECT_EQ(read->pms.ptStore[0].jellyStore->CurrentLane, Lane::Right);
    EXPECT_EQ(read->cs.deathType, DeathType::JellyCube);
    EXPECT_TRUE(read->cs.DiedDuringMana);
    EXPECT_TRUE(read->cs.ManaMadUponRez);
    EXPECT_EQ(read->cs.CurrentTileID, CharacterStorage::NoTile);
    // Fails if the word was narrowed to a signed 32-bit type on the way, as it would come back as
    // -1.
    EXPECT_EQ(read->random.s3, 0xFFFFFFFFll);
    // The bytes are the writer's whole buffer: zero bytes after the document.
    EXPECT_EQ(bytes.size() & (bytes.size() - 1), 0u);
    // At least one zero must follow the text; without it the helper that cuts at the first zero
    // would have no mark to find.
    EXPECT_EQ(bytes.back(), '\0');
}

TEST(SaveGameRecord, APendulumIsATrapStateWithItsTypeAndTwoFields) {
    const std::string text = SnapTestText(SnapTestStorage());
    // Parses with pugixml directly instead of Decode, so the element names and layout are pinned
    // independently of our reader. A missing element gives an empty node in pugixml, so a wrong
    // path fails the comparisons below rather than crashing.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    pugi::xml_node list = document.child("SaveGameStorage").child("pms").child("ptStore");
    // The second tile is the one with the trap list.
    pugi::xml_node trapTile = list.first_child().next_sibling();
    pugi::xml_node pendulum = trapTile.child("tileVizStore").child("TrapStateList").first_child();
    EXPECT_STREQ(pendulum.name(), "TrapState");
    // pugixml does not resolve namespaces, so the attribute is looked up with its prefix as part
    // of the name.
    EXPECT_STREQ(pendulum.attribute("xsi:type").value(), "PendulumState");
    EXPECT_STREQ(pendulum.child("initAngle").text().get(), "1");
    EXPECT_STREQ(pendulum.child("elapsedTime").text().get(), "12.5");
    // The builder never sets this field on the pendulum, yet it must be written: a derived state
    // carries the shared trap fields as well as its own two.
    EXPECT_TRUE(pendulum.child("destroyed"));
    // A plain trap state carries no type; a tile without critters writes no critter elements.
    EXPECT_FALSE(pendulum.next_sibling().attribute("xsi:type"));
    EXPECT_FALSE(trapTile.child("gorkStore"));
    EXPECT_FALSE(trapTile.child("mimicStore"));
    EXPECT_FALSE(trapTile.child("jellyStore"));
    // The counterpart on tile 0 shows that the element is written when there is a critter, so the
    // three absences above mean something.
    EXPECT_TRUE(list.first_child().child("gorkStore"));
    // No tile is -1: 0 is a real id.
    EXPECT_STREQ(document.child("SaveGameStorage").child("cs").child("CurrentTileID").text().get(), "-1");
}

// Text of a valid snapshot with one piece replaced.
std::string SnapTestReplaced(const std::string& from, const std::string& to) {
    // Only the first match is replaced. Editing UniqueID 7 therefore touches tile 0, and turning
    // UniqueID 8 into 7 gives the first two tiles the same id.
    std::string text = SnapTestText(SnapTestStorage());
    const size_t at = text.find(from);
    // A pattern that no longer occurs is reported here by its text; otherwise the untouched, valid
    // document would make its case fail with no hint why. ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SaveGameRecord, FilesThatAreNotOurSnapshotAreRefused) {
    const std::string good = SnapTestText(SnapTestStorage());
    // 100000 opening tags with no closing ones: a reader that recurses once per level could run
    // out of stack before it noticed the mismatch.
    std::string deep = "<?xml version=\"1.0\"?><SaveGameStorage><pms>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    deep += "</pms></SaveGameStorage>";
    // This one is well formed, about 4 MB of empty elements, so it must be refused for something
    // other than its syntax.
    std::string many = "<?xml version=\"1.0\"?><SaveGameStorage><pms><x>";
    for (int i = 0; i < 1000000; ++i) many += "<a/>";
    many += "</x></pms><cs/></SaveGameStorage>";
    // One bit of a tag name: a tile's record closes with a name of no element.
    std::string flipped = good;
    // Offset 3 skips the characters "</P" and lands on the first "a"; flipping bit 0x20 makes it
    // "A", so the closing tag no longer matches its opening one.
    flipped[flipped.find("</PathTileStorage>") + 3] ^= 0x20;
    std::string threeSides = good;
    // Finds the first side of the first tile. The erase runs through its closing tag, whose 6
    // characters are added to the end position, leaving three sides.
    const size_t sides = threeSides.find("<int>", threeSides.find("<PathConnections>"));
    threeSides.erase(sides, threeSides.find("</int>", sides) + 6 - sides);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Patterns include the surrounding brackets or tags so that a whole value is matched. The
    // numbers probe different limits: 99999999999999999999 overflows 64 bits, 2000000000 fits an
    // int but is still beyond the accepted ids, 1e300 is finite as a double but too large for a
    // float, and sequence 9 exceeds the two that the names allow.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() * 2 / 3)},
        {"bit flipped", flipped},
        {"foreign", "<?xml version=\"1.0\"?><Progress><loot>5</loot></Progress>"},
        {"not xml", "savegame"},
        {"deep nesting", deep},
        {"a million elements", many},
        {"unknown visualization", SnapTestReplaced(">dungeon_straight_01_prefab<", ">dungeon_lava_99<")},
        {"path in a visualization name", SnapTestReplaced(">dungeon_straight_01_prefab<", ">../../etc/passwd<")},
        {"separator in a trail name", SnapTestReplaced(">Trail_Straight_Mid<", ">Treasure/Trail_Straight_Mid<")},
        {"unknown trail", SnapTestReplaced(">Trail_Straight_Mid<", ">Trail_Nowhere<")},
        {"loot from elsewhere", SnapTestReplaced(">Prefabs/Treasure/Coin<", ">Prefabs/Treasure/../../Coin<")},
        {"path sequence out of range", SnapTestReplaced("<SequenceIndex>1</SequenceIndex>", "<SequenceIndex>9</SequenceIndex>")},
        {"huge tile id", SnapTestReplaced("<UniqueID>7</UniqueID>", "<UniqueID>99999999999999999999</UniqueID>")},
        {"tile id out of range", SnapTestReplaced("<UniqueID>7</UniqueID>", "<UniqueID>2000000000</UniqueID>")},
        {"negative tile id", SnapTestReplaced("<UniqueID>7</UniqueID>", "<UniqueID>-5</UniqueID>")},
        {"huge coordinate", SnapTestReplaced("<distanceTraveled>123.5</distanceTraveled>",
                                             "<distanceTraveled>1e300</distanceTraveled>")},
        {"not a number", SnapTestReplaced("<distanceTraveled>123.5</distanceTraveled>",
                                          "<distanceTraveled>nan</distanceTraveled>")},
        {"unknown enumeration member", SnapTestReplaced("<TileAltitude>Low</TileAltitude>", "<TileAltitude>Lava</TileAltitude>")},
        {"count member as a value", SnapTestReplaced("<TileAltitude>Low</TileAltitude>",
                                                     "<TileAltitude>AltitudeCount</TileAltitude>")},
        {"unknown trap state type", SnapTestReplaced("xsi:type=\"PendulumState\"", "xsi:type=\"SawState\"")},
        {"stranger in a list", SnapTestReplaced("<PathTileLeaves>", "<PathTileLeaves><Progress/>")},
        {"three sides", threeSides},
        {"root not a tile", SnapTestReplaced("<RootPathTile>7</RootPathTile>", "<RootPathTile>77</RootPathTile>")},
        {"two tiles of one id", SnapTestReplaced("<UniqueID>8</UniqueID>", "<UniqueID>7</UniqueID>")},
        {"entity declaration", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]>" + good.substr(good.find("<SaveGameStorage"))},
        {"not a running game", SnapTestReplaced("<GameMasterMode>Running</GameMasterMode>",
                                                "<GameMasterMode>Menu</GameMasterMode>")},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left from the one before cannot satisfy the check that
        // it is not empty.
        std::string why;
        EXPECT_FALSE(SaveGameState::Decode(c.bytes, SnapTestNames(), &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// Random damage to a good snapshot is refused with a reason or read as a checked snapshot;
// never a crash, a hang or undefined behaviour (the sanitized build runs this too).
TEST(SaveGameRecord, DamagedSnapshotsNeverBreakTheReader) {
    const std::string good = SaveGameState::Encode(SnapTestStorage());
    // Edits are drawn over the text only; hits in the zero padding would test little.
    const size_t textLength = good.find('\0');
    // A fixed seed, so a failing round comes back the same on the next run.
    RandomGenerator random(2027);
    const int rounds = testing::ScanCount(3000, 300);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string bytes = good;
        const int edits = random.Range(1, 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = size_t(random.Range(0, int(textLength)));
            switch (random.Range(0, 4)) {
                case 0: bytes[at] = char(random.Range(0, 256)); break;
                case 1: bytes[at] ^= char(1 << random.Range(0, 8)); break;
                case 2: bytes.erase(at, size_t(random.Range(1, 40))); break;
                // Copying 30 bytes from elsewhere in the document gives repeated or misplaced tags
                // that look genuine, which gets further into the reader than random bytes do.
                default: bytes.insert(at, bytes.substr(size_t(random.Range(0, int(textLength))), 30)); break;
            }
        }
        // About one round in ten also cuts the buffer short, anywhere from nothing left to only
        // padding lost.
        if (random.Range(0, 10) == 0) bytes.resize(size_t(random.Range(0, int(bytes.size()))));
        std::string why;
        const std::optional<SaveGameStorage> read = SaveGameState::Decode(bytes, SnapTestNames(), &why);
        if (!read) {
            ++refused;
            EXPECT_FALSE(why.empty());
            continue;
        }
        std::string again;
        // Damage can leave a legal document, such as one with a changed digit in a score. Whatever
        // Decode lets through must then pass the same checks on its own.
        EXPECT_TRUE(SaveGameState::Check(*read, SnapTestNames(), &again)) << again;
    }
    // Guards the test itself: if most rounds came through undamaged, it would prove little. The
    // limit follows the number of rounds, so 300 rounds need at least 151 refusals.
    EXPECT_GT(refused, rounds / 2);
}

}  // namespace
}  // namespace brv
