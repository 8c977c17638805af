#pragma once
// The grid cells the path holds, found in constant time: cells under standing tiles, and cells
// that open ends claim on their ways out. Answers are those of a walk over every tile and every
// open end; the cells only narrow down which ones to look at. Tiles never move once laid, and an
// open end's class and place are fixed by the time it joins the list of leaves.
#include "dungeon/PathTile.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace brv {

class PathCells {
public:
    // An open end holds this many cells ahead on each way out.
    static constexpr int kClaimedAhead = 2;

    void AddTile(PathTile* tile);
    void RemoveTile(const PathTile* tile);
    void ClearTiles() { tiles.clear(); }
    // A standing tile's centre lies within half a tile of `at` (x and z).
    bool HoldsTile(const glm::vec3& at) const;

    // The leaves, mirrored entry for entry from the path master's list.
    void AddLeaf(PathTile* leaf);
    void RemoveLeafAt(size_t index);
    bool MirrorsLeaves(const std::vector<TileHandle>& leaves) const;
    void SetLeaves(const std::vector<TileHandle>& leaves);
    // An open end other than `growing` on `growingWay` claims the cell under `at`.
    bool Claimed(const glm::vec3& at, const PathTile* growing, CardinalDirection growingWay) const;

    static bool SameCell(const glm::vec3& a, const glm::vec3& b) {
        return std::abs(a.x - b.x) < 0.5f * PathTile::TileSize && std::abs(a.z - b.z) < 0.5f * PathTile::TileSize;
    }

private:
    struct Claim {
        TileHandle leaf;
        CardinalDirection way;
    };
    struct Leaf {
        TileHandle tile;
        std::vector<uint64_t> cells;  // one per claim entry it made
        std::vector<CardinalDirection> ways;
    };
    static bool Key(const glm::vec3& at, uint64_t& key);
    static uint64_t Key(int64_t x, int64_t z);
    template <class Visit>
    static bool AnyAround(const glm::vec3& at, Visit&& visit);

    std::unordered_map<uint64_t, std::vector<TileHandle>> tiles;
    std::unordered_map<uint64_t, std::vector<Claim>> claims;
    std::vector<Leaf> leaves;
};

}  // namespace brv
