#pragma once
// What the knight asks of whoever owns the path: where it starts, what lies beyond a tile, and
// to grow the path ahead and clear it behind.
namespace brv {

class PathTile;

class PathNetwork {
public:
    static inline PathNetwork* SharedInstance = nullptr;

    virtual ~PathNetwork() = default;
    virtual PathTile* RootPathTile() const = 0;
    // The connected tile in that direction relative to the tile's orientation, or nullptr.
    virtual PathTile* GetForwardPathTile(const PathTile* tile) const = 0;
    virtual PathTile* GetLeftPathTile(const PathTile* tile) const = 0;
    virtual PathTile* GetRightPathTile(const PathTile* tile) const = 0;
    virtual void ExtendPath() = 0;
    virtual void CleanupPath(PathTile* tile) = 0;
    // Shows the starting area again and lays a fresh path from it (the return to the menu).
    virtual void ResetToStart() = 0;
};

}  // namespace brv
