/*
 * Lays out the tiles ahead of the knight and picks a branch at each junction. Build starts from
 * the current tile, asks Choose for the turn on each and Next for the tile it leads to, until the
 * path ends or maxTiles is reached. Choose scores both branches with BranchScore and remembers its
 * pick, so building again later does not change its mind about the same junction.
 */
#include "run/RouteAhead.h"

#include "core/Random.h"
#include "dungeon/PathNetwork.h"
#include "knight/Character.h"

namespace brv {
namespace {
bool Hazardous(TileClassification c) {
    return c == TileClassification::Obstacle || c == TileClassification::Trap || c == TileClassification::Critter;
}
}  // namespace

PathTile* RouteAhead::Next(const PathNetwork& path, const PathTile& tile, TurnChoice turn) {
    switch (turn) {
        case TurnChoice::Left: return path.GetLeftPathTile(&tile);
        case TurnChoice::Right: return path.GetRightPathTile(&tile);
        case TurnChoice::None: break;
    }
    return path.GetForwardPathTile(&tile);
}

float RouteAhead::BranchScore(const PathTile* first) {
    // A branch that goes on is worth more than one whose end is already in sight; hazards
    // count a little against it.
    float score = 0.0f;
    const PathTile* t = first;
    // Follows the first connected exit for at most six tiles, so junctions further on are not
    // explored both ways. Three plain tiles score 3.0, or 2.7 if one is a trap; a missing branch
    // scores 0.
    for (int depth = 0; t && depth < 6; ++depth) {
        score += 1.0f;
        if (Hazardous(t->TileClass)) score -= 0.3f;
        const std::vector<CardinalDirection> exits = t->ValidConnections();
        const PathTile* next = nullptr;
        for (CardinalDirection d : exits)
            if ((next = t->Connection(d))) break;
        t = next;
    }
    return score;
}

TurnChoice RouteAhead::Choose(const PathNetwork& path, const PathTile& tile) {
    TurnChoice a = TurnChoice::None, b = TurnChoice::None;
    switch (tile.TileClass) {
        case TileClassification::LTurn: return TurnChoice::Left;
        case TileClassification::RTurn: return TurnChoice::Right;
        case TileClassification::TJunction: a = TurnChoice::Left, b = TurnChoice::Right; break;
        case TileClassification::LeftT: a = TurnChoice::Left, b = TurnChoice::None; break;
        case TileClassification::RightT: a = TurnChoice::Right, b = TurnChoice::None; break;
        default: return TurnChoice::None;
    }
    auto it = choices.find(tile.Spec.UniqueID);
    // The ID alone is not enough: the pick holds only while its handle still points to this very
    // tile, not to another with the same ID.
    if (it != choices.end() && it->second.tile.Get() == &tile) return it->second.turn;
    const float sa = BranchScore(Next(path, tile, a)), sb = BranchScore(Next(path, tile, b));
    TurnChoice chosen;
    // Scores within 0.01 count as equal, and chance decides between them.
    if (sa > sb + 0.01f) chosen = a;
    else if (sb > sa + 0.01f) chosen = b;
    else chosen = random.Range(0, 2) == 0 ? a : b;
    choices[tile.Spec.UniqueID] = {const_cast<PathTile*>(&tile), chosen};
    return chosen;
}

std::vector<RouteStep> RouteAhead::Build(const Character& knight, const PathNetwork& path, int maxTiles) {
    // Picks whose tile is gone are dropped, so the map does not keep growing.
    std::erase_if(choices, [](const auto& kv) { return !kv.second.tile; });
    std::vector<RouteStep> route;
    PathTile* tile = knight.currentTile.Get();
    // Before the first tile is entered the knight runs over the root towards its first tile.
    if (!tile) tile = path.RootPathTile();
    while (tile && int(route.size()) < maxTiles) {
        RouteStep step{tile, Choose(path, *tile)};
        PathTile* next = nullptr;
        if (tile == knight.currentTile.Get() && tile->TurnPerformed) {
            // Already turned: the branch taken is the knight's next tile.
            next = knight.nextTile.Get();
            // The turn really taken replaces the one Choose gave, which may differ.
            step.turn = next == path.GetLeftPathTile(tile)    ? TurnChoice::Left
                        : next == path.GetRightPathTile(tile) ? TurnChoice::Right
                                                              : TurnChoice::None;
        } else {
            next = Next(path, *tile, step.turn);
        }
        route.push_back(step);
        tile = next;
    }
    return route;
}

}  // namespace brv
