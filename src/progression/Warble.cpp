/*
 * Turns a payload into progress file bytes and back, using a 256-byte pad generated from a seed.
 * BlabidyJibber chains the steps one way and BlopJabber undoes them in reverse order, giving
 * nothing as soon as a check value differs. The pad is filled once in the constructor and feeds
 * both the XOR and the check values, so writer and reader need the same seed.
 */
#include "progression/Warble.h"

#include "core/Random.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#ifndef BRV_WARBLE_SEED
#error "BRV_WARBLE_SEED must be set by the build (see the top-level CMakeLists.txt)"
#endif

namespace brv {
namespace {

using Bytes = Warble::Bytes;

// Where each check value's running bytes start in the pad, and how often each mixes in the
// position. Part of the file format: changing any of them makes old files unreadable.
constexpr std::uint8_t aStart[4] = {0x1D, 0x6B, 0xA7, 0xE3};
constexpr std::uint8_t bStart[4] = {0x35, 0x8E, 0xC1, 0x0F};
// With a period of 5 the position is mixed in at i = 4, 9, 14; with 7, at i = 6, 13, 20.
constexpr size_t aPeriod = 5;
constexpr size_t bPeriod = 7;

}  // namespace

std::uint32_t Warble::BuildSeed() { return static_cast<std::uint32_t>(BRV_WARBLE_SEED); }

Warble::Warble(std::uint32_t seed) {
    SeededByteGenerator generator(seed);
    // The order of draws is part of the format: byte n of the pad is the generator's draw n.
    for (std::uint8_t& b : prs) b = generator.NextByte();
}

Bytes Warble::Blabidy(ByteView data) {
    Bytes out(data.size());
    // Restarting at the pad's first byte makes a second call with the result give back the input.
    prsPosition = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        out[i] = std::uint8_t(data[i] ^ prs[prsPosition]);
        ++prsPosition;  // wraps from 255 to 0
    }
    return out;
}

Bytes Warble::Blop(ByteView data) { return Blabidy(data); }

// Each byte becomes its current place in the table and then moves to the front, so repeats turn
// into zeros: 3, 3, 1 gives 3, 0, 2, as 1 has been pushed from place 1 to place 2.
Bytes Warble::Willy(ByteView data) {
    std::array<std::uint8_t, 256> table;
    std::iota(table.begin(), table.end(), 0);
    Bytes out(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t value = data[i];
        const auto* found = static_cast<const std::uint8_t*>(std::memchr(table.data(), value, table.size()));
        const size_t position = size_t(found - table.data());  // the table holds every byte value
        out[i] = std::uint8_t(position);
        // Shifts the entries ahead of the found one back by one place, over its slot. The ranges
        // overlap, hence memmove; at position 0 nothing moves.
        std::memmove(table.data() + 1, table.data(), position);
        table[0] = value;
    }
    return out;
}

Bytes Warble::Wonka(ByteView data) {
    std::array<std::uint8_t, 256> table;
    std::iota(table.begin(), table.end(), 0);
    Bytes out(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const size_t position = data[i];
        // Read before the shift overwrites this slot. Making the same table moves as Willy keeps
        // both in step: 3, 0, 2 gives back 3, 3, 1.
        const std::uint8_t value = table[position];
        out[i] = value;
        std::memmove(table.data() + 1, table.data(), position);
        table[0] = value;
    }
    return out;
}

Bytes Warble::Bonkus(ByteView data) const {
    std::uint8_t a = prs[aStart[0]], b = prs[aStart[1]], c = prs[aStart[2]], d = prs[aStart[3]];
    for (size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t x = data[i];
        // The four lines build on each other's new values, so their order is part of the result.
        // The casts keep the sums modulo 256.
        a = std::uint8_t(a + (x ^ prs[d]));
        b = std::uint8_t(b ^ std::uint8_t(a + x));
        c = std::uint8_t(c + prs[std::uint8_t(b ^ x)]);
        d = std::uint8_t(d ^ std::uint8_t(c + a));
        if (i % aPeriod == aPeriod - 1) {
            a = std::uint8_t(a ^ std::uint8_t(i));
            // The high part of the position is 0 for the first 256 bytes, then picks the next pad
            // byte.
            c = std::uint8_t(c + prs[std::uint8_t(i >> 8)]);
        }
    }
    // Empty data yields the four starting pad bytes in this order.
    return {c, a, d, b};
}

Bytes Warble::Honkus(ByteView data) const {
    std::uint8_t a = prs[bStart[0]], b = prs[bStart[1]], c = prs[bStart[2]], d = prs[bStart[3]];
    for (size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t x = data[i];
        b = std::uint8_t(b ^ prs[std::uint8_t(a + x)]);
        c = std::uint8_t(c + std::uint8_t(b ^ x));
        d = std::uint8_t(d + prs[std::uint8_t(c ^ d)]);
        a = std::uint8_t(a ^ std::uint8_t(d + x));
        if (i % bPeriod == bPeriod - 1) {
            b = std::uint8_t(b + std::uint8_t(i));
            d = std::uint8_t(d ^ prs[std::uint8_t(i >> 8)]);
        }
    }
    return {b, d, a, c};
}

Bytes Warble::Jibber(ByteView data, bool alt) const {
    Bytes out(data.begin(), data.end());
    const Bytes check = alt ? Honkus(data) : Bonkus(data);
    out.insert(out.end(), check.begin(), check.end());
    return out;
}

std::optional<Bytes> Warble::Jabber(ByteView data, bool alt) const {
    if (data.size() < 4) return std::nullopt;
    // Exactly 4 bytes leave an empty rest, which is still checked and can succeed with an empty
    // result.
    const ByteView rest = data.first(data.size() - 4);
    const Bytes check = alt ? Honkus(rest) : Bonkus(rest);
    if (!BytesEqual(check, data.last(4))) return std::nullopt;
    return Bytes(rest.begin(), rest.end());
}

bool Warble::BytesEqual(ByteView a, ByteView b) {
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Check value A covers the plain payload and B the encoded bytes. Only the two check values add
// length: 10 bytes become 14, stay 14 through XOR and encoding, and end as 18.
Bytes Warble::BlabidyJibber(ByteView payload) { return Jibber(Willy(Blabidy(Jibber(payload, false))), true); }

std::optional<Bytes> Warble::BlopJabber(ByteView file) {
    // The outer check comes off first, so a file that fails it is never decoded.
    std::optional<Bytes> outer = Jabber(file, true);
    if (!outer) return std::nullopt;
    return Jabber(Blabidy(Wonka(*outer)), false);
}

}  // namespace brv
