/*
 * Stores and reads whole files by bare name in one flat root folder through POSIX calls. A file
 * operation first has its name checked by CheckName, then gets its path from PathOf, and reports
 * failure by return value and log instead of throwing. Write overwrites in place, while
 * WriteDurable, which Copy also goes through, builds a temporary file and renames it over the
 * target. Lock belongs before the first write, because taking it also clears temporaries, which
 * must not happen while another copy is in the middle of a WriteDurable. The change counter is
 * shared by all DataFolder objects.
 */
#include "engine/io/DataFolder.h"

#include "core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {
namespace {

// Temporary files of WriteDurable start with this; List() hides leftovers of a crash.
constexpr std::string_view tempPrefix = ".brv-tmp-";

// Names come from outside; show them with control bytes escaped so a log line stays one line.
std::string Printable(std::string_view text) {
    std::string out;
    // The bytes must be unsigned: as a signed char, 0xc3 would be negative, pass the test below
    // 0x20 and index outside the digits. Bytes from 0x80 up go through as they are, so UTF-8 names
    // stay readable, while a newline becomes \x0a.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Reads errno, so it has to run before any other call that may overwrite it.
std::string Reason() { return std::strerror(errno); }

// One of WriteDurable's temporaries: the prefix, a valid target name, '-' and mkostemp's six.
bool IsTemporaryName(std::string_view name) {
    // Seven is the '-' plus six random characters. For the target "a" the name is 9 + 1 + 7 = 17
    // characters long: the '-' sits at index 10, and the middle part handed to IsValidName is "a".
    // A name of 16 or fewer has no room for a target.
    constexpr size_t suffix = 7;
    if (!name.starts_with(tempPrefix) || name.size() <= tempPrefix.size() + suffix) return false;
    if (name[name.size() - suffix] != '-') return false;
    return DataFolder::IsValidName(name.substr(tempPrefix.size(), name.size() - tempPrefix.size() - suffix));
}

// Logs the failure and hands the same text to the caller when it asked for it.
void Fail(std::string* error, const std::string& text) {
    Log::Warning("DataFolder: " + text);
    if (error) *error = text;
}

// write may accept fewer bytes than asked, so this goes on from where it stopped and retries when
// a signal interrupts. Empty input succeeds without a call. On false, errno is still that of the
// failed write, ready for Reason.
bool WriteFully(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

}  // namespace

// Trailing slashes go, so "/data//" becomes "/data", but a lone "/" stays; PathOf relies on this
// when it adds its separator.
DataFolder::DataFolder(std::string rootPath) : root(std::move(rootPath)) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) Log::Error("DataFolder: cannot create \"" + Printable(root) + "\": " + error.message());
}

DataFolder::~DataFolder() {
    // Closing the descriptor is what releases the flock. The lock file itself stays in the folder.
    if (lockFd >= 0) ::close(lockFd);
}

DataFolder::LockState DataFolder::Lock() {
    // Busy and Unavailable stick as well: this object does not try again after a failure.
    if (lockState != LockState::NotTaken) return lockState;
    const std::string path = PathOf(lockName);
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock beyond this object's life.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock file made by someone else may only be readable; flock works on that too.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("DataFolder: cannot make the lock file \"" + Printable(path) + "\": " + Reason());
        return lockState = LockState::Unavailable;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is judged here, before logging and close can change it.
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) Log::Warning("DataFolder: cannot lock \"" + Printable(path) + "\": " + Reason());
        ::close(fd);
        return lockState = busy ? LockState::Busy : LockState::Unavailable;
    }
    lockFd = fd;
    lockState = LockState::Held;
    // Runs only with the lock held; otherwise it could delete the temporary of a WriteDurable
    // still under way in another process.
    RemoveLeftoverTemporaries();
    return lockState;
}

int DataFolder::RemoveLeftoverTemporaries() {
    DIR* folder = ::opendir(root.c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        struct stat info {};
        // The entry itself is examined, not what it points to, so a symbolic link or folder with a
        // matching name is left alone.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) {
            ++removed;
            Log::Info("DataFolder: removed the leftover temporary file \"" + Printable(PathOf(entry->d_name)) + "\"");
        }
    }
    ::closedir(folder);
    return removed;
}

std::string DataFolder::DefaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG convention asks, and the home folder is used
    // instead.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brevarion";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
        // Copied at once, because getpwuid returns storage that a later call may overwrite.
        home = user->pw_dir;
    }
    if (home.empty()) {
        Log::Warning("DataFolder: no home folder, keeping data in the current folder");
        // This path is relative, so it depends on the working directory at the time of each
        // operation.
        return "brevarion-data";
    }
    return home + "/.local/share/brevarion";
}

bool DataFolder::IsValidName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Refuses two dots anywhere, so "a..b" is turned down along with "..". Names of temporaries
    // and the lock file do pass, which PathOf needs to build their paths.
    if (name.find("..") != std::string_view::npos) return false;
    // The explicit length 3 keeps the NUL in the set; without it the literal would end before that
    // character.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool DataFolder::CheckName(std::string_view name, const char* operation) const {
    if (IsValidName(name)) return true;
    Log::Warning(std::string("DataFolder: refused file name \"") + Printable(name) + "\" for " + operation);
    return false;
}

std::string DataFolder::PathOf(std::string_view name) const {
    if (!IsValidName(name)) return {};
    std::string path = root;
    if (path != "/") path += '/';
    path += name;
    return path;
}

bool DataFolder::SyncFolder() const {
    // A new or renamed entry lives in the directory, so the directory itself is opened and synced;
    // syncing the file does not cover it.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool DataFolder::Exists(std::string_view name) const {
    if (!CheckName(name, "Exists")) return false;
    struct stat info {};
    // stat follows links, so a link to a regular file counts as existing, while a folder does not.
    return ::stat(PathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> DataFolder::ReadAll(std::string_view name, std::string* whyNot) const {
    // Cleared first so that an empty reason together with nullopt can mean "no such file".
    if (whyNot) whyNot->clear();
    if (!CheckName(name, "ReadAll")) {
        if (whyNot) *whyNot = "refused file name \"" + Printable(name) + "\"";
        return std::nullopt;
    }
    const std::string path = PathOf(name);
    // O_NONBLOCK so a stray pipe of that name cannot stall us; fstat below turns it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer, not a problem worth a log line.
        if (errno != ENOENT) Fail(whyNot, "cannot open \"" + Printable(path) + "\": " + Reason());
        return std::nullopt;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the file tested is the one that is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(whyNot, "\"" + Printable(path) + "\" is not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
    // that grew meanwhile is still taken up to its end.
    bytes.reserve(size_t(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(whyNot, "cannot read \"" + Printable(path) + "\": " + Reason());
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, size_t(got));
    }
    ::close(fd);
    return bytes;
}

// Meant for comparing two readings, not for counting writes: a Copy that reaches WriteDurable adds
// 2, and a refused name still adds 1.
uint64_t DataFolder::changes = 0;

bool DataFolder::Write(std::string_view name, std::string_view bytes, std::string* error) {
    ++changes;
    if (!CheckName(name, "Write")) {
        if (error) *error = "refused file name \"" + Printable(name) + "\"";
        return false;
    }
    const std::string path = PathOf(name);
    // O_NOFOLLOW: a planted link must not redirect the write out of the folder.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(error, "cannot create \"" + Printable(path) + "\": " + Reason());
        return false;
    }
    bool ok = WriteFully(fd, bytes);
    if (!ok) Fail(error, "cannot write \"" + Printable(path) + "\": " + Reason());
    // close can report a write error that was delayed until then. It is reported only when the
    // writing succeeded, so the first reason is not overwritten.
    if (::close(fd) != 0 && ok) {
        Fail(error, "cannot finish \"" + Printable(path) + "\": " + Reason());
        ok = false;
    }
    return ok;
}

bool DataFolder::WriteDurable(std::string_view name, std::string_view bytes, std::string* error) {
    ++changes;
    if (!CheckName(name, "WriteDurable")) {
        if (error) *error = "refused file name \"" + Printable(name) + "\"";
        return false;
    }
    const std::string path = PathOf(name);
    // The temporary sits in the same folder because rename is atomic only within one file system.
    // mkostemp fills in the six X's in place, hence the non-const string. IsTemporaryName must
    // match this pattern.
    std::string temp = PathOf(std::string(tempPrefix) + std::string(name) + "-XXXXXX");
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot create a temporary file for \"" + Printable(path) + "\": " + Reason());
        return false;
    }
    const char* failed = nullptr;
    // mkostemp creates the file with mode 0600, so it is widened to the mode Write uses. The chain
    // stops at the first failure, and the sync comes before the rename so that the target's name
    // never leads to bytes not yet flushed.
    if (::fchmod(fd, 0644) != 0) failed = "set permissions of";
    else if (!WriteFully(fd, bytes)) failed = "write";
    else if (::fsync(fd) != 0) failed = "sync";
    // Saved before close, which may change errno.
    std::string reason = failed ? Reason() : std::string();
    if (::close(fd) != 0 && !failed) {
        failed = "finish";
        reason = Reason();
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "replace";
        reason = Reason();
    }
    if (failed) {
        ::unlink(temp.c_str());
        Fail(error, std::string("cannot ") + failed + " \"" + Printable(path) + "\": " + reason);
        return false;
    }
    // Without this the rename itself may be lost on power failure.
    if (!SyncFolder()) Log::Warning("DataFolder: cannot sync \"" + Printable(root) + "\": " + Reason());
    // A failed folder sync gives a warning but still counts as success, since the target already
    // holds the new bytes.
    return true;
}

bool DataFolder::Copy(std::string_view from, std::string_view to) {
    ++changes;
    if (!CheckName(from, "Copy") || !CheckName(to, "Copy")) return false;
    // The source is read completely before the target is touched, so copying a file onto itself
    // just rewrites the same bytes.
    std::optional<std::string> bytes = ReadAll(from);
    if (!bytes) {
        Log::Warning("DataFolder: cannot copy missing or unreadable \"" + Printable(PathOf(from)) + "\"");
        return false;
    }
    return WriteDurable(to, *bytes);
}

bool DataFolder::Delete(std::string_view name) {
    ++changes;
    if (!CheckName(name, "Delete")) return false;
    const std::string path = PathOf(name);
    // unlink removes a link itself, not the file it points to.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Warning("DataFolder: cannot delete \"" + Printable(path) + "\": " + Reason());
    return false;
}

bool DataFolder::Rename(std::string_view from, std::string_view to, std::string* error) {
    ++changes;
    if (!CheckName(from, "Rename") || !CheckName(to, "Rename")) {
        if (error) *error = "refused file name";
        return false;
    }
    const std::string fromPath = PathOf(from), toPath = PathOf(to);
    if (::rename(fromPath.c_str(), toPath.c_str()) != 0) {
        Fail(error, "cannot rename \"" + Printable(fromPath) + "\" to \"" + Printable(toPath) + "\": " + Reason());
        return false;
    }
    // The result is ignored: the rename has already taken effect, and only its survival of a power
    // failure depends on this.
    SyncFolder();
    return true;
}

std::vector<std::string> DataFolder::List() const {
    std::vector<std::string> names;
    DIR* folder = ::opendir(root.c_str());
    if (!folder) {
        Log::Warning("DataFolder: cannot list \"" + Printable(root) + "\": " + Reason());
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view name = entry->d_name;
        // IsValidName also drops the "." and ".." entries that readdir returns.
        if (!IsValidName(name) || name.starts_with(tempPrefix) || name == lockName) continue;
        struct stat info {};
        // Links are followed here, which agrees with Exists.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(name);
    }
    ::closedir(folder);
    // readdir gives no particular order. The sort goes by byte value, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace brv
