#include "app/SessionReplay.h"

#include "core/Random.h"
#include "engine/io/DataFolder.h"
#include "progression/ProgressManager.h"

#include <cstdlib>
#include <filesystem>

namespace brv {
namespace {
constexpr size_t kLargestFile = 1 << 20;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
}  // namespace

std::vector<ReplayFile> SessionFiles(DataFolder& folder) {
    std::vector<ReplayFile> files;
    for (const std::string& name : folder.List()) {
        // The placeholder only reserves disk space; its bytes never reach the game.
        if (name == ProgressManager::placeholderName || EndsWith(name, ".replay") || EndsWith(name, ".part")) continue;
        std::optional<std::string> bytes = folder.ReadAll(name);
        if (!bytes || bytes->size() > kLargestFile) continue;
        files.push_back({name, std::move(*bytes)});
    }
    return files;
}

void SessionRecording::AfterFrame(int64_t frame, RunWatch::Change change) {
    if (change.began) recorder.MarkRun(frame, GameRandom().GetState());
    if (change.ended) {
        std::string ignored;
        Save(&ignored);
    }
}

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

std::unique_ptr<ReplayDataCopy> ReplayDataCopy::Make(const Replay& replay, std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevarion-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a folder for the replay's data under " +
                            std::filesystem::temp_directory_path().string();
        return nullptr;
    }
    std::unique_ptr<ReplayDataCopy> copy(new ReplayDataCopy(pattern));
    DataFolder folder(pattern);
    for (const ReplayFile& file : replay.files) {
        if (!folder.Write(file.name, file.bytes)) {
            if (error) *error = "cannot write the replay's data file " + folder.PathOf(file.name);
            return nullptr;
        }
    }
    return copy;
}

ReplayDataCopy::~ReplayDataCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace brv
