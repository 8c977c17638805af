/*
 * Turns bytes into base64 text and back, three bytes to four characters, by packing each group
 * into the low 24 bits of an integer. The decoder looks characters up in a table built at compile
 * time from the encoder's alphabet, so the two cannot disagree.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdint>

namespace brv {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    for (int8_t& v : values) v = -1;
    for (int i = 0; i < 64; ++i) values[uint8_t(kAlphabet[i])] = int8_t(i);
    return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();
}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Each char goes through uint8_t first, because a signed char of 0x80 or more would spread
        // its sign over the other bytes.
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The single byte 0x41 gives n = 0x410000, whose top two sextets are both 16, so the text
        // is "QQ==".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Only the final group may be padded; a '=' anywhere else has the value -1 in the table
        // and is refused below.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t n = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int8_t v = kValues[uint8_t(text[i + size_t(k)])];
            if (v < 0) return std::nullopt;
            n |= uint32_t(v) << (18 - 6 * k);
        }
        // The unused low bits of a padded group must be zero, so each text decodes one way.
        if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return std::nullopt;
        // "QQ==" gives 0x410000 and passes as one byte, while "QR==" gives 0x411000 and has been
        // refused for its leftover bits.
        out += char(n >> 16);
        if (pad < 2) out += char((n >> 8) & 0xFF);
        if (pad < 1) out += char(n & 0xFF);
    }
    return out;
}

}  // namespace brv
