#pragma once
// The executable's side of replays: which saved files shape a session, where a recording is
// written (and when), and the data folder a replay plays on: a copy of the files it recorded,
// so that watching a replay never changes the player's records.
#include "app/RunWatch.h"
#include "engine/input/ReplayRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace brv {

class DataFolder;

// The desktop game's replay of its latest session, in the data folder.
inline constexpr const char* kLastRunReplay = "last-run.replay";

// The files of the data folder's top level a session starts from: the progress record, its
// side file and the settings. The save placeholder, replays and anything over 1 MB are left out.
std::vector<ReplayFile> SessionFiles(DataFolder& folder);

class SessionRecording {
public:
    explicit SessionRecording(Replay start) : recorder(std::move(start)) {}

    ReplayRecorder& Recorder() { return recorder; }
    // Writes to this file (any path).
    void WriteTo(std::string path) { paths.push_back(std::move(path)); }
    // Writes durably into the folder, once the session has had a run.
    void KeepIn(DataFolder* folder, std::string name) {
        this->folder = folder;
        folderName = std::move(name);
    }

    // After each frame: marks a run that began and writes the replay when one ended.
    void AfterFrame(int64_t frame, RunWatch::Change change);
    // Writes the session so far; false with `error` when a file could not be written.
    bool Save(std::string* error);

private:
    ReplayRecorder recorder;
    std::vector<std::string> paths;
    DataFolder* folder = nullptr;
    std::string folderName;
};

// A fresh folder under the system temp folder holding a replay's files; removed with
// everything in it when this goes. Its name carries the pid of the game that made it
// ("brevarion-replay-<pid>-XXXXXX"), so a folder left by a killed game is known as such.
class ReplayDataCopy {
public:
    // `playerData` is the player's data folder (may be empty): its rendered sound cache is
    // copied in, so that the replay reads it but writes only into its own copy.
    static std::unique_ptr<ReplayDataCopy> Make(const Replay& replay, const std::string& playerData,
                                                std::string* error);
    ~ReplayDataCopy();
    ReplayDataCopy(const ReplayDataCopy&) = delete;
    ReplayDataCopy& operator=(const ReplayDataCopy&) = delete;

    const std::string& Path() const { return path; }
    std::string SoundCache() const { return path + "/" + kSoundCacheFolder; }

    static constexpr const char* kSoundCacheFolder = "sound-cache";

private:
    explicit ReplayDataCopy(std::string path) : path(std::move(path)) {}
    std::string path;
};

// Removes the replay folders in the system temp folder that this user's games made and whose
// game is gone (killed before it could clean up). Returns how many.
int RemoveStaleReplayCopies();

}  // namespace brv
