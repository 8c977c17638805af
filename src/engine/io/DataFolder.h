#pragma once
// The game's own folder for saved data. Every operation takes a bare file name inside the
// root; anything that could point elsewhere ("..", separators, absolute paths, NUL, empty)
// is refused, so text from outside can never choose where we write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class DataFolder {
public:
    // The advisory lock that tells two copies of the game on one folder apart.
    static constexpr std::string_view lockName = "brevarion.lock";
    enum class LockState { NotTaken, Held, Busy, Unavailable };

    // Creates the root (with its parents) when missing; failure is logged and every
    // later operation then fails on its own.
    explicit DataFolder(std::string root);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& Root() const { return root; }

    // $XDG_DATA_HOME/brevarion when that is set and absolute, else $HOME/.local/share/brevarion.
    static std::string DefaultRoot();
    // A plain file name we are willing to use; no logging.
    static bool IsValidName(std::string_view name);

    // Takes an exclusive advisory lock (flock on lockName in the root), held while this
    // object lives; asking again answers the first outcome. Busy: another process (or another
    // DataFolder object) holds it. Unavailable: no lock file could be made (a read-only folder).
    // Once held, the temporaries that an earlier copy left behind when it died are removed.
    LockState Lock();
    // Removes WriteDurable's temporaries left by a crash (only those names); how many went.
    // Only safe while no other copy of the game writes here: Lock() calls it when it gets the lock.
    int RemoveLeftoverTemporaries();

    // A regular file of that name exists.
    bool Exists(std::string_view name) const;
    // The whole file, byte for byte; nullopt when missing, unreadable or the name is refused.
    // `whyNot` tells "cannot open" (there, but no permission, busy, an I/O error, not a regular
    // file) from "missing": it gets the reason, or stays empty when there is no such file.
    std::optional<std::string> ReadAll(std::string_view name, std::string* whyNot = nullptr) const;
    // Creates or truncates. Not crash-safe: use WriteDurable for anything that must survive.
    // On failure `error` (when given) gets the reason, as do the operations below.
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr);
    // Writes a temporary file beside the target, syncs it, renames it over the target and
    // syncs the folder: after a crash the target holds either the old or the new bytes.
    bool WriteDurable(std::string_view name, std::string_view bytes, std::string* error = nullptr);
    // Replaces `to` with a copy of `from` (durably, the same way as WriteDurable).
    bool Copy(std::string_view from, std::string_view to);
    // True when the file is gone afterwards, including when it never existed.
    bool Delete(std::string_view name);
    // Atomically replaces `to` with `from`.
    bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr);
    // Full path for messages; empty for a refused name.
    std::string PathOf(std::string_view name) const;
    // Counts the calls that change any data folder's files (made or not), so a storage that
    // must be told (the browser's) knows when to copy them out.
    static uint64_t Changes() { return changes; }
    // Names of the regular files in the root, sorted; leftover temporary files and the lock
    // file are skipped.
    std::vector<std::string> List() const;

private:
    bool CheckName(std::string_view name, const char* operation) const;
    bool SyncFolder() const;
    static uint64_t changes;

    std::string root;
    LockState lockState = LockState::NotTaken;
    int lockFd = -1;
};

}  // namespace brv
