/*
 * Produces repeatable random numbers from 64-bit seeds. SplitMix64 spreads a seed over the four
 * state words of a RandomGenerator, derives the cosmetic seed and feeds the byte generator. The
 * integer and real draws all go through NextUInt, so each one moves the stream on and the order of
 * calls is part of the result.
 */
#include "core/Random.h"

namespace brv {
namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1 to 31; 0 would shift by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t newSeed) {
    seed = newSeed;
    uint64_t x = newSeed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    s[0] = uint32_t(a);
    s[1] = uint32_t(a >> 32);
    s[2] = uint32_t(b);
    s[3] = uint32_t(b >> 32);
    // The all-zero state maps to itself, so the generator would return 0 for ever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
    // The output comes from s[1] before the update below changes it.
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    // An empty range draws nothing, so the stream does not advance.
    if (b <= a) return a;
    // Subtracting in 64 bits avoids overflow when a is very negative and b very large.
    const uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Reject the top sliver so every value has the same chance.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    uint32_t r;
    // For a span of 10 the limit is 4294967290, a multiple of 10, and the six values from there up
    // are drawn again. One call may thus use several draws.
    do {
        r = NextUInt();
    } while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return float(NextUInt() >> 8) / float((1u << 24) - 1u);
}

float RandomGenerator::Range(float a, float b) { return a + (b - a) * Value(); }

RandomGenerator::State RandomGenerator::GetState() const { return State{{s[0], s[1], s[2], s[3]}}; }

void RandomGenerator::SetState(const State& state) {
    // The stored seed is not part of the state, so CurrentSeed still reports the last one given to
    // Seed.
    for (int i = 0; i < 4; ++i) s[i] = state.s[i];
}

RandomGenerator& GameRandom() {
    static RandomGenerator generator(1);
    return generator;
}

RandomGenerator& CosmeticRandom() {
    static RandomGenerator generator(CosmeticSeed(1));
    return generator;
}

uint64_t CosmeticSeed(uint64_t gameSeed) {
    uint64_t x = gameSeed ^ 0xC05E71C0FFEE5EEDull;
    return SplitMix64(x);
}

void SeedRandomStreams(uint64_t gameSeed) {
    GameRandom().Seed(gameSeed);
    CosmeticRandom().Seed(CosmeticSeed(gameSeed));
}

uint64_t SeededByteGenerator::NextWord() { return SplitMix64(state); }

uint8_t SeededByteGenerator::NextByte() {
    // Bytes leave each word lowest first, and leftovers carry over: filling 3 bytes and then 5
    // gives the same bytes as filling 8 at once.
    if (bytesLeft == 0) {
        word = NextWord();
        bytesLeft = 8;
    }
    const uint8_t b = uint8_t(word & 0xFF);
    word >>= 8;
    --bytesLeft;
    return b;
}

void SeededByteGenerator::Fill(std::vector<uint8_t>& bytes) {
    for (uint8_t& b : bytes) b = NextByte();
}

}  // namespace brv
