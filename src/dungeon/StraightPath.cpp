/*
 * Lays a single line of straight tiles along +z and removes them again from the near end. The
 * deque holds the tiles from oldest to newest; AddTile appends and links at the back, CleanupPath
 * takes from the front. The running nextIndex gives each tile both its place and its number, so it
 * restarts only together with the whole path. Awake registers the path as the shared PathNetwork
 * and lays the first tiles.
 */
#include "dungeon/StraightPath.h"

#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv {

// Keys that are absent leave the present settings as they are.
bool StraightPath::Configure(const nlohmann::json& f, std::string* error) {
    TileTemplate = f.value("tileTemplate", TileTemplate);
    TilesAhead = f.value("tilesAhead", TilesAhead);
    TilesBehind = f.value("tilesBehind", TilesBehind);
    if (TilesAhead < 1 || TilesBehind < 0) {
        if (error) *error = "tilesAhead must be at least 1 and tilesBehind not negative";
        return false;
    }
    return true;
}

void StraightPath::Awake() {
    PathNetwork::SharedInstance = this;
    ResetPath();
}

void StraightPath::OnDestroy() {
    // Leaves the registration alone if another network has replaced this one.
    if (PathNetwork::SharedInstance == this) PathNetwork::SharedInstance = nullptr;
}

PathTile* StraightPath::AddTile() {
    TemplateLibrary* library = GetScene().Templates();
    const int index = nextIndex++;
    // Index 3 lies at z = 60 and carries the number 4, since numbers start at 1.
    const glm::vec3 at(0.0f, 0.0f, PathTile::TileSize * float(index));
    GameObject* object = nullptr;
    std::string error;
    if (library && library->Has(TileTemplate))
        object = library->Instantiate(GetScene(), TileTemplate, &Object(), at, glm::quat(1, 0, 0, 0), &error);
    // A bare object stands in when there is no library, no such template or a failed
    // instantiation, so the corridor has no gap. Only a failure that gave a message is logged.
    if (!object) {
        if (!error.empty()) Log::Error("straight path: " + error);
        object = GetScene().CreateObject("PathTile", &Object());
        object->transform.SetLocalPosition(at);
    }
    object->SetTag(PathTile::Tag);
    PathTile* tile = object->GetComponent<PathTile>();
    // The template may already carry a PathTile; a second one must not be added.
    if (!tile) tile = object->AddComponent<PathTile>();
    tile->TileClass = TileClassification::Straight;
    tile->TileOrientation = CardinalDirection::North;
    tile->TileAltitude = LevelAltitude::High;
    tile->Spec.TotalTiles = index + 1;
    tile->Spec.UniqueID = index + 1;
    object->SetName("PathTile " + std::to_string(tile->Spec.UniqueID));
    // Linked in both directions, so the path can be followed from either tile. A previous tile
    // that is already gone is passed over.
    if (!tiles.empty())
        if (PathTile* previous = tiles.back().Get()) {
            previous->PathConnections[size_t(CardinalDirection::North)] = tile;
            tile->PathConnections[size_t(CardinalDirection::South)] = previous;
        }
    tiles.push_back(tile);
    // Comes last, when the tile has its class, number and neighbour.
    tile->SetTileActive(true);
    return tile;
}

void StraightPath::ResetPath() {
    for (const TileHandle& t : tiles)
        if (PathTile* tile = t.Get()) GetScene().Destroy(&tile->Object());
    tiles.clear();
    nextIndex = 0;
    // The bound is inclusive: one tile to start on plus TilesAhead more, six with the default of
    // 5.
    for (int i = 0; i <= TilesAhead; ++i) AddTile();
}

PathTile* StraightPath::RootPathTile() const { return tiles.empty() ? nullptr : tiles.front().Get(); }

PathTile* StraightPath::GetForwardPathTile(const PathTile* tile) const {
    // Null for the newest tile, until ExtendPath lays the next one.
    return tile ? tile->Connection(tile->TileOrientation) : nullptr;
}
PathTile* StraightPath::GetLeftPathTile(const PathTile* tile) const {
    // AddTile links no side tiles, so a corridor tile has none here unless something else connects
    // it.
    return tile ? tile->Connection(PathTile::LeftOf(tile->TileOrientation)) : nullptr;
}
PathTile* StraightPath::GetRightPathTile(const PathTile* tile) const {
    return tile ? tile->Connection(PathTile::RightOf(tile->TileOrientation)) : nullptr;
}

// Adds one tile per call, whatever TilesAhead says; the caller sets the pace.
void StraightPath::ExtendPath() { AddTile(); }

void StraightPath::CleanupPath(PathTile* tile) {
    if (!tile) return;
    // Keep a few tiles behind the one just left, so the view back stays furnished.
    int keep = TilesBehind;
    while (!tiles.empty()) {
        PathTile* front = tiles.front().Get();
        // Tiles destroyed elsewhere leave empty handles, which are dropped so that the numbers
        // behind them can be compared.
        if (!front) {
            tiles.pop_front();
            continue;
        }
        // Numbers rise along the deque, so the first tile to keep ends the work. Leaving tile 7
        // with TilesBehind 2 removes 1 to 4 and keeps 5 onwards.
        if (front->Spec.TotalTiles >= tile->Spec.TotalTiles - keep) break;
        front->MarkedForDestruction = true;
        GetScene().Destroy(&front->Object());
        tiles.pop_front();
    }
}

}  // namespace brv
