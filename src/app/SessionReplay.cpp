/*
 * Gathers the saved files a recording starts from, writes recordings to their targets, and unpacks
 * a replay into a temporary data folder. SessionFiles supplies the list that ReplayDataCopy::Make
 * later writes back out, and the copy's destructor deletes that folder. Make and CopyOwner must
 * agree on the folder's name format: one builds it, the other parses it, and
 * RemoveStaleReplayCopies relies on the pid in it to tell leftovers from folders still in use.
 */
#include "app/SessionReplay.h"

#include "core/Random.h"
#include "engine/io/DataFolder.h"
#include "progression/ProgressManager.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {
namespace {
namespace fs = std::filesystem;

constexpr size_t kLargestFile = 1 << 20;

constexpr std::string_view kCopyPrefix = "brevarion-replay-";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The pid in "brevarion-replay-<pid>-XXXXXX" (mkdtemp's six letters and digits); 0 when the
// name is not one of ours.
pid_t CopyOwner(std::string_view name) {
    if (name.substr(0, kCopyPrefix.size()) != kCopyPrefix) return 0;
    name.remove_prefix(kCopyPrefix.size());
    const size_t dash = name.find('-');
    // Nine digits at most keep the sum far inside int64_t, and dash + 7 means the dash and exactly
    // six characters after it: "4242-aB3xYz" has its dash at 4 and a size of 11.
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 7) return 0;
    int64_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : name.substr(dash + 1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    // A pid of 0 in the name also gives 0, which the caller skips; kill would take 0 as the
    // caller's whole process group.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

// Regular files only: a link in the player's cache is not followed into the copy.
void CopyCachedClips(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // symlink_status looks at the cache folder itself, so a link in its place is skipped just like
    // a missing folder.
    if (!fs::is_directory(fs::symlink_status(from, ec))) return;
    fs::create_directory(to, ec);
    if (ec) return;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors on one clip stay out of `ec`, which would end the loop: a clip that cannot be
        // copied is left out and the others still go over.
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            fs::copy_file(it->path(), to / it->path().filename(), ignored);
    }
}
}  // namespace

int RemoveStaleReplayCopies() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return 0;
    int removed = 0;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const pid_t owner = CopyOwner(path.filename().string());
        if (owner == 0) continue;
        struct stat info {};
        // lstat judges the entry itself and not a link's target; only a real directory of this
        // user goes on to the pid test.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) continue;
        // Alive (or another user's process under the same number): leave it.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::remove_all(path, ignored) > 0) ++removed;
    }
    return removed;
}

std::vector<ReplayFile> SessionFiles(DataFolder& folder) {
    std::vector<ReplayFile> files;
    for (const std::string& name : folder.List()) {
        // The placeholder only reserves disk space; its bytes never reach the game.
        if (name == ProgressManager::placeholderName || EndsWith(name, ".replay") || EndsWith(name, ".part")) continue;
        std::optional<std::string> bytes = folder.ReadAll(name);
        // Unreadable files are passed over without an error; one of exactly 1048576 bytes is still
        // taken.
        if (!bytes || bytes->size() > kLargestFile) continue;
        files.push_back({name, std::move(*bytes)});
    }
    return files;
}

void SessionRecording::AfterFrame(int64_t frame, RunWatch::Change change) {
    // The random state goes in with the mark, so that playback can compare its own state at the
    // same point. Marking comes before saving, so a change with both flags set writes the new mark
    // too.
    if (change.began) recorder.MarkRun(frame, GameRandom().GetState());
    if (change.ended) {
        std::string ignored;
        Save(&ignored);
    }
}

// Tries every target even after one has failed, so `error` ends up with the last failure. Until a
// run is marked the folder is not written, which leaves the replay of an earlier session in place.
bool SessionRecording::Save(std::string* error) {
    bool ok = true;
    for (const std::string& path : paths) {
        std::string why;
        if (!recorder.Session().Save(path, &why)) {
            ok = false;
            if (error) *error = why;
        }
    }
    if (folder && recorder.RunsMarked() > 0 && !folder->WriteDurable(folderName, recorder.Session().ToText())) {
        ok = false;
        if (error) *error = "cannot write the replay " + folder->PathOf(folderName);
    }
    return ok;
}

std::unique_ptr<ReplayDataCopy> ReplayDataCopy::Make(const Replay& replay, const std::string& playerData,
                                                     std::string* error) {
    const fs::path temp = fs::temp_directory_path();
    std::string pattern = (temp / (std::string(kCopyPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so from here on `pattern` is the real path.
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a folder for the replay's data under " + temp.string();
        return nullptr;
    }
    // Owned before any file is written: the early return below then deletes the half-filled
    // folder.
    std::unique_ptr<ReplayDataCopy> copy(new ReplayDataCopy(pattern));
    DataFolder folder(pattern);
    for (const ReplayFile& file : replay.files) {
        if (!folder.Write(file.name, file.bytes)) {
            if (error) *error = "cannot write the replay's data file " + folder.PathOf(file.name);
            return nullptr;
        }
    }
    if (!playerData.empty()) CopyCachedClips(fs::path(playerData) / kSoundCacheFolder, copy->SoundCache());
    return copy;
}

ReplayDataCopy::~ReplayDataCopy() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace brv
