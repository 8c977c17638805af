/*
 * Checks the XML form of the progress record in both directions, and the DateTime text used inside
 * it. Writing is tested by parsing the output with pugixml, so element names, order and text are
 * pinned apart from the reader. Reading is tested with hand-written text, where a bad value inside
 * a well-formed record costs only that value, while a document of the wrong shape is refused as a
 * whole. Round trips through WriteRecord and ReadRecord tie the two together, mostly with the
 * filled record from FullProgress.
 */
#include "progression/RecordXml.h"

#include "progression/Progress.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

using recordxml::ReadRecord;
using recordxml::WriteRecord;

// Returns the names in document order and keeps repeats, so comparing the result also catches
// swapped, missing or extra elements.
std::vector<std::string> ChildNames(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children()) names.emplace_back(child.name());
    return names;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a parse error
// the caller therefore goes on with whatever was parsed. Nodes are only handles into the document,
// so callers must keep the returned object alive while they use them.
pugi::xml_document ParseOrFail(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return document;
}

TEST(RecordXmlTest, FullRecordReadsBackFieldForField) {
    // The date is the optional field, so the round trip is done both with it and without it.
    for (bool withDate : {true, false}) {
        Progress written = test::FullProgress();
        if (!withDate) written.LastRunDate.reset();
        std::string error;
        std::optional<Progress> read = ReadRecord<Progress>(WriteRecord(written), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, written);
        EXPECT_EQ(read->SoundVolume, 0.1f);
        // Fixed notation with six decimals would turn this value into 0, so the writer has to keep
        // enough digits for an exact match.
        EXPECT_EQ(read->MusicVolume, 1e-8f);
        EXPECT_EQ(read->LastRunDate.has_value(), withDate);
    }
}

TEST(RecordXmlTest, FreshRecordReadsBackFresh) {
    std::optional<Progress> read = ReadRecord<Progress>(WriteRecord(Progress()));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Progress());
    EXPECT_TRUE(read->AchievementProgresses.empty());
    EXPECT_FALSE(read->LastRunDate);
}

TEST(RecordXmlTest, WritesOneElementPerFieldInDeclarationOrder) {
    const std::string text = WriteRecord(test::FullProgress());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\"?>")) << text.substr(0, 40);
    pugi::xml_document document = ParseOrFail(text);
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "Progress");
    const std::vector<std::string> expected = {
        "HighScore", "HighestLoot", "HighestDistance", "HighestCritters", "HighestObstacles", "HighFBScore",
        "LifetimeScore", "LifetimeLoot", "LifetimeDistance", "LifetimeCritters", "LifetimeObstacles", "CurrentLoot",
        "AchievementProgresses", "Collectibles", "UpgradeLevels", "PotionQuantities", "CompletedTutorial",
        "FollowedOnTwitter", "LikedOnFacebook", "SoundVolume", "MusicVolume", "Sensitivity", "UnlockedSkins",
        "CurrentSkin", "LastDownloadInstruction", "LastRunDate", "StoreVisited", "UnlockedTrinkets",
        "EquippedTrinkets", "HasSubmittedW3IAction"};
    EXPECT_EQ(ChildNames(root), expected);

    // Item elements are named after their type; record items hold their own fields in order.
    EXPECT_EQ(ChildNames(root.child("AchievementProgresses").first_child()),
              (std::vector<std::string>{"achievementID", "complete", "numberCompleted"}));
    EXPECT_EQ(ChildNames(root.child("UpgradeLevels").first_child()),
              (std::vector<std::string>{"UpgradeLevel", "upgradeType"}));
    EXPECT_EQ(ChildNames(root.child("PotionQuantities").first_child()),
              (std::vector<std::string>{"Quantity", "potionType"}));
    struct ItemCase {
        const char* list;
        const char* item;
        // Null for items that are records, since they hold child elements and have no text of
        // their own to compare.
        const char* firstText;
    };
    for (const ItemCase& c : {ItemCase{"Collectibles", "CollectibleType", "BlackPearl"},
                              ItemCase{"UnlockedSkins", "SkinTypes", "Brevarion"},
                              ItemCase{"UnlockedTrinkets", "boolean", "true"},
                              ItemCase{"AchievementProgresses", "AchievementProgress", nullptr}}) {
        SCOPED_TRACE(c.list);
        pugi::xml_node list = root.child(c.list);
        for (pugi::xml_node item : list.children()) EXPECT_STREQ(item.name(), c.item);
        if (c.firstText) {
            EXPECT_STREQ(list.first_child().text().get(), c.firstText);
        }
    }
    // Enum values are written by name, not by number: the first upgrade in FullProgress is
    // UpgradeType(1), which appears as Weapon.
    EXPECT_STREQ(root.child("UpgradeLevels").first_child().child("upgradeType").text().get(), "Weapon");
    EXPECT_STREQ(root.child("CurrentSkin").text().get(), "DreadKnight");
    // The short form is expected, not the longer decimal expansion of the float nearest to 0.1.
    EXPECT_STREQ(root.child("SoundVolume").text().get(), "0.1");
    EXPECT_STREQ(root.child("CompletedTutorial").text().get(), "true");
    // 1714580000 is 16:13:20 UTC. The offset of 120 minutes moves the written clock time to
    // 18:13:20 and is kept as +02:00.
    EXPECT_STREQ(root.child("LastRunDate").text().get(), "2024-05-01T18:13:20+02:00");
}

TEST(RecordXmlTest, AbsentDateIsAnEmptyNilElement) {
    pugi::xml_document document = ParseOrFail(WriteRecord(Progress()));
    pugi::xml_node root = document.document_element();
    pugi::xml_node date = root.child("LastRunDate");
    // The element must be present even without a date, so that the record still has one element
    // per field.
    ASSERT_TRUE(date);
    EXPECT_FALSE(date.first_child());
    EXPECT_STREQ(date.attribute("xsi:nil").value(), "true");
    // The xsi prefix has to be declared on the root, or the nil attribute would use an unbound
    // prefix. pugixml does not resolve namespaces, so both attributes are looked up by their
    // literal names.
    EXPECT_STREQ(root.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
}

TEST(RecordXmlTest, ReadsAnyOrderSkipsUnknownAndKeepsDefaultsForTheRest) {
    const std::string text =
        "<Progress>"
        "  <CurrentSkin>ChickenSuit</CurrentSkin>"
        "  <Mystery><HighScore>999</HighScore></Mystery>"
        "  <UpgradeLevels>"
        "    <UpgradeProgress><upgradeType>Loot</upgradeType><Colour>red</Colour></UpgradeProgress>"
        "    <Stray/>"
        "    <UpgradeProgress><UpgradeLevel>4</UpgradeLevel><upgradeType>Mana</upgradeType></UpgradeProgress>"
        "  </UpgradeLevels>"
        "  <HighScore>12</HighScore>"
        "  <LastRunDate>2023-12-31T23:59:59.9999999-05:30</LastRunDate>"
        "</Progress>";
    std::string error;
    std::optional<Progress> read = ReadRecord<Progress>(text, &error);
    ASSERT_TRUE(read) << error;
    Progress expected;
    expected.CurrentSkin = SkinTypes::ChickenSuit;
    // The 999 nested inside the unknown element must not leak out: only direct children of the
    // root count as fields.
    expected.HighScore = 12;
    // The first item has no UpgradeLevel and so keeps 0. Its unknown Colour is skipped, and the
    // Stray element adds no item.
    expected.UpgradeLevels = {{0, UpgradeType::Loot}, {4, UpgradeType::Mana}};
    // 1704067199 is 23:59:59 UTC on 31 December 2023. A clock at -05:30 shows that time five and a
    // half hours later, hence the added seconds and the offset of -330 minutes. The fraction
    // .9999999 is dropped, not rounded up to the next second.
    expected.LastRunDate = DateTime::FromUnix(1704067199 + 5 * 3600 + 30 * 60, -330);
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(read->SoundVolume, 1.0f);
    EXPECT_EQ(read->MusicVolume, 0.5f);
    EXPECT_EQ(read->Sensitivity, 0.75f);
}

TEST(RecordXmlTest, UnreadableValuesKeepTheirDefaultsAndBadItemsAreLeftOut) {
    const std::string text =
        "<Progress>"
        "<HighScore>12x</HighScore><SoundVolume>loud</SoundVolume><CurrentSkin>Pyjamas</CurrentSkin>"
        "<StoreVisited>yes</StoreVisited><LastRunDate>2023-02-30T00:00:00Z</LastRunDate>"
        "<Collectibles><CollectibleType>HolyGrail</CollectibleType><CollectibleType>Sock</CollectibleType>"
        "<CollectibleType>Ruvaveror</CollectibleType></Collectibles>"
        "<EquippedTrinkets><boolean>true</boolean><boolean>maybe</boolean></EquippedTrinkets>"
        "</Progress>";
    std::optional<Progress> read = ReadRecord<Progress>(text);
    ASSERT_TRUE(read);
    // Starts from defaults because none of the bad single values may get through: 12x is not read
    // as 12, and 30 February leaves the date absent.
    Progress expected;
    expected.Collectibles = {CollectibleType::HolyGrail, CollectibleType::Ruvaveror};
    // A bad list item is dropped, not replaced by a default, so the list becomes shorter and good
    // items after a bad one move up.
    expected.EquippedTrinkets = {true};
    EXPECT_EQ(*read, expected);
}

TEST(RecordXmlTest, TextFieldsKeepMarkupCharacters) {
    Progress written;
    // Besides the markup characters, the id ends in a space, which must not be trimmed on the way
    // through.
    written.AchievementProgresses.push_back({"A-<&>\"' 7 ", true, 3});
    std::optional<Progress> read = ReadRecord<Progress>(WriteRecord(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->AchievementProgresses, written.AchievementProgresses);
}

TEST(RecordXmlTest, ZeroBytesAfterTheRootAreIgnored) {
    const std::string text = recordxml::PadToBufferCapacity(WriteRecord(test::FullProgress()));
    // Makes sure there really is padding. A text that exactly filled its buffer would get none,
    // and the test would then prove nothing.
    ASSERT_EQ(text.back(), '\0');
    std::string error;
    std::optional<Progress> read = ReadRecord<Progress>(text, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, test::FullProgress());
}

TEST(RecordXmlTest, PaddingFillsTheBufferCapacity) {
    EXPECT_EQ(recordxml::PadToBufferCapacity("").size(), 256u);
    EXPECT_EQ(recordxml::PadToBufferCapacity(std::string(300, 'x')).size(), 512u);
    // A text that already fills its capacity gets no extra bytes, whereas 300 bytes grow to 512
    // and an empty text still gets 256.
    const std::string exact = recordxml::PadToBufferCapacity(std::string(1024, 'x'));
    EXPECT_EQ(exact, std::string(1024, 'x'));
}

TEST(RecordXmlTest, RefusesWhatWeNeverWrite) {
    using namespace std::string_literals;
    // The smallest acceptable record. Several cases add a single fault to it, and the last line of
    // the test reads it unchanged to show that the additions cause the refusals.
    const std::string body = "<Progress><HighScore>5</HighScore></Progress>";
    struct Case {
        const char* what;
        // Held as std::string because some cases contain zero bytes. The s suffix on those
        // literals keeps what follows the zero, where a plain C string would end.
        std::string text;
    } cases[] = {
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE Progress><Progress><HighScore>5</HighScore></Progress>"},
        {"internal entity",
         "<?xml version=\"1.0\"?><!DOCTYPE Progress [<!ENTITY big \"1111111111\">]>"
         "<Progress><HighScore>&big;</HighScore></Progress>"},
        {"external entity",
         "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Progress><HighScore>&x;</HighScore></Progress>"},
        {"lower-case doctype", "<!doctype Progress>" + body},
        {"entity declaration alone", "<!ENTITY a \"b\">" + body},
        {"zero byte inside", "<Progress><HighScore>5</HighScore>\0</Progress>"s},
        {"bytes after the zero padding", body + "\0\0\0<Progress/>"s},
        {"second root", body + "<Progress/>"},
        {"other root", "<SaveGameStorage><HighScore>5</HighScore></SaveGameStorage>"},
        {"no root", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"empty", ""},
        {"only zero bytes", std::string(64, '\0')},
        {"unclosed", "<Progress><HighScore>5</HighScore>"},
        {"not xml", "\x89PNG\r\n\x1a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadRecord<Progress>(c.text, &error));
        // A refusal must also say why, so an empty result without a message counts as a failure.
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(ReadRecord<Progress>(body));
}

TEST(DateTimeTest, IsoTextRoundTripsAndRefusesImpossibleDates) {
    // The values cover the epoch, offsets on both sides of UTC including one that is not a whole
    // hour (-570 minutes is -09:30), a time before 1970, and the last second of the year 9999.
    for (const DateTime& d : {DateTime::FromUnix(0, 0), DateTime::FromUnix(1714580000, 120),
                              DateTime::FromUnix(1714580000, -570), DateTime::FromUnix(-86401, 0),
                              DateTime::FromUnix(253402300799, 0)}) {
        SCOPED_TRACE(d.ToIso8601());
        EXPECT_EQ(DateTime::FromIso8601(d.ToIso8601()), d);
    }
    EXPECT_EQ(DateTime::FromUnix(0, 60).ToIso8601(), "1970-01-01T01:00:00+01:00");
    EXPECT_EQ(DateTime::FromIso8601("2024-02-29T12:00:00Z"), DateTime::FromUnix(1709208000, 0));
    // Text without a zone is read as UTC, so it equals the Z form above.
    EXPECT_EQ(DateTime::FromIso8601("2024-02-29T12:00:00"), DateTime::FromUnix(1709208000, 0));
    // Covers a leap day in a common year, month, hour and minute out of range, a missing time, a
    // malformed or too large offset, trailing text, year zero and text with no date at all.
    for (const char* bad : {"2023-02-29T12:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01T24:00:00Z",
                            "2024-01-01T00:60:00Z", "2024-01-01", "2024-01-01T00:00:00+5", "2024-01-01T00:00:00+19:00",
                            "2024-01-01T00:00:00Zjunk", "0000-01-01T00:00:00Z", "", "T"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::FromIso8601(bad));
    }
}

TEST(DateTimeTest, LocalDayFollowsTheOffset) {
    // 23:30 UTC on 1 January 1970 is already 2 January an hour east.
    const DateTime late = DateTime::FromUnix(23 * 3600 + 1800, 0);
    EXPECT_EQ(late.LocalDay(), 0);
    // The instant is the same, but 84600 + 3600 = 88200 seconds is past the 86400 of the first
    // day, so the local day becomes 1.
    EXPECT_EQ(DateTime::FromUnix(late.unixSeconds, 60).LocalDay(), 1);
    // One second before the epoch belongs to day -1. Plain integer division truncates towards zero
    // and would give 0, so the day has to be rounded down.
    EXPECT_EQ(DateTime::FromUnix(-1, 0).LocalDay(), -1);
}

}  // namespace
}  // namespace brv
