#pragma once
// The mid-run save: a snapshot of the run (the whole path with what lies on it, and the knight)
// written when the game is left during a run, and rebuilt, deleted and shown paused at the next
// start. One component on the game master's object.
//
// The file is plain XML, written beside the progress file through a temporary and a rename,
// so it is either the whole snapshot or none. Reading checks the whole document (names against
// the template registry, ids, enumerations, sizes) before anything of the world is touched;
// a snapshot that fails is deleted with a log line saying why, and the game starts normally.
#include "dungeon/PathStorage.h"
#include "engine/scene/Component.h"
#include "knight/CharacterStorage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brv {

class ProgressFiles;

// Where the game's own random stream stood, so a resumed run draws what the run left would.
struct GeneratorStorage {
    static constexpr std::string_view RecordName = "GeneratorStorage";
    int64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("s0", s.s0);
        v("s1", s.s1);
        v("s2", s.s2);
        v("s3", s.s3);
    }
};

// The game clock of the run: a resumed run's timers and fixed steps go on from it.
struct ClockStorage {
    static constexpr std::string_view RecordName = "ClockStorage";
    double gameTime = 0.0;
    float fixedAccumulator = 0.0f;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("gameTime", s.gameTime);
        v("fixedAccumulator", s.fixedAccumulator);
    }
};

struct SaveGameStorage {
    static constexpr std::string_view RecordName = "SaveGameStorage";
    PathMasterStorage pms;
    CharacterStorage cs;
    GeneratorStorage random;
    ClockStorage clock;
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        v("pms", s.pms);
        v("cs", s.cs);
        v("random", s.random);
        v("clock", s.clock);
    }
};

// The names a snapshot may use: those the template registry knows.
struct SnapshotNames {
    std::function<bool(const std::string&)> visualization;
    std::function<bool(const std::string&)> trail;
    std::function<bool(const std::string&)> loot;  // loot templates of trails
    int32_t sequences = 0;                        // authored path sequences
};

class SaveGameState : public Component {
public:
    static inline SaveGameState* SharedInstance = nullptr;
    static constexpr const char* FileName = "savegame.txt";
    // Larger than any run's snapshot by far; a bigger file is not ours.
    static constexpr size_t MaxFileBytes = 16u << 20;
    static constexpr size_t MaxElements = 200000;
    static constexpr int MaxDepth = 16;
    static constexpr size_t MaxTiles = 512;
    static constexpr int32_t MaxTileID = 1 << 30;

    static inline std::string saveFilePath;  // for log lines; recomputed before each use
    bool EnableSaveState = true;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Tests hand in files of their own; the game uses its data folder.
    void UseFiles(ProgressFiles* files);

    static bool SaveGameStateExists();
    // Writes a snapshot of the run; false (logged) when nothing was written.
    static bool SaveGame();
    // The whole file's bytes: the document in its writer's buffer.
    static std::string SerializeToStream();
    // Checks the whole document, then restores the run from it. False, with the reason, and
    // the world untouched when the document is refused.
    static bool DeserializeFromStream(std::string_view bytes, std::string* why);
    // Loads, restores, deletes the file and pauses. False when there was nothing to resume.
    bool LoadGame();
    static void ClearSaveGame();

    // The snapshot of the run as it is now, and its bytes; and the reverse, checked.
    static SaveGameStorage Capture();
    static std::string Encode(const SaveGameStorage& storage);
    static std::optional<SaveGameStorage> Decode(std::string_view bytes, const SnapshotNames& names, std::string* why);
    // Checks what the reader cannot: names, ids, links, enumeration ranges, sizes.
    static bool Check(const SaveGameStorage& storage, const SnapshotNames& names, std::string* why);
    // The names known to the running game's templates.
    static SnapshotNames GameNames();

private:
    static ProgressFiles* Files();
    void Restore(const SaveGameStorage& storage);
    ProgressFiles* files = nullptr;
    std::unique_ptr<ProgressFiles> ownFiles;
};

}  // namespace brv
