/*
 * Checks the folder that holds the game's files, against a real folder on disk. Each operation
 * takes a plain file name, which is tested before the disk is touched, so a name cannot lead out
 * of the folder. Write changes a file in place, while WriteDurable makes a new file and puts it
 * over the old one, so the old contents stay whole until the new ones are complete. The last test
 * covers how the default place is chosen from the environment.
 */
#include "engine/io/DataFolder.h"

#include "core/Log.h"
#include "engine/io/TempFolder.h"

#include <optional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {
namespace {

using test::TempFolder;

// Gives each test an empty folder of its own. The order of the members matters: folder is built
// from temp, so temp must be declared first, and it is destroyed last.
class DataFolderTest : public ::testing::Test {
protected:
    TempFolder temp;
    // One level down, so a name escaping with ".." would land in temp and be seen.
    DataFolder folder{temp.Sub("data")};
};

TEST_F(DataFolderTest, RefusesNamesThatCouldLeaveTheFolder) {
    // The list goes beyond names that really escape: '..x' is refused as well, and so are
    // backslashes. The last name is given its length so that the zero byte is kept; system calls
    // would stop there and see only 'a'.
    const std::string badNames[] = {"../x", "/etc/passwd", "a/b", "", "..", ".", "a\\b",
                                    "x/../y", "..x", "data/", std::string("a\0b", 3)};
    // A valid file is needed so that Copy and Rename can fail only because of the other name.
    ASSERT_TRUE(folder.Write("good", "kept"));
    Log::SetStderrEnabled(false);  // about a hundred expected warnings; the sinks still see them
    // Turns the output back on when the test is left in any way, including the early return of a
    // failed ASSERT.
    struct Restore {
        ~Restore() { Log::SetStderrEnabled(true); }
    } restore;
    for (const std::string& name : badNames) {
        SCOPED_TRACE("name \"" + name + "\"");
        // A new sink for each name, so that the first line in it is about this name.
        MemoryLogSink log;
        EXPECT_FALSE(DataFolder::IsValidName(name));
        EXPECT_FALSE(folder.Write(name, "bytes"));
        EXPECT_FALSE(folder.WriteDurable(name, "bytes"));
        EXPECT_FALSE(folder.ReadAll(name).has_value());
        EXPECT_FALSE(folder.Exists(name));
        EXPECT_FALSE(folder.Delete(name));
        EXPECT_FALSE(folder.Copy("good", name));
        EXPECT_FALSE(folder.Copy(name, "other"));
        EXPECT_FALSE(folder.Rename("good", name));
        EXPECT_TRUE(folder.PathOf(name).empty());
        // The refusal must be logged, since most callers get nothing more than false.
        EXPECT_TRUE(log.ContainsSubstring("refused file name"));
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().front().level, LogLevel::Warning);
    }
    // Nothing was written anywhere, and the one good file is untouched.
    EXPECT_EQ(temp.Entries(), (std::vector<std::string>{"data", "data/good"}));
    EXPECT_EQ(folder.ReadAll("good"), "kept");
}

TEST_F(DataFolderTest, AcceptsOrdinaryNames) {
    // A leading dot, a space and bytes outside ASCII are all allowed; the last but one is 'résumé'
    // in UTF-8.
    for (const std::string name : {"settings.json", ".hidden", "save 2.xml", "r\xc3\xa9sum\xc3\xa9", "a.b.c"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DataFolder::IsValidName(name));
        EXPECT_TRUE(folder.Write(name, name));
        EXPECT_EQ(test::ReadFile(temp.Sub("data/" + name)), name);
        EXPECT_EQ(folder.PathOf(name), temp.Sub("data/" + name));
    }
}

TEST_F(DataFolderTest, CreatesTheRootWithItsParents) {
    DataFolder deep(temp.Sub("a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Sub("a/b/c")));
    EXPECT_TRUE(deep.WriteDurable("f", "x"));
}

TEST_F(DataFolderTest, RoundTripsBinaryData) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += char(i);
    std::string large;
    // 7919 is odd, so the low byte goes through all 256 values before it repeats. The size is
    // there to need more than one small buffer.
    for (int i = 0; i < 200000; ++i) large += char((i * 7919) & 0xff);
    // The short string holds zero bytes, a line end and 0x1a, which a text mode or C string
    // functions could change or cut short.
    for (const std::string& bytes : {std::string(), allBytes, large, std::string("\0\0\r\n\x1a", 5)}) {
        EXPECT_TRUE(folder.Write("plain", bytes));
        EXPECT_EQ(folder.ReadAll("plain"), bytes);
        EXPECT_TRUE(folder.WriteDurable("durable", bytes));
        EXPECT_EQ(folder.ReadAll("durable"), bytes);
    }
}

TEST_F(DataFolderTest, WriteTruncatesALongerFile) {
    ASSERT_TRUE(folder.Write("f", "a much longer old content"));
    ASSERT_TRUE(folder.Write("f", "new"));
    EXPECT_EQ(folder.ReadAll("f"), "new");
}

// A missing file is a normal case, for example on a first start, so it must not put a warning in
// the log.
TEST_F(DataFolderTest, MissingFileReadsAsNothingQuietly) {
    MemoryLogSink log;
    EXPECT_FALSE(folder.Exists("nothing"));
    EXPECT_FALSE(folder.ReadAll("nothing").has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderTest, WriteDurableReplacesTheFileInsteadOfRewritingIt) {
    ASSERT_TRUE(folder.Write("save", "old contents"));
    // A reader holding the old file keeps seeing it whole: the new bytes went to a new file.
    int oldFile = ::open(folder.PathOf("save").c_str(), O_RDONLY);
    ASSERT_GE(oldFile, 0);
    ASSERT_TRUE(folder.WriteDurable("save", "new"));
    char buffer[64] = {};
    ssize_t got = ::pread(oldFile, buffer, sizeof buffer, 0);
    ::close(oldFile);
    // pread returns -1 on failure, which would become a huge size; taking at least 0 turns it into
    // an empty string, and the check fails cleanly.
    EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(got, 0))), "old contents");
    EXPECT_EQ(folder.ReadAll("save"), "new");
    EXPECT_EQ(temp.Entries(), (std::vector<std::string>{"data", "data/save"}));  // no temporary left
    struct stat info {};
    ASSERT_EQ(::stat(folder.PathOf("save").c_str(), &info), 0);
    // A file from mkstemp has mode 0600. Replacing the file must not leave the save with such
    // narrower rights than an ordinary one.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Here the last step fails, after the new bytes have been written, so the temporary file must be
// removed on this path too.
TEST_F(DataFolderTest, FailedWriteDurableLeavesNoTemporaryFile) {
    std::filesystem::create_directory(temp.Sub("data/taken"));  // a folder cannot be replaced by a file
    MemoryLogSink log;
    EXPECT_FALSE(folder.WriteDurable("taken", "bytes"));
    EXPECT_TRUE(log.ContainsSubstring("cannot replace"));
    EXPECT_EQ(temp.Entries(), (std::vector<std::string>{"data", "data/taken"}));
}

TEST_F(DataFolderTest, CopyOverwritesTheTarget) {
    ASSERT_TRUE(folder.Write("from", "A"));
    ASSERT_TRUE(folder.Write("to", "a longer old target"));
    EXPECT_TRUE(folder.Copy("from", "to"));
    EXPECT_EQ(folder.ReadAll("to"), "A");
    EXPECT_EQ(folder.ReadAll("from"), "A");
    EXPECT_TRUE(folder.Copy("from", "fresh"));
    EXPECT_EQ(folder.ReadAll("fresh"), "A");
}

// The source has to be opened before the target is emptied, or a failed copy would destroy the
// file it was meant to replace.
TEST_F(DataFolderTest, CopyOfAMissingFileFailsAndKeepsTheTarget) {
    ASSERT_TRUE(folder.Write("to", "kept"));
    EXPECT_FALSE(folder.Copy("missing", "to"));
    EXPECT_EQ(folder.ReadAll("to"), "kept");
}

// Delete promises that the file is gone afterwards, so a missing file counts as success. Only the
// refused names above and real failures give false.
TEST_F(DataFolderTest, DeleteRemovesAndAMissingFileIsFine) {
    ASSERT_TRUE(folder.Write("f", "x"));
    EXPECT_TRUE(folder.Delete("f"));
    EXPECT_FALSE(folder.Exists("f"));
    EXPECT_TRUE(folder.Delete("f"));
    EXPECT_TRUE(folder.Delete("never-there"));
}

TEST_F(DataFolderTest, RenameReplacesTheTarget) {
    ASSERT_TRUE(folder.Write("a", "new"));
    ASSERT_TRUE(folder.Write("b", "old"));
    EXPECT_TRUE(folder.Rename("a", "b"));
    EXPECT_FALSE(folder.Exists("a"));
    EXPECT_EQ(folder.ReadAll("b"), "new");
    // Unlike Delete, Rename fails without its source, because there is nothing to put under the
    // new name.
    EXPECT_FALSE(folder.Rename("a", "c"));  // the source is gone now
}

// The files are written in the order b, a to show the sorting. The folder and the leftover
// temporary are on disk but must not be listed, or a caller could take a half-written file for a
// save.
TEST_F(DataFolderTest, ListsRegularFilesOnlySorted) {
    ASSERT_TRUE(folder.Write("b", ""));
    ASSERT_TRUE(folder.Write("a", ""));
    std::filesystem::create_directory(temp.Sub("data/sub"));
    test::WriteFile(temp.Sub("data/.brv-tmp-a-123456"), "left by a crash");
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"a", "b"}));
}

TEST(DataFolderDefaultRoot, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/brevarion"},
        {"relative/xdg", "/home/knight/.local/share/brevarion"},  // relative values are ignored
        {"", "/home/knight/.local/share/brevarion"},
        {nullptr, "/home/knight/.local/share/brevarion"},
    };
    // Copies the value into a string, since the pointer from getenv may become invalid with the
    // next setenv. An unset variable stays distinct from an empty one.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // The environment belongs to the whole process, so the old values are kept and put back for
    // the tests that run later.
    const auto savedXdg = saved("XDG_DATA_HOME"), savedHome = saved("HOME");
    ::setenv("HOME", "/home/knight", 1);
    for (const Case& c : cases) {
        // A null pointer cannot be made into a string, so the unset case gets a label of its own.
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataFolder::DefaultRoot(), c.expected);
    }
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        // A variable that was unset must be removed again, as setting it to an empty string would
        // not be the same.
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
}  // namespace brv
