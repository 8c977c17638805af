#pragma once
// The game's two random streams, and a seeded byte stream.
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

// The run's stream: every draw that shapes what the knight meets, where and when (the path,
// pick-ups, loot, hazards, the knight's own choices). Replays check its state at each run's
// start, so only the fixed step and spawning may draw from it, never a per-frame update.
RandomGenerator& GameRandom();
// The looks-and-sounds stream: sound variation, clip numbers of voices and sounds, debris,
// particles, torch flicker, interface animation. Drawing from it never changes a run.
RandomGenerator& CosmeticRandom();
// The cosmetic stream's seed for a game seed: unrelated to the game stream's sequence.
uint64_t CosmeticSeed(uint64_t gameSeed);
// Seeds both streams from the one game seed.
void SeedRandomStreams(uint64_t gameSeed);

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
