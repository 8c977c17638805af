#pragma once
// A straight corridor of tiles heading North: it keeps a few tiles ahead of the knight and
// clears the ones it left behind. The growing, branching dungeon takes its place later.
#include "dungeon/PathNetwork.h"
#include "dungeon/PathTile.h"
#include "engine/scene/Component.h"

#include <deque>
#include <string>

namespace brv {

class StraightPath : public Component, public PathNetwork {
public:
    std::string TileTemplate = "Prefabs/Path/StraightTile";
    int TilesAhead = 5;
    int TilesBehind = 2;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    PathTile* RootPathTile() const override;
    PathTile* GetForwardPathTile(const PathTile* tile) const override;
    PathTile* GetLeftPathTile(const PathTile* tile) const override;
    PathTile* GetRightPathTile(const PathTile* tile) const override;
    void ExtendPath() override;
    void CleanupPath(PathTile* tile) override;
    void ResetToStart() override { ResetPath(); }
    // Back to the first tiles, as at start-up.
    void ResetPath();
    size_t TileCount() const { return tiles.size(); }

private:
    PathTile* AddTile();
    std::deque<TileHandle> tiles;
    int nextIndex = 0;
};

}  // namespace brv
