#pragma once
// The way the autopilot means to go: the knight's tile and the tiles after it, taking the only
// way on at corners and a chosen branch at junctions. A choice, once made, holds until the
// tile is gone, so the plan does not waver between frames.
#include "dungeon/PathTile.h"

#include <map>
#include <vector>

namespace brv {

class Character;
class PathNetwork;
class RandomGenerator;

enum class TurnChoice { None, Left, Right };

struct RouteStep {
    PathTile* tile = nullptr;
    TurnChoice turn = TurnChoice::None;  // how the knight leaves this tile
};

class RouteAhead {
public:
    explicit RouteAhead(RandomGenerator& random) : random(random) {}

    // Up to `maxTiles` tiles from the knight's own on; empty when the knight has no path.
    std::vector<RouteStep> Build(const Character& knight, const PathNetwork& path, int maxTiles);
    // The tile the path goes on to from `tile` when it is left by `turn`.
    static PathTile* Next(const PathNetwork& path, const PathTile& tile, TurnChoice turn);
    // Forgets every choice (a new run).
    void Forget() { choices.clear(); }
    // The choices made, by tile id; Adopt takes one back for a tile of the path.
    std::vector<std::pair<int32_t, TurnChoice>> Choices() const;
    void Adopt(const TileHandle& tile, TurnChoice turn);

private:
    TurnChoice Choose(const PathNetwork& path, const PathTile& tile);
    static float BranchScore(const PathTile* first);

    RandomGenerator& random;
    struct Choice {
        TileHandle tile;
        TurnChoice turn;
    };
    std::map<int32_t, Choice> choices;  // by the tile's unique id
};

}  // namespace brv
