#pragma once
// What the fairness runs count: tiles entered by class and visualization, and every death with
// what is needed to play it again (the seed, the run, the game time, the tile).
#include "engine/scene/Handle.h"

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class PathTile;

struct DeathRecord {
    uint64_t seed = 0;
    int run = 0;          // 1 for the seed's first run
    double time = 0.0;    // game seconds since start-up
    int tileId = -1;      // the tile's unique id within its run
    std::string tileClass, visualization, deathType, hitObject;
    float distance = 0.0f;
    int overlapsTile = -1;  // what was hit belongs to a tile laid on the same cell as this one

};

struct FairnessTally {
    int seeds = 0;
    int64_t tiles = 0;
    int runs = 0;
    double seconds = 0.0;
    std::map<std::string, int64_t> tilesByClass, tilesByVisualization;
    std::vector<DeathRecord> deaths;

    void Merge(const FairnessTally& other);
    nlohmann::json ToJson() const;
    static FairnessTally FromJson(const nlohmann::json& j);
    // A short text: deaths per thousand tiles overall, by class and by visualization, then
    // each death.
    std::string Report() const;
};

// Watches the knight frame by frame and counts into a tally.
class RunObserver {
public:
    RunObserver(uint64_t seed, FairnessTally& tally) : seed(seed), tally(tally) {}
    void Observe(double gameTime);

private:
    uint64_t seed;
    FairnessTally& tally;
    Handle<PathTile> lastTile;
    const void* lastHit = nullptr;  // the collision's latest hit, a frame ago
    int lastMode = 0;
    int run = 0;
};

}  // namespace brv
