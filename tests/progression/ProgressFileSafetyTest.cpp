// What happens to the player's progress when files are damaged, missing, or cannot be written.
#include "progression/ProgressManager.h"

#include "progression/RecordXml.h"
#include "progression/Warble.h"
#include "ProgressFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace brv {
namespace {

using test::FaultyFiles;
using test::FullProgress;
using test::ProgressFixture;

// Starts progress managers on a folder whose files the tests have damaged, hidden or blocked, then
// compares the loaded record, the files left behind and the log with what is expected. The
// managers of one test share the same folder, file double and settings, so a later start-up meets
// whatever an earlier one left on disk. Cases inside a test share them too, which is why the loops
// empty the folder and reset the double before each case.
class ProgressFileSafetyTest : public ProgressFixture {};

// A record recognisably different from FullProgress and from a fresh one.
Progress SideProgress() {
    Progress p;
    p.CurrentLoot = 777;
    p.Collectibles = {CollectibleType::MingVase};
    return p;
}

// Scrambles with a default Warble, as the loader expects, so the result passes the decrypt step
// whatever the payload says. That lets a test reach the parse step with text that is no valid
// record.
std::string Scrambled(std::string_view payload) {
    Warble warble;
    return AsString(warble.BlabidyJibber(AsByteView(payload)));
}

TEST_F(ProgressFileSafetyTest, SaveThenLoadGivesBackEveryField) {
    Progress withDate = FullProgress();
    Progress emptyLists = FullProgress();
    emptyLists.LastRunDate.reset();
    emptyLists.AchievementProgresses.clear();
    emptyLists.UnlockedTrinkets.clear();
    emptyLists.Collectibles.clear();
    // The folder is not emptied between rounds, so the second and third records are also saved
    // over an older one. The last is a default record, which must survive the trip as well.
    for (const Progress& record : {withDate, emptyLists, Progress()}) {
        auto manager = StartManager();
        manager->ProgressStore = record;
        ASSERT_TRUE(SaveNow(*manager));
        // Reloaded starts a second manager, so this compares with what was read from disk and not
        // with the memory of the manager that saved.
        EXPECT_EQ(Reloaded(), record);
        // Both files hold the record: the side file stays as the second copy.
        EXPECT_EQ(Read(mainName), FileOf(record));
        EXPECT_EQ(Read(sideName), FileOf(record));
    }
    // The log is not cleared inside the loop, so this one check covers the start-ups of all three
    // rounds.
    EXPECT_FALSE(log.ContainsSubstring("DECRYPT FAIL"));
}

TEST_F(ProgressFileSafetyTest, FileHoldsTheScrambledPaddedRecordWithTwoCheckValues) {
    auto manager = StartManager();
    manager->ProgressStore = FullProgress();
    ASSERT_TRUE(SaveNow(*manager));
    // Read gives an optional; dereferencing it is valid only because the ASSERT above stops the
    // test when the save did not reach the main file.
    const std::string file = *Read(mainName);
    const std::string xml = recordxml::WriteRecord(FullProgress());
    const std::string payload = recordxml::PadToBufferCapacity(xml);
    // Scrambling keeps the length of the padded text and adds eight bytes for the two check
    // values, so a 1000-byte payload would make a 1008-byte file.
    EXPECT_EQ(file.size(), payload.size() + 8);
    Warble warble;
    // A fresh Warble undoes the scrambling, so reading needs no state from the one that wrote. The
    // comparison is with the padded payload, so the padding has to come back too.
    EXPECT_EQ(warble.BlopJabber(AsByteView(file)), Warble::Bytes(payload.begin(), payload.end()));
    EXPECT_EQ(file.find("<Progress"), std::string::npos);
}

// Every way the two files can be found at start-up, and what the player gets.
TEST_F(ProgressFileSafetyTest, LoadFallsBackToTheSideFileAndKeepsWhatItCannotRead) {
    const std::string good = FileOf(FullProgress());
    const std::string side = FileOf(SideProgress());
    std::string lastFourChanged = good;
    // Inverting all bits guarantees that each of the four bytes differs from before: 0x00 becomes
    // 0xFF and 0x41 becomes 0xBE. A fixed replacement value could happen to match the byte already
    // there.
    for (size_t i = good.size() - 4; i < good.size(); ++i) lastFourChanged[i] = char(~lastFourChanged[i]);
    // Scrambled correctly, so it passes the decrypt step and must be refused by the XML reader. If
    // the entity were expanded, the player would start with 99999 loot instead of the side file's
    // record.
    const std::string doctype = Scrambled(
        "<?xml version=\"1.0\"?><!DOCTYPE Progress [<!ENTITY loot \"99999\">]>"
        "<Progress><CurrentLoot>&loot;</CurrentLoot></Progress>");
    const std::string notXml = Scrambled(std::string("not a record at all") + std::string(40, '\0'));
    // The record itself is valid, but the loader's default Warble cannot undo another seed. The
    // case therefore expects the decrypt failure and not a parse error.
    const std::string otherSeed =
        AsString(Warble(12345).BlabidyJibber(AsByteView(recordxml::WriteRecord(FullProgress()))));

    enum class Expect { Main, Side, Fresh };
    // For main and side, nullopt means that the file does not exist, while an empty string means a
    // file of zero bytes; the two have different outcomes. A null logLine means that no particular
    // log line is required.
    struct Case {
        const char* what;
        std::optional<std::string> main, side;
        Expect expect;
        bool mainKept, sideKept;
        const char* logLine;
    } cases[] = {
        {"both good: the main file wins", good, side, Expect::Main, false, false, nullptr},
        {"only the main file", good, std::nullopt, Expect::Main, false, false, nullptr},
        {"main missing (died before it was first written)", std::nullopt, side, Expect::Side, false, false, nullptr},
        {"main 3 bytes", std::string("\x01\x02\x03", 3), side, Expect::Side, true, false, "DECRYPT FAIL"},
        {"main empty", std::string(), side, Expect::Side, true, false, "DECRYPT FAIL"},
        {"main's last 4 bytes changed", lastFourChanged, side, Expect::Side, true, false, "DECRYPT FAIL"},
        {"main from another seed", otherSeed, side, Expect::Side, true, false, "DECRYPT FAIL"},
        {"main with a doctype", doctype, side, Expect::Side, true, false, "Load Deserialize Exception: "},
        {"main not XML", notXml, side, Expect::Side, true, false, "Load Deserialize Exception: "},
        {"main 3 bytes, side damaged too", std::string("abc"), lastFourChanged, Expect::Fresh, true, true,
         "DECRYPT FAIL"},
        {"main changed, no side", lastFourChanged, std::nullopt, Expect::Fresh, true, false, "DECRYPT FAIL"},
        {"neither file", std::nullopt, std::nullopt, Expect::Fresh, false, false, "No progress found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also removes the .damaged-1 files of the previous case. If they stayed, the next
        // unreadable file would get a higher number and the checks on .damaged-1 below would look
        // at old bytes.
        for (const std::string& name : folder.List()) ASSERT_TRUE(folder.Delete(name));
        if (c.main) Put(mainName, *c.main);
        if (c.side) Put(sideName, *c.side);
        log.Clear();

        auto manager = StartManager();
        const Progress& got = manager->ProgressStore;
        switch (c.expect) {
            case Expect::Main: EXPECT_EQ(got, FullProgress()); break;
            case Expect::Side: EXPECT_EQ(got, SideProgress()); break;
            case Expect::Fresh: EXPECT_EQ(got, Progress()); break;
        }
        if (c.logLine) {
            EXPECT_TRUE(log.ContainsSubstring(c.logLine));
        }
        // An unreadable file is kept under a new name, and the log says which.
        const std::string mainAside = std::string(mainName) + ".damaged-1";
        const std::string sideAside = std::string(sideName) + ".damaged-1";
        // One comparison covers both outcomes: a kept file must hold exactly the bytes that were
        // put there, and otherwise the name must not exist. For the empty main file the expected
        // value is an optional holding "", which is not equal to nullopt, so losing the file would
        // still be noticed.
        EXPECT_EQ(Read(mainAside), c.mainKept ? c.main : std::nullopt);
        EXPECT_EQ(Read(sideAside), c.sideKept ? c.side : std::nullopt);
        if (c.mainKept) {
            EXPECT_TRUE(log.ContainsSubstring(folder.PathOf(mainAside)));
        }
        if (c.sideKept) {
            EXPECT_TRUE(log.ContainsSubstring(folder.PathOf(sideAside)));
        }
        // A record taken from the side file is put back in the main file at once.
        if (c.expect == Expect::Side) {
            // The main file must hold the record encoded afresh, and the side file must survive
            // the repair, so that there are two good copies again.
            EXPECT_EQ(Read(mainName), FileOf(SideProgress()));
            EXPECT_EQ(Read(sideName), FileOf(SideProgress()));
        }
        // Whatever happened, the game starts from it next time too.
        EXPECT_EQ(Reloaded(), got);
    }
}

TEST_F(ProgressFileSafetyTest, AfterTwoSavesOneDamagedMainFileFallsBackToTheSecondCopy) {
    // Each damage function edits the bytes of the main file in place. The xor masks are not zero,
    // so the flipped byte certainly differs, and the other two cases shorten the file.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"first byte flipped", [](std::string& b) { b[0] = char(b[0] ^ 0x01); }},
        {"a middle byte flipped", [](std::string& b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x80); }},
        {"last byte flipped", [](std::string& b) { b.back() = char(b.back() ^ 0x10); }},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }},
        {"emptied", [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : folder.List()) ASSERT_TRUE(folder.Delete(name));
        {
            // The manager lives only in this block; the fixture keeps just a weak pointer to it.
            // It is gone before the main file is damaged below, so it cannot write over the
            // damage. Saving two different records shows whether the side file follows the latest
            // save or lags one behind.
            auto manager = StartManager();
            manager->ProgressStore = SideProgress();
            ASSERT_TRUE(SaveNow(*manager));
            manager->ProgressStore = FullProgress();
            ASSERT_TRUE(SaveNow(*manager));
        }
        std::string bytes = *Read(mainName);
        c.damage(bytes);
        Put(mainName, bytes);

        // This has to come before the checks below, since it is this start-up that moves the
        // damaged file aside and writes the main file again.
        EXPECT_EQ(Reloaded(), FullProgress());  // the latest, not a fresh record
        EXPECT_EQ(Read(std::string(mainName) + ".damaged-1"), bytes);
        EXPECT_EQ(Read(mainName), FileOf(FullProgress()));  // and both copies are whole again
        EXPECT_EQ(Read(sideName), FileOf(FullProgress()));
    }
}

// Permission, busy, I/O error: the record in it may be perfectly good. It stays where it is,
// the game says so, and nothing is saved over it (or over its second copy) while the game runs.
TEST_F(ProgressFileSafetyTest, AFileThatCannotBeOpenedIsKeptAndNeverSavedOver) {
    const std::string good = FileOf(FullProgress());
    const std::string side = FileOf(SideProgress());
    enum class Expect { Main, Side, Fresh };
    struct Case {
        const char* what;
        std::optional<std::string> main, side;
        // Names that the file double refuses to open, although the files exist on disk. The
        // std::less<> comparator permits lookups by string_view without building a std::string.
        std::set<std::string, std::less<>> cannotOpen;
        Expect expect;
    } cases[] = {
        {"main cannot be opened, side good", good, side, {"newprogress.txt"}, Expect::Side},
        {"main cannot be opened, no side", good, std::nullopt, {"newprogress.txt"}, Expect::Fresh},
        {"main good, side cannot be opened", good, side, {"ALT_newprogress.txt"}, Expect::Main},
        {"neither can be opened", good, side, {"newprogress.txt", "ALT_newprogress.txt"}, Expect::Fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : folder.List()) ASSERT_TRUE(folder.Delete(name));
        if (c.main) Put(mainName, *c.main);
        if (c.side) Put(sideName, *c.side);
        // Taken before start-up, so that the comparison further down notices a file that was
        // renamed, added or removed.
        const std::vector<std::string> before = folder.List();
        files.cannotOpen = c.cannotOpen;
        files.durableWrites = 0;
        log.Clear();

        std::vector<std::string> told;
        // Built by hand, because StartManager would run StartUp before the callback is set and a
        // report made during start-up would be missed. The list told is declared first, so it
        // outlives the manager whose callback refers to it.
        auto manager = std::make_shared<ProgressManager>(&files, &settings);
        manager->OnFileAccessProblem = [&](std::string_view header, std::string_view text) {
            EXPECT_EQ(header, "File Access Problem");
            told.emplace_back(text);
        };
        manager->StartUp();
        // StartManager would normally do this. Without it, FlushAll would not wait for this
        // manager's saves before a test reads the files.
        started.push_back(manager);
        switch (c.expect) {
            case Expect::Main: EXPECT_EQ(manager->ProgressStore, FullProgress()); break;
            case Expect::Side: EXPECT_EQ(manager->ProgressStore, SideProgress()); break;
            case Expect::Fresh: EXPECT_EQ(manager->ProgressStore, Progress()); break;
        }
        // The player plays on, and none of it is written.
        manager->AddLoot(500, true, true);
        manager->SetSoundVolume(0.2f);
        EXPECT_FALSE(SaveNow(*manager));
        manager->Update();
        EXPECT_EQ(files.durableWrites, 0);
        EXPECT_EQ(folder.List(), before);  // nothing moved aside, no placeholder either
        if (c.main) {
            // Read goes straight to the folder and not through the file double, so it can see the
            // bytes even while cannotOpen is still in force.
            EXPECT_EQ(Read(mainName), c.main);
        }
        if (c.side) {
            EXPECT_EQ(Read(sideName), c.side);
        }

        // Loading and several changes have met the problem by now, yet just one message is
        // allowed. The ASSERT also protects the told[0] below from an empty list.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].starts_with("Caution, unable to write files.  This means your game progress can't be "
                                        "saved!  Reason: "))
            << told[0];
        EXPECT_NE(told[0].find("Permission denied"), std::string::npos) << told[0];
        EXPECT_TRUE(log.ContainsSubstring("Load Exception: "));
        // A file that cannot be opened must not be reported as damaged, because nothing is known
        // about its contents.
        EXPECT_FALSE(log.ContainsSubstring("DECRYPT FAIL"));

        // Once the file can be read again, the game picks up from it.
        files.cannotOpen.clear();
        // The blocked manager is still alive, and Reloaded flushes it first. If it wrote now, its
        // record with the extra 500 loot would replace the good one. The main file holds
        // FullProgress in each case, so that is what must come back, even where the side record
        // was played.
        EXPECT_EQ(Reloaded(), FullProgress());
    }
}

// A read-only folder or a folder where a file should be: every save fails, and the player is
// told once per run (not on every save, and not never).
TEST_F(ProgressFileSafetyTest, ASaveThatCannotSucceedTellsThePlayerOncePerRun) {
    struct Case {
        const char* what;
        std::function<void()> obstruct;
        const char* reason;
    } cases[] = {
        {"a folder where the side file goes",
         [&] { std::filesystem::create_directory(folder.PathOf(sideName)); }, "Is a directory"},
        {"a folder where the main file goes",
         [&] { std::filesystem::create_directory(folder.PathOf(mainName)); }, "Is a directory"},
        {"the data folder is gone", [&] { std::filesystem::remove_all(folder.Root()); }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left a directory in place of a file, or no data folder at all,
        // so deleting the listed files would not be enough. The whole folder is rebuilt instead.
        std::filesystem::remove_all(folder.Root());
        std::filesystem::create_directories(folder.Root());
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            std::vector<std::string> told;
            log.Clear();
            auto manager = std::make_shared<ProgressManager>(&files, &settings);
            manager->OnFileAccessProblem = [&](std::string_view header, std::string_view text) {
                EXPECT_EQ(header, "File Access Problem");
                told.emplace_back(text);
            };
            manager->StartUp();
            started.push_back(manager);
            // The first run starts on a good folder and meets the obstacle while playing. The
            // obstacle stays for the second run, which therefore meets it from start-up on.
            if (run == 0) c.obstruct();
            // Adding loot changes the record each time, so each flush has something to save and
            // must report failure. After three failures there may still be only one message.
            for (int save = 0; save < 3; ++save) {
                manager->AddLoot(10, true, true);
                EXPECT_FALSE(manager->FlushSaves());
                manager->Update();
            }
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with("Caution, unable to write files.  This means your game progress can't be "
                                            "saved!  Reason: "))
                << told[0];
            EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
            EXPECT_EQ(log.Count("File Access Problem: " + told[0]), 1);
            // Writing the side file and replacing the main file log different lines, and the
            // obstacles hit different steps, so either line is accepted.
            EXPECT_TRUE(log.ContainsSubstring("Save Exception: ") || log.ContainsSubstring("Copy Exception: "));
        }
    }
    // The last case leaves the data folder deleted; it is put back before the fixture is torn
    // down.
    std::filesystem::create_directories(folder.Root());
}

// With numbers 1 and 2 taken, the unreadable main file must go to 3. It is moved and not copied,
// so the main name is free afterwards, and with no side file the player gets a fresh record.
TEST_F(ProgressFileSafetyTest, EarlierDamagedCopiesAreNeverOverwritten) {
    Put("newprogress.txt.damaged-1", "first");
    Put("newprogress.txt.damaged-2", "second");
    Put(mainName, "third");
    EXPECT_EQ(Reloaded(), Progress());
    EXPECT_EQ(Read("newprogress.txt.damaged-1"), "first");
    EXPECT_EQ(Read("newprogress.txt.damaged-2"), "second");
    EXPECT_EQ(Read("newprogress.txt.damaged-3"), "third");
    EXPECT_FALSE(folder.Exists(mainName));
}

TEST_F(ProgressFileSafetyTest, AFailureAtAnyStepOfASaveKeepsThePreviousProgress) {
    using Step = FaultyFiles::Step;
    // The steps follow the order of a save: create the side file, write it, flush it, read it
    // back, then rename over the main file. A failure in an earlier step must stop the save before
    // the main file is touched.
    struct Case {
        Step step;
        const char* what;
        const char* logLine;
    } cases[] = {
        {Step::OpenSide, "side file cannot be created", "Save Exception: "},
        {Step::WriteSide, "write breaks off", "Save Exception: "},
        {Step::FlushSide, "flush fails", "Save Exception: "},
        {Step::CorruptSide, "side file reads back different", "does not read back as written"},
        {Step::ReplaceMain, "rename fails", "Copy Exception: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : folder.List()) ASSERT_TRUE(folder.Delete(name));
        auto manager = StartManager();
        manager->ProgressStore = FullProgress();
        ASSERT_TRUE(SaveNow(*manager));

        manager->AddLoot(1000, true, false);
        manager->UnlockSkin(SkinTypes::DreadKnight);
        files.failAt = c.step;
        log.Clear();
        EXPECT_FALSE(SaveNow(*manager));
        // The fault is switched off before reloading, so that the next start-up is judged on the
        // files alone.
        files.failAt = Step::None;
        EXPECT_TRUE(log.ContainsSubstring(c.logLine));
        EXPECT_EQ(manager->GetCurrentLoot(), FullProgress().CurrentLoot + 1000);  // memory unchanged

        log.Clear();
        // The main file is still whole and wins, whatever state the side file is in. Reloaded also
        // flushes this manager with the fault gone, so the check requires that flushing alone does
        // not write the change that failed.
        EXPECT_EQ(Reloaded(), FullProgress());
        EXPECT_FALSE(log.ContainsSubstring("DECRYPT FAIL"));

        // The next save that works brings the file up to date.
        ASSERT_TRUE(SaveNow(*manager));
        EXPECT_EQ(Reloaded(), manager->ProgressStore);
    }
}

TEST_F(ProgressFileSafetyTest, FirstSaveFailingLeavesNoProgressRatherThanBrokenProgress) {
    // Both faults can leave a side file behind that is not a good record. With no earlier save
    // there is nothing to fall back to, so the next start-up must give a fresh record and not the
    // 50 loot.
    for (FaultyFiles::Step step : {FaultyFiles::Step::WriteSide, FaultyFiles::Step::CorruptSide}) {
        for (const std::string& name : folder.List()) ASSERT_TRUE(folder.Delete(name));
        auto manager = StartManager();
        manager->AddLoot(50, true, false);
        files.failAt = step;
        EXPECT_FALSE(SaveNow(*manager));
        files.failAt = FaultyFiles::Step::None;
        EXPECT_FALSE(folder.Exists(mainName));
        EXPECT_EQ(Reloaded(), Progress());  // and the broken side file was moved aside, not trusted
    }
}

}  // namespace
}  // namespace brv
