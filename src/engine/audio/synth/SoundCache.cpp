/*
 * Turns rendered clips into checked byte strings and back, and keeps each as one file in a folder.
 * Write names the file, encodes header and samples, and hands the bytes to the folder; Read takes
 * the same path backwards and lets Decode decide whether the bytes still answer to the key. An
 * absent file and a damaged one both come back as nullopt. The only state that changes is
 * `writable`, which Write clears and Read does not consult.
 */
#include "engine/audio/synth/SoundCache.h"

#include <cstring>

#include "engine/audio/synth/RecipeParser.h"

namespace brv {
namespace {

constexpr char magic[8] = {'B', 'R', 'V', 'P', 'C', 'M', '0', '1'};
constexpr size_t headerSize = 8 + 8 + 4 + 4 + 8;  // magic, key, rate, count, checksum

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += char((v >> (8 * i)) & 0xFF);
}
// The cast to unsigned char matters: a byte such as 0xFF in a signed char would widen to all ones
// and swamp the higher bytes. The caller keeps at + size within bytes.
uint64_t GetLE(std::string_view bytes, size_t at, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= uint64_t((unsigned char)bytes[at + size_t(i)]) << (8 * i);
    return v;
}

// Over the rate and count as well as the samples: no field can change unnoticed.
uint64_t Checksum(std::string_view rateAndCount, std::string_view pcm) {
    return synth::HashText(pcm, synth::HashText(rateAndCount));
}

}  // namespace

SoundCache::SoundCache(std::string root) : folder(std::move(root)) {}

std::string SoundCache::FileName(std::string_view clip) {
    std::string name = std::string(clip) + ".pcm";
    return DataFolder::IsValidName(name) && !clip.empty() ? name : std::string();
}

std::string SoundCache::Encode(uint64_t key, const SoundBuffer& buffer) {
    std::string pcm;
    pcm.reserve(buffer.samples.size() * 2);
    for (int16_t s : buffer.samples) {
        const uint16_t u = uint16_t(s);
        pcm += char(u & 0xFF);
        pcm += char(u >> 8);
    }
    std::string out(magic, sizeof magic);
    PutU64(out, key);
    PutU32(out, uint32_t(buffer.sampleRate));
    PutU32(out, uint32_t(buffer.samples.size()));
    // The rate and count already sit at offsets 16 to 23, so they are hashed exactly as stored;
    // the view is finished with before PutU64 appends to `out`.
    PutU64(out, Checksum(std::string_view(out).substr(16, 8), pcm));
    return out + pcm;
}

std::optional<SoundBuffer> SoundCache::Decode(std::string_view bytes, uint64_t key) {
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return std::nullopt;
    if (GetLE(bytes, 8, 8) != key) return std::nullopt;
    const uint32_t rate = uint32_t(GetLE(bytes, 16, 4));
    const uint32_t count = uint32_t(GetLE(bytes, 20, 4));
    // The size has to match exactly before resize uses count: 3 samples need 32 + 6 = 38 bytes,
    // and a damaged count fails here instead of asking for a huge buffer.
    if (rate < 1000 || rate > 192000 || bytes.size() != headerSize + size_t(count) * 2) return std::nullopt;
    const std::string_view pcm = bytes.substr(headerSize);
    if (GetLE(bytes, 24, 8) != Checksum(bytes.substr(16, 8), pcm)) return std::nullopt;
    SoundBuffer buffer;
    buffer.sampleRate = int32_t(rate);
    buffer.samples.resize(count);
    for (size_t i = 0; i < count; ++i) buffer.samples[i] = int16_t(uint16_t(GetLE(pcm, 2 * i, 2)));
    return buffer;
}

std::optional<SoundBuffer> SoundCache::Read(std::string_view clip, uint64_t key) const {
    const std::string name = FileName(clip);
    if (name.empty() || !folder.Exists(name)) return std::nullopt;
    const std::optional<std::string> bytes = folder.ReadAll(name);
    if (!bytes) return std::nullopt;
    std::optional<SoundBuffer> buffer = Decode(*bytes, key);
    if (buffer) buffer->name = std::string(clip);
    return buffer;
}

bool SoundCache::Write(std::string_view clip, uint64_t key, const SoundBuffer& buffer) {
    const std::string name = FileName(clip);
    // An unusable clip name returns early and leaves `writable` as it was, so other clips can
    // still be written.
    if (name.empty() || !writable) return false;
    // Not durable on purpose: a file cut short by a crash fails its checks and is remade.
    if (folder.Write(name, Encode(key, buffer))) return true;
    // One warning is enough: a folder we cannot write to will not take the next clip either.
    writable = false;
    return false;
}

}  // namespace brv
