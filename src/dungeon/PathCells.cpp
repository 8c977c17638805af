/*
 * Indexes path tiles, and the cells that open leaves may grow into, by grid cell, so that a place
 * is checked against nearby entries instead of the whole path. Positions are rounded to cell keys;
 * a query visits the 3 by 3 cells around its place and then tests the real positions with
 * SameCell. The leaf list runs parallel to a leaf list kept by the caller, index by index, while
 * the claims map holds the same information by cell. Adding and removing leaves must update both
 * together.
 */
#include "dungeon/PathCells.h"

#include <algorithm>
#include <cmath>

namespace brv {

// Each coordinate keeps its low 32 bits, so negative cells get distinct keys too: x = -1 fills the
// upper half with ones. The casts through uint32_t stop a negative z from spilling into the half
// of x.
uint64_t PathCells::Key(int64_t x, int64_t z) { return (uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(z)); }

// The key is written only on success, so callers must test the result before using it.
bool PathCells::Key(const glm::vec3& at, uint64_t& key) {
    // A place that is not a number is in no cell: no comparison with it ever holds.
    if (!std::isfinite(at.x) || !std::isfinite(at.z)) return false;
    key = Key(std::llround(at.x / PathTile::TileSize), std::llround(at.z / PathTile::TileSize));
    return true;
}

// Anything within half a tile of `at` has its centre's cell next to (or in) the cell of `at`.
template <class Visit>
bool PathCells::AnyAround(const glm::vec3& at, Visit&& visit) {
    if (!std::isfinite(at.x) || !std::isfinite(at.z)) return false;
    // In tile units, a place at 1.4 is in cell 1, and a centre half a tile away, at 0.9 or 1.9,
    // rounds to cell 1 or 2, which the neighbour loop covers.
    const int64_t x = std::llround(at.x / PathTile::TileSize);
    const int64_t z = std::llround(at.z / PathTile::TileSize);
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dz = -1; dz <= 1; ++dz)
            if (visit(Key(x + dx, z + dz))) return true;
    return false;
}

void PathCells::AddTile(PathTile* tile) {
    uint64_t key;
    if (tile && Key(tile->Position(), key)) tiles[key].push_back(tile);
}

void PathCells::RemoveTile(const PathTile* tile) {
    uint64_t key;
    // The cell is worked out from the tile's present position, so a tile must be removed while it
    // still stands where it was added; after a move its entry would not be found.
    if (!tile || !Key(tile->Position(), key)) return;
    auto it = tiles.find(key);
    if (it == tiles.end()) return;
    // Handles in this cell whose tile is gone are swept out on the way.
    std::erase_if(it->second, [tile](const TileHandle& h) { return !h || h.Get() == tile; });
    if (it->second.empty()) tiles.erase(it);
}

bool PathCells::HoldsTile(const glm::vec3& at) const {
    return AnyAround(at, [&](uint64_t key) {
        auto it = tiles.find(key);
        if (it == tiles.end()) return false;
        for (const TileHandle& h : it->second)
            if (const PathTile* tile = h.Get(); tile && SameCell(tile->Position(), at)) return true;
        return false;
    });
}

// A null tile still gets an entry, without cells, so that the leaf indices stay in step with the
// caller's list.
void PathCells::AddLeaf(PathTile* tile) {
    Leaf leaf;
    leaf.tile = tile;
    if (tile) {
        for (CardinalDirection d : tile->ValidConnections())
            for (int step = 1; step <= kClaimedAhead; ++step) {
                uint64_t key;
                if (!Key(tile->Position() + float(step) * PathTile::PositionOffsetForDirection(d), key)) continue;
                // The claim and the two parallel arrays grow together: cells[i] and ways[i] let
                // RemoveLeafAt find this very claim again without asking the tile, which may be
                // gone by then.
                claims[key].push_back(Claim{tile, d});
                leaf.cells.push_back(key);
                leaf.ways.push_back(d);
            }
    }
    leaves.push_back(std::move(leaf));
}

void PathCells::RemoveLeafAt(size_t index) {
    if (index >= leaves.size()) return;
    // A reference into the vector, so the erase has to come after the last use of it.
    const Leaf& leaf = leaves[index];
    for (size_t i = 0; i < leaf.cells.size(); ++i) {
        auto it = claims.find(leaf.cells[i]);
        if (it == claims.end()) continue;
        // One entry each: the same leaf may be listed twice.
        auto entry = std::find_if(it->second.begin(), it->second.end(), [&](const Claim& c) {
            return c.leaf.SameAs(leaf.tile) && c.way == leaf.ways[i];
        });
        if (entry != it->second.end()) it->second.erase(entry);
        // Iterators and cell lists are dropped once empty, which keeps the map from growing along
        // the path.
        if (it->second.empty()) claims.erase(it);
    }
    leaves.erase(leaves.begin() + std::ptrdiff_t(index));
}

bool PathCells::MirrorsLeaves(const std::vector<TileHandle>& list) const {
    // Order counts as well as content, since leaves are removed by index.
    if (list.size() != leaves.size()) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].SameAs(leaves[i].tile)) return false;
    return true;
}

void PathCells::SetLeaves(const std::vector<TileHandle>& list) {
    claims.clear();
    leaves.clear();
    // A dead handle comes through as null and claims nothing, but still takes its place, so both
    // lists have equal length for the loop below.
    for (const TileHandle& h : list) AddLeaf(h.Get());
    // Keep the list's own handles, dead ones included, so the mirror compares equal.
    for (size_t i = 0; i < list.size(); ++i) leaves[i].tile = list[i];
}

bool PathCells::Claimed(const glm::vec3& at, const PathTile* growing, CardinalDirection growingWay) const {
    return AnyAround(at, [&](uint64_t key) {
        auto it = claims.find(key);
        if (it == claims.end()) return false;
        for (const Claim& c : it->second) {
            const PathTile* leaf = c.leaf.Get();
            // Ways already connected no longer claim anything, and the way being grown must not
            // block itself; other ways of the same leaf still do.
            if (!leaf || leaf->Connection(c.way) || (leaf == growing && c.way == growingWay)) continue;
            // A claim does not record its step, so all steps are tried again from the leaf's
            // current position.
            for (int step = 1; step <= kClaimedAhead; ++step)
                if (SameCell(leaf->Position() + float(step) * PathTile::PositionOffsetForDirection(c.way), at))
                    return true;
        }
        return false;
    });
}

}  // namespace brv
