// Costs of keeping the player's progress: the file's encoding on its own, and a whole save
// (durable side file, read-back, rename, placeholder) and load on a real folder, for a record
// with every list filled.
#include "core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressManager.h"
#include "progression/RecordXml.h"
#include "progression/Warble.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace brv {
namespace {

// Measures progress keeping at three depths: the XML text alone, the complete encoded file in
// memory, and saving and loading through ProgressManager. FullRecord gives them all the same
// contents, so their times and byte counters can be compared. The disk benchmarks stack a data
// folder, its progress files and the manager on a temporary folder, and call StartUp before
// putting the record in.
Progress FullRecord() {
    Progress p;
    p.HighScore = 987654;
    p.LifetimeScore = 2000000000;
    p.CurrentLoot = 31337;
    // Every third entry is flagged, 14 of the 42; the third, for example, is A-3, true, 33.
    for (int i = 1; i <= 42; ++i) p.AchievementProgresses.push_back({"A-" + std::to_string(i), i % 3 == 0, i * 11});
    for (int i = 0; i < 12; ++i) p.Collectibles.push_back(CollectibleType(i));
    for (int i = 1; i <= 5; ++i) p.UpgradeLevels.push_back({i + 1, UpgradeType(i)});
    // Quantities run 0, 2, 4 up to 14, so the list also holds an entry with nothing in stock.
    for (int i = 0; i < 8; ++i) p.PotionQuantities.push_back({i * 2, PotionTypes(i)});
    for (int i = 0; i < 5; ++i) p.UnlockedSkins.push_back(SkinTypes(i));
    p.SoundVolume = 0.1f;
    p.MusicVolume = 0.35f;
    p.LastRunDate = DateTime::FromUnix(1714580000, 120);
    p.UnlockedTrinkets.assign(7, true);
    // One flag for each of the seven trinkets unlocked above, with the first and fourth set.
    p.EquippedTrinkets = {true, false, false, true, false, false, false};
    return p;
}

// A data folder under the system temp folder, removed afterwards.
struct BenchFolder {
    BenchFolder() {
        // mkdtemp writes the folder's unique name over the X characters, so the string must be
        // writable and keep those six at its end.
        std::string pattern = (std::filesystem::temp_directory_path() / "brv-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        // The overload taking an error code reports failure through it instead of throwing, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_ProgressWriteXml(benchmark::State& state) {
    const Progress record = FullRecord();
    size_t length = 0;
    for (auto _ : state) {
        std::string xml = recordxml::WriteRecord(record);
        length = xml.size();
        benchmark::DoNotOptimize(xml);
    }
    state.counters["xml_bytes"] = double(length);
}
BENCHMARK(BM_ProgressWriteXml)->Unit(benchmark::kMicrosecond);

void BM_ProgressReadXml(benchmark::State& state) {
    // Encoding and padding happen before the loop; only reading is timed, and payload_bytes
    // includes any padding.
    const std::string payload = recordxml::PadToBufferCapacity(recordxml::WriteRecord(FullRecord()));
    for (auto _ : state) benchmark::DoNotOptimize(progressfile::ReadPayload(payload, nullptr));
    state.counters["payload_bytes"] = double(payload.size());
}
BENCHMARK(BM_ProgressReadXml)->Unit(benchmark::kMicrosecond);

void BM_ProgressEncode(benchmark::State& state) {
    const Progress record = FullRecord();
    size_t size = 0;
    for (auto _ : state) {
        progressfile::Encoded encoded = progressfile::Encode(record);
        size = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_ProgressEncode)->Unit(benchmark::kMicrosecond);

void BM_ProgressDecode(benchmark::State& state) {
    const std::string file = progressfile::Encode(FullRecord()).bytes;
    for (auto _ : state) benchmark::DoNotOptimize(progressfile::Decode(file));
}
BENCHMARK(BM_ProgressDecode)->Unit(benchmark::kMicrosecond);

void BM_ProgressSaveToDisk(benchmark::State& state) {
    // Keeps the cost of writing log lines to the terminal out of the measurement; switched back on
    // after the loop.
    Log::SetStderrEnabled(false);
    // Declared before everything that uses the folder, so it is destroyed last and removes the
    // folder when the manager and its files are gone.
    BenchFolder temp;
    DataFolder folder(temp.path);
    FolderProgressFiles files(folder);
    SettingsStore settings;
    ProgressManager manager(&files, &settings);
    manager.StartUp();
    // Assigned after StartUp, so nothing StartUp puts into ProgressStore can replace the full
    // record.
    manager.ProgressStore = FullRecord();
    for (auto _ : state) {
        // Makes each save differ from the one before: the first writes 31338, the next 31339.
        manager.ProgressStore.CurrentLoot++;
        // The flush is inside the timed loop so that an iteration covers the finished write as
        // well as the request. It is not reached when Save fails.
        if (!manager.Save() || !manager.FlushSaves()) state.SkipWithError("save failed");
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_ProgressSaveToDisk)->Unit(benchmark::kMicrosecond);

void BM_ProgressLoadFromDisk(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    BenchFolder temp;
    DataFolder folder(temp.path);
    FolderProgressFiles files(folder);
    SettingsStore settings;
    ProgressManager manager(&files, &settings);
    manager.StartUp();
    manager.ProgressStore = FullRecord();
    manager.Save();
    // The save must be complete before the first Load below reads the folder.
    manager.FlushSaves();
    for (auto _ : state) {
        manager.Load();
        // 42 is the number of achievements FullRecord adds; change the two together.
        if (manager.ProgressStore.AchievementProgresses.size() != 42) state.SkipWithError("load failed");
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_ProgressLoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv
