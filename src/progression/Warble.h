#pragma once
// The progress file's scrambler. It hides the record from casual editing and catches damage:
// the payload gets check value A, is XORed with a pad, move-to-front encoded, and gets check
// value B. Both check values depend on the pad, so a file made with another seed is refused
// like a damaged one. Every operation returns a new byte array and leaves its input alone.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class Warble {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    // The seed the game saves and loads with; a build setting, since changing it makes every
    // existing progress file unreadable.
    static std::uint32_t BuildSeed();

    explicit Warble(std::uint32_t seed = BuildSeed());

    // XOR with the pad from its first byte on; the pad repeats every 256 bytes. Blop undoes
    // Blabidy (it is the same operation).
    Bytes Blabidy(ByteView data);
    Bytes Blop(ByteView data);
    // Move-to-front encoding and decoding over the byte alphabet, table starting 0, 1, ..., 255.
    static Bytes Willy(ByteView data);
    static Bytes Wonka(ByteView data);
    // The two 4-byte check values.
    Bytes Bonkus(ByteView data) const;
    Bytes Honkus(ByteView data) const;
    // Data followed by its check value (B when alt, else A).
    Bytes Jibber(ByteView data, bool alt) const;
    // Data without its last 4 bytes when those are its check value; nothing otherwise
    // (shorter than 4 bytes included).
    std::optional<Bytes> Jabber(ByteView data, bool alt) const;
    static bool BytesEqual(ByteView a, ByteView b);

    // Payload to file bytes, and back; nothing when a check value does not match.
    Bytes BlabidyJibber(ByteView payload);
    std::optional<Bytes> BlopJabber(ByteView file);

    const std::array<std::uint8_t, 256>& Pad() const { return prs; }

private:
    std::array<std::uint8_t, 256> prs{};
    std::uint8_t prsPosition = 0;
};

inline Warble::ByteView AsByteView(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsString(const Warble::Bytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace brv
