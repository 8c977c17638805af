#pragma once
// The game's one random generator, and a seeded byte stream.
// Both are our own code (xoshiro128** and splitmix64), so a seed gives the same numbers on
// every compiler and standard library: runs replay exactly and scrambled files stay readable.
#include <cstdint>
#include <vector>

namespace brv {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t CurrentSeed() const { return seed; }

    uint32_t NextUInt();
    // Whole number in [a, b): a to b - 1 with equal chance; a when b <= a.
    int Range(int a, int b);
    // Real number in [a, b]: both ends can come out.
    float Range(float a, float b);
    // Real number in [0, 1].
    float Value();

    // Everything needed to continue the sequence later (run snapshots, replays).
    struct State {
        uint32_t s[4];
    };
    State GetState() const;
    void SetState(const State& state);

private:
    uint32_t s[4] = {1, 2, 3, 4};
    uint64_t seed = 1;
};

// The game-wide generator. Tests and replays seed it; nothing else owns its own.
RandomGenerator& GameRandom();

// A byte stream from a seed (splitmix64). Used where a fixed pad of bytes is needed.
class SeededByteGenerator {
public:
    explicit SeededByteGenerator(uint64_t seed) : state(seed) {}
    uint8_t NextByte();
    void Fill(std::vector<uint8_t>& bytes);

private:
    uint64_t NextWord();
    uint64_t state;
    uint64_t word = 0;
    int bytesLeft = 0;
};

}  // namespace brv
