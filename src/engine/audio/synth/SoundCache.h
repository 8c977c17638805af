#pragma once
// Rendered clips kept on disk between runs, one small file per clip. A file is used only
// when its header, its recipe key and the checksum of its samples all agree; anything else
// (stale, cut short, damaged) is ignored and written afresh. Clips may be read and written
// from several threads at once (each is its own file).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/io/DataFolder.h"

namespace brv {

class SoundCache {
public:
    explicit SoundCache(std::string folder);

    // The clip as cached under `key`, or nullopt when there is no good file for that key.
    std::optional<SoundBuffer> Read(std::string_view clip, uint64_t key) const;
    // After the first failed write the cache stops writing (and warning).
    bool Write(std::string_view clip, uint64_t key, const SoundBuffer& buffer);

    // "pause" is kept in "pause.pcm"; empty for a name that cannot be a file name.
    static std::string FileName(std::string_view clip);
    const std::string& Folder() const { return folder.Root(); }

    // Bytes of one file, and their reading back; exposed for the tests.
    static std::string Encode(uint64_t key, const SoundBuffer& buffer);
    static std::optional<SoundBuffer> Decode(std::string_view bytes, uint64_t key);

private:
    DataFolder folder;
    std::atomic<bool> writable{true};  // clips are written from several threads
};

}  // namespace brv
