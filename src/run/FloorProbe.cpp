/*
 * Answers floor height and lava questions for path tiles, casting once per cell and keeping the
 * result per tile. FloorAt turns the point into the tile's own frame, picks the cell and casts
 * near the height from ExpectedHeight if that cell is still unknown. HasLava shares the same
 * entries. Entries are keyed by the tile's address, and the handle inside each one tells whether
 * that address still belongs to the same living tile.
 */
#include "run/FloorProbe.h"

#include "core/Layers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "knight/TriggerVolumes.h"

#include <cmath>
#include <limits>

namespace brv {
namespace {
constexpr float kAbove = 2.5f;  // casts start this far over the expected floor
constexpr float kBelow = 4.0f;  // and look this far under it
constexpr float kStairRise = 5.0f;

glm::vec3 Ahead(CardinalDirection d) { return PathTile::PositionOffsetForDirection(d) / PathTile::TileSize; }
glm::vec3 RightOf(CardinalDirection d) { return Ahead(PathTile::RightOf(d)); }
}  // namespace

glm::vec2 FloorProbe::LocalPoint(const PathTile& tile, glm::vec3 point) {
    const glm::vec3 d = point - tile.Position();
    return {glm::dot(d, RightOf(tile.TileOrientation)), glm::dot(d, Ahead(tile.TileOrientation))};
}

float FloorProbe::ExpectedHeight(const PathTile& tile, glm::vec3 point) {
    const float base = tile.Position().y;
    float rise = 0.0f;
    if (tile.TileClass == TileClassification::LevelChangeUp) rise = kStairRise;
    if (tile.TileClass == TileClassification::LevelChangeDown) rise = -kStairRise;
    if (rise == 0.0f) return base;
    // Clamped, so a point past either end keeps that end's height. On rising stairs with base 0
    // and a 20-unit tile, z = 5 gives 5 * (5 + 10) / 20 = 3.75.
    const float z = glm::clamp(LocalPoint(tile, point).y, -PathTile::TileSize / 2, PathTile::TileSize / 2);
    return base + rise * (z + PathTile::TileSize / 2) / PathTile::TileSize;
}

std::optional<float> FloorProbe::Cast(glm::vec3 point, float expected) {
    // The knight finds its floor with a quarter-unit sphere; so does this.
    const glm::vec3 from(point.x, expected + kAbove, point.z);
    auto hit = scene.Physics().World().SphereCast(from, 0.25f, {0, -1, 0}, kAbove + kBelow, LayerMask({Layers::Floor}));
    if (!hit || !PhysicsScene::ColliderOf(hit->userData)) return std::nullopt;
    return hit->point.y;
}

FloorProbe::TileFloor& FloorProbe::Entry(const PathTile& tile) {
    auto it = tiles.find(&tile);
    // A new tile can land on a removed one's address. The handle then no longer matches, and the
    // entry is wiped below instead of serving the old tile's heights.
    if (it != tiles.end() && it->second.tile.Get() == &tile) return it->second;
    TileFloor& entry = tiles[&tile];
    entry.tile = const_cast<PathTile*>(&tile);
    entry.height.fill(std::numeric_limits<float>::quiet_NaN());
    entry.lava = -1;
    return entry;
}

std::optional<float> FloorProbe::FloorAt(const PathTile* tile, glm::vec3 point) {
    if (!tile) return Cast(point, point.y);
    TileFloor& entry = Entry(*tile);
    const glm::vec2 local = LocalPoint(*tile, point);
    // The middle cell is 10, so a local point of (3.4, -2) falls in ix 13, iz 8. Points beyond the
    // tile clamp to its border cells.
    const int half = kCells / 2;
    const int ix = glm::clamp(int(std::lround(local.x)) + half, 0, kCells - 1);
    const int iz = glm::clamp(int(std::lround(local.y)) + half, 0, kCells - 1);
    float& h = entry.height[size_t(iz * kCells + ix)];
    if (std::isnan(h)) {
        // The cell's centre stands for the cell.
        const glm::vec3 right = RightOf(tile->TileOrientation), ahead = Ahead(tile->TileOrientation);
        const glm::vec3 at = tile->Position() + right * float(ix - half) + ahead * float(iz - half);
        const auto found = Cast(at, ExpectedHeight(*tile, at));
        // A gap is remembered too, so it is not cast for again.
        h = found ? *found : -std::numeric_limits<float>::infinity();
    }
    if (std::isinf(h)) return std::nullopt;
    return h;
}

bool FloorProbe::HasLava(const PathTile& tile) {
    TileFloor& entry = Entry(tile);
    if (entry.lava < 0) entry.lava = tile.Object().GetComponentsInChildren<LavaTrigger>().empty() ? 0 : 1;
    return entry.lava == 1;
}

void FloorProbe::ForgetRemoved() {
    std::erase_if(tiles, [](const auto& kv) { return kv.second.tile.Get() != kv.first; });
}

}  // namespace brv
