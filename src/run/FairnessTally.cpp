/*
 * Measures how often the knight dies for the tiles it enters, and on which kinds of tile.
 * RunObserver compares the knight with what it saw at its previous call, so runs, tiles and deaths
 * are counted when something changes and not on each call. Tallies can be written as JSON, read
 * back from a child process and merged, and Report turns the total into text with rates per 1000
 * tiles.
 */
#include "run/FairnessTally.h"

#include "core/EnumNames.h"
#include "dungeon/PathTile.h"
#include "engine/scene/GameObject.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"

#include <cstdio>
#include <type_traits>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// The path tile an object belongs to: the nearest ancestor that is one.
PathTile* TileOf(GameObject* object) {
    // The search starts with the object itself, so a component on the hit object is found too. A
    // null object, or one outside any tile, gives null.
    for (GameObject* o = object; o; o = o->Parent())
        if (PathTile* tile = o->GetComponent<PathTile>()) return tile;
    return nullptr;
}

// Deaths per 1000 tiles: 3 deaths on 1200 tiles give "2.50". With no tiles it gives "0.00" and
// avoids the division by zero.
std::string Rate(int64_t deaths, int64_t tiles) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", tiles > 0 ? 1000.0 * double(deaths) / double(tiles) : 0.0);
    return text;
}
}  // namespace

// A name found only in the other tally is created at 0 by operator[] and then added to. Deaths are
// appended, so the order of merging sets their order in the report.
void FairnessTally::Merge(const FairnessTally& o) {
    seeds += o.seeds;
    tiles += o.tiles;
    runs += o.runs;
    seconds += o.seconds;
    for (const auto& [k, v] : o.tilesByClass) tilesByClass[k] += v;
    for (const auto& [k, v] : o.tilesByVisualization) tilesByVisualization[k] += v;
    deaths.insert(deaths.end(), o.deaths.begin(), o.deaths.end());
}

// The keys here must match those in FromJson: Take passes over a key it can't find, so a mismatch
// would lose the field without any error.
nlohmann::json FairnessTally::ToJson() const {
    nlohmann::json d = nlohmann::json::array();
    for (const DeathRecord& r : deaths)
        d.push_back({{"seed", r.seed}, {"run", r.run}, {"time", r.time}, {"tile", r.tileId}, {"class", r.tileClass},
                     {"visualization", r.visualization}, {"death_type", r.deathType}, {"hit", r.hitObject},
                     {"distance", r.distance}, {"overlaps_tile", r.overlapsTile}});
    return {{"seeds", seeds}, {"tiles", tiles}, {"runs", runs}, {"seconds", seconds},
            {"tiles_by_class", tilesByClass}, {"tiles_by_visualization", tilesByVisualization}, {"deaths", d}};
}

namespace {
// A field of a child's tally, kept only when it has the expected shape: a damaged line from a
// child process leaves the default instead of throwing.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) return;
    const auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, std::map<std::string, int64_t>>) {
        if (!it->is_object()) return;
        T values;
        // Bad entries are dropped one by one, and the good ones in the same map are kept.
        for (auto e = it->begin(); e != it->end(); ++e)
            if (e->is_number_integer()) values[e.key()] = e->template get<int64_t>();
        out = std::move(values);
    } else if constexpr (std::is_floating_point_v<T>) {
        // A floating-point field accepts whole numbers as well, while the integer branch below
        // refuses 3.5 rather than cutting it to 3.
        if (it->is_number()) out = it->template get<T>();
    } else {
        if (it->is_number_integer()) out = it->template get<T>();
    }
}
}  // namespace

FairnessTally FairnessTally::FromJson(const nlohmann::json& j) {
    FairnessTally t;
    Take(j, "seeds", t.seeds);
    Take(j, "tiles", t.tiles);
    Take(j, "runs", t.runs);
    Take(j, "seconds", t.seconds);
    Take(j, "tiles_by_class", t.tilesByClass);
    Take(j, "tiles_by_visualization", t.tilesByVisualization);
    // A value that is not an object has no keys to find, so it goes straight to end() and the
    // tally returns with its defaults.
    const auto deaths = j.is_object() ? j.find("deaths") : j.end();
    if (deaths == j.end() || !deaths->is_array()) return t;
    for (const auto& d : *deaths) {
        // The record is added even if some or all of its fields are unusable, so the number of
        // deaths survives damage to their details.
        DeathRecord r;
        Take(d, "seed", r.seed);
        Take(d, "run", r.run);
        Take(d, "time", r.time);
        Take(d, "tile", r.tileId);
        Take(d, "class", r.tileClass);
        Take(d, "visualization", r.visualization);
        Take(d, "death_type", r.deathType);
        Take(d, "hit", r.hitObject);
        Take(d, "distance", r.distance);
        Take(d, "overlaps_tile", r.overlapsTile);
        t.deaths.push_back(r);
    }
    return t;
}

std::string FairnessTally::Report() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "seeds %d, %.0f s of play, %d runs, %lld tiles entered, %zu deaths: %s per 1000 tiles\n",
                  seeds, seconds, runs, static_cast<long long>(tiles), deaths.size(), Rate(int64_t(deaths.size()), tiles).c_str());
    out += line;
    // byClass chooses the field by which deaths are grouped and must fit the map passed in: true
    // with tilesByClass, false with tilesByVisualization.
    auto section = [&](const char* title, const std::map<std::string, int64_t>& entered, bool byClass) {
        std::map<std::string, int64_t> died;
        for (const DeathRecord& d : deaths) ++died[byClass ? d.tileClass : d.visualization];
        out += title;
        for (const auto& [name, n] : entered) {
            // Kinds of tile that were entered without a death are listed as well, with 0.
            const int64_t k = died.count(name) ? died[name] : 0;
            std::snprintf(line, sizeof line, "  %-40s %5lld deaths / %7lld entered  %8s per 1000\n", name.c_str(),
                          static_cast<long long>(k), static_cast<long long>(n), Rate(k, n).c_str());
            out += line;
        }
        // A death can belong to a kind that was never counted, because Observe files it under the
        // tile of the object hit, which the knight need not have entered. Such a kind gets no
        // rate.
        for (const auto& [name, k] : died)
            if (!entered.count(name)) {
                std::snprintf(line, sizeof line, "  %-40s %5lld deaths (tile never counted as entered)\n",
                              name.c_str(), static_cast<long long>(k));
                out += line;
            }
    };
    section("by tile class:\n", tilesByClass, true);
    section("by visualization:\n", tilesByVisualization, false);
    if (!deaths.empty()) out += "deaths (replay with --seed N --autopilot --seconds T):\n";
    for (const DeathRecord& d : deaths) {
        std::snprintf(line, sizeof line, "  seed %llu run %d at %.2f s: tile %d %s %s, %s death, hit %s, %.0f units in",
                      static_cast<unsigned long long>(d.seed), d.run, d.time, d.tileId, d.tileClass.c_str(),
                      d.visualization.c_str(), d.deathType.c_str(), d.hitObject.empty() ? "nothing" : d.hitObject.c_str(),
                      d.distance);
        out += line;
        // A negative value means that no overlap was noted. The line break waits until after this
        // addition, so that each death stays on one line.
        if (d.overlapsTile >= 0) {
            std::snprintf(line, sizeof line, " (laid on the cell of tile %d, which the knight was on)", d.overlapsTile);
            out += line;
        }
        out += '\n';
    }
    return out;
}

// Relies on being called often: a mode or tile that comes and goes between two calls is not seen.
// Without a knight the remembered state is left as it was.
void RunObserver::Observe(double gameTime) {
    const Character* knight = Character::SharedInstance;
    if (!knight) return;
    const int mode = int(knight->Mode);
    // Only the change from Hold to Run starts a run; coming back to Run from another mode does
    // not.
    if (knight->Mode == CharacterMode::Run && lastMode == int(CharacterMode::Hold)) ++run, ++tally.runs;
    PathTile* tile = knight->currentTile.Get();
    // lastTile is updated below in any mode, so a tile first seen during Hold is not counted when
    // the knight then starts running on it.
    if (tile && !(lastTile == tile) && knight->Mode == CharacterMode::Run) {
        ++tally.tiles;
        ++tally.tilesByClass[std::string(EnumName(tile->TileClass))];
        ++tally.tilesByVisualization[tile->VisualizationPrefab];
    }
    lastTile = tile;
    GameObject* hit = nullptr;
    if (const CharacterCollision* collision = knight->MyCollision.Get()) hit = collision->HitObject();
    // Only a hit new this frame is the cause; an older one was taken (a pick-up, a smash).
    const bool freshHit = hit && hit != lastHit;
    // Must follow the freshHit test, which needs the hit of the previous call.
    lastHit = hit;
    // Only the change to Dead is recorded, so a knight that lies dead for 100 calls gives one
    // record.
    if (knight->Mode == CharacterMode::Dead && lastMode != int(CharacterMode::Dead)) {
        DeathRecord r;
        r.seed = seed;
        r.run = run;
        r.time = gameTime;
        r.deathType = std::string(EnumName(knight->deathType));
        r.distance = knight->distanceTraveled;
        if (!freshHit) hit = nullptr;
        // What was hit tells the tile better than where the knight stood.
        const PathTile* where = hit ? TileOf(hit) : nullptr;
        // After this fallback only nextTile can be the overlapping tile, since a tile is not
        // compared with itself. The distance uses x and z alone, so (10, 0, 20) and (10, 5, 20.5)
        // are 0.5 apart and count as one cell.
        if (!where) where = tile;
        if (hit) r.hitObject = hit->Name();
        // Two live tiles on one cell: the other branch's walls stand across the knight's way.
        for (const PathTile* mine : {tile, knight->nextTile.Get()})
            if (where && mine && where != mine && glm::distance(glm::vec2(where->Position().x, where->Position().z),
                                                                glm::vec2(mine->Position().x, mine->Position().z)) < 1.0f)
                r.overlapsTile = mine->Spec.UniqueID;
        // With no tile known the tile fields keep their defaults, and the death is still recorded.
        if (where) {
            r.tileId = where->Spec.UniqueID;
            r.tileClass = std::string(EnumName(where->TileClass));
            r.visualization = where->VisualizationPrefab;
        }
        tally.deaths.push_back(r);
    }
    // Stays last, because the tests for a new run and a new death both need the previous mode.
    lastMode = mode;
}

}  // namespace brv
