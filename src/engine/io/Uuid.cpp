#include "engine/io/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace brv {

std::string NewUuidV4() {
    // A non-deterministic source; one per thread so it is not reopened on every call.
    thread_local std::random_device device;
    std::array<std::uint8_t, 16> bytes;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = std::uint8_t(word >> (8 * k));
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);  // variant 10xx (RFC 4122)

    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

}  // namespace brv
