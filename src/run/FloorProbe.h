#pragma once
// What the autopilot knows of the floor: the height under a point of a path tile, where there
// is none (a gap), and which tiles carry lava. Read once per spot with a cast straight down and
// kept while the tile lives, since floors do not move. Its casts ask the physics world as it
// stands: the caller brings the bodies up to date first (the forecast does, once per look).
#include "dungeon/PathTile.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace brv {

class Scene;

class FloorProbe {
public:
    explicit FloorProbe(Scene& scene) : scene(scene) {}

    // The floor's height under `point` (its height ignored), or nullopt over a gap. Without a
    // tile the cast is made there and then.
    std::optional<float> FloorAt(const PathTile* tile, glm::vec3 point);
    // The height the floor should have there: the tile's level, or the slope of its stairs.
    static float ExpectedHeight(const PathTile& tile, glm::vec3 point);
    // Whether the tile holds lava (a volume that burns whoever stands in it).
    bool HasLava(const PathTile& tile);
    // Drops what is kept for tiles that are gone.
    void ForgetRemoved();

    // The tile's own frame: x to the right of its direction of travel, z along it.
    static glm::vec2 LocalPoint(const PathTile& tile, glm::vec3 point);

private:
    static constexpr int kCells = 21;  // one-unit cells across a 20-unit tile, both ways
    struct TileFloor {
        TileHandle tile;
        std::array<float, kCells * kCells> height;  // NaN unknown, -infinity a gap
        int lava = -1;                               // -1 unknown
    };
    std::optional<float> Cast(glm::vec3 point, float expected);
    TileFloor& Entry(const PathTile& tile);

    Scene& scene;
    std::unordered_map<const PathTile*, TileFloor> tiles;
};

}  // namespace brv
