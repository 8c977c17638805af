/*
 * Grows and walks dungeon paths for a run of seeds and fails if a tile is laid on a cell where
 * another still stands. Seed count, path length and frames per tile can be set through the
 * environment.
 */
#include "dungeon/PathOverlapScan.h"
#include "support/SanitizedScale.h"

#include <cstdlib>

namespace brv::testing {
namespace {

TEST(PathOverlapTest, ScanOverManySeedsFindsNoTileOnATakenCell) {
    Log::SetStderrLevel(LogLevel::Error);
    const char* seedsEnv = std::getenv("BRV_OVERLAP_SEEDS");
    const char* tilesEnv = std::getenv("BRV_OVERLAP_TILES");
    const int seeds = seedsEnv ? std::atoi(seedsEnv) : ScanCount(30, 6);
    const int tiles = tilesEnv ? std::atoi(tilesEnv) : 600;
    // One scan serves all seeds, so the templates are loaded once; each walk builds a scene of its
    // own.
    PathOverlapScan scan;
    int total = 0, own = 0;
    const char* framesEnv = std::getenv("BRV_OVERLAP_FRAMES");
    const int frames = framesEnv ? std::atoi(framesEnv) : 10;
    for (int s = 1; s <= seeds; ++s)
        for (const OverlapFinding& f : scan.Walk(uint64_t(s), tiles, frames)) {
            ++total;
            own += f.sameBranch ? 1 : 0;
            // Only the first ten clashes are printed one by one; later ones still count towards
            // the total.
            if (total <= 10)
                ADD_FAILURE() << "seed " << f.seed << ": tile " << f.laid << " laid on the cell of tile " << f.standing
                              << (f.sameBranch ? " (its own way)" : " (another branch)");
        }
    std::printf("overlap scan: %d seeds x %d tiles: %d clashes, %d on the tile's own way\n", seeds, tiles, total, own);
    EXPECT_EQ(total, 0);
    Log::SetStderrLevel(LogLevel::Warning);
}

}  // namespace
}  // namespace brv::testing
