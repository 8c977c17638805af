/*
 * Serves the PathNetwork interface from a fixed list of tiles, so a test knows the whole path
 * beforehand. A test adds the floor template to the library and fills Layout before the component
 * wakes; Awake then makes this the shared network and builds the tiles through ResetToStart.
 * Lookups afterwards just follow the links made there, and requests to extend or clean up are
 * counted instead of obeyed.
 */
#pragma once
// A hand-laid path for tests: tiles of given classes at given places, linked to their
// neighbours along their exits. It neither grows nor shrinks.
#include "dungeon/PathNetwork.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace brv::testing {

struct TileSpec {
    TileClassification cls;
    glm::ivec2 cell;  // (x, z) in tiles
    CardinalDirection orientation = CardinalDirection::North;
};

class TestPath : public Component, public PathNetwork {
public:
    // Static, so it can be filled before the component exists. It also keeps its tiles from one
    // test to the next until it is assigned again.
    static inline std::vector<TileSpec> Layout;
    static constexpr const char* FloorTemplate = "Test/FloorTile";

    // A bare floor without walls, so only the path's links decide where the knight may go.
    static void AddFloorTemplate(TemplateLibrary& library) {
        // The floor is 1 thick and centred at y = -0.5, which puts its top at y = 0, the height
        // the tiles are placed at.
        library.Add(FloorTemplate,
                    {{"name", "PathTile"}, {"tag", "PathTile"},
                     {"components", {{{"type", "PathTile"}},
                                     {{"type", "TileVisualization"}, {"SafeLaneForResurrection", "Mid"},
                                      {"SafePositionForResurrection", "Middle"}}}},
                     {"children", {{{"name", "Floor"}, {"layer", 8}, {"position", {0, -0.5, 0}},
                                    {"components", {{{"type", "Collider"}, {"size", {20, 1, 20}}}}}}}}});
    }

    void Awake() override {
        PathNetwork::SharedInstance = this;
        ResetToStart();
    }
    void OnDestroy() override {
        // Cleared only while it still points here, so a network that has since taken over stays in
        // place.
        if (PathNetwork::SharedInstance == this) PathNetwork::SharedInstance = nullptr;
    }
    PathTile* RootPathTile() const override { return tiles.empty() ? nullptr : tiles.front().Get(); }
    // Directions are relative to the tile's own orientation. A null tile, or a side without a
    // link, gives null.
    PathTile* GetForwardPathTile(const PathTile* t) const override { return t ? t->Connection(t->TileOrientation) : nullptr; }
    PathTile* GetLeftPathTile(const PathTile* t) const override {
        return t ? t->Connection(PathTile::LeftOf(t->TileOrientation)) : nullptr;
    }
    PathTile* GetRightPathTile(const PathTile* t) const override {
        return t ? t->Connection(PathTile::RightOf(t->TileOrientation)) : nullptr;
    }
    void ExtendPath() override { ++extended; }
    void CleanupPath(PathTile*) override { ++cleaned; }
    void ResetToStart() override {
        for (const TileHandle& t : tiles)
            if (PathTile* tile = t.Get()) GetScene().Destroy(&tile->Object());
        tiles.clear();
        int n = 0;
        for (const TileSpec& spec : Layout) {
            const glm::vec3 at(spec.cell.x * PathTile::TileSize, 0.0f, spec.cell.y * PathTile::TileSize);
            GameObject* o = GetScene().Templates()->Instantiate(GetScene(), std::string(FloorTemplate), nullptr, at,
                                                                glm::quat(1, 0, 0, 0), nullptr);
            PathTile* tile = o->GetComponent<PathTile>();
            tile->TileClass = spec.cls;
            tile->TileOrientation = spec.orientation;
            tile->TileAltitude = LevelAltitude::High;
            if (TileVisualization* viz = o->GetComponent<TileVisualization>()) {
                viz->VizClass = spec.cls;
                tile->Visualization = viz;
            }
            // Numbered from 1 in Layout order, so the root has 1 and the tile at index i has i +
            // 1.
            tile->Spec.TotalTiles = tile->Spec.UniqueID = ++n;
            tiles.push_back(tile);
        }
        // Linking needs a second pass because a neighbour may come later in Layout. Two tiles are
        // joined when one's centre lies within 0.1 of where the other's exit leads. The link is
        // written on both sides, so a neighbour leads back even if its own class has no exit that
        // way.
        for (const TileHandle& h : tiles) {
            PathTile* tile = h.Get();
            for (CardinalDirection d : tile->ValidConnections())
                for (const TileHandle& other : tiles)
                    if (glm::distance(other->Position(), tile->Position() + PathTile::PositionOffsetForDirection(d)) < 0.1f) {
                        tile->PathConnections[size_t(d)] = other.Get();
                        other->PathConnections[size_t(PathTile::OppositeSideFromDirection(d))] = tile;
                    }
        }
    }
    // The index follows Layout and must be below its size.
    PathTile* Tile(size_t i) const { return tiles[i].Get(); }

    int extended = 0, cleaned = 0;

private:
    std::vector<TileHandle> tiles;
};

}  // namespace brv::testing
